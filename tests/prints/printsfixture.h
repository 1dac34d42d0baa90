/*
 * Test fixture over LedgerTest, whose company, accounts and posting helpers it reuses. SetUp
 * zeroes the opening balances of the cash, bank and expense accounts and names the company. Each
 * print helper runs one print over 2024 into the preview engine and returns printedLines, the
 * lines of every page of the engine's current document, so a test posts or plants data first and
 * then calls a helper. setTotals, withHierarchy and customerDue write records straight to the
 * files, so stored figures can be set that postings would not produce.
 */
#pragma once

#include "ledger/ledgerfixture.h"

#include "accounts/chartprint.h"
#include "balancesheet/balancesheetprint.h"
#include "core/records/duerecords.h"
#include "journal/journalbook.h"
#include "ledger/ledgercardprint.h"
#include "parties/partylist.h"
#include "platform/print/printengine.h"

#include <QStringList>

#include <functional>

// The company of the ledger tests with its accounts' natures set, and every
// print of the journal, the ledger, the parties, the balance sheet and the
// chart run over the whole year into the preview, which the scripted dialogs
// close unprinted.
class PrintsTest : public LedgerTest {
protected:
    // Code of an extra account that tests add themselves; SetUp does not create it.
    static inline const QString Fund = QStringLiteral("00063");

    void SetUp() override
    {
        // Must run first: it creates the company and the accounts whose openings are set below.
        LedgerTest::SetUp();
        setOpening(Cash, 0);
        setOpening(Bank, 0);
        // Of the three accounts, only Expenses is given a nature here.
        setOpening(Expenses, 0, AccountNature::Economic);
        session.company.name = QStringLiteral("Rossi S.r.l.");
    }

    // Pages are joined in order and their boundaries lost, so a fragment search covers the whole
    // print.
    static QStringList printedLines()
    {
        QStringList all;
        for (const QStringList &page : ::Print::engine().document().pages())
            all += page;
        return all;
    }

    static Parties::ColumnTicks everyColumn()
    {
        // One tick for each of the PartyListColumnCount columns, all set, so every column is
        // printed.
        return Parties::ColumnTicks(Parties::PartyListColumnCount, true);
    }

    QStringList journalPrint()
    {
        // The journal print takes its range as yyyyMMdd, while the card and the balance sheet
        // below take dd/MM/yyyy.
        Journal::PrintJournal(session, {QStringLiteral("20240101"), QStringLiteral("20241231"),
                                        QString(Journal::AllKinds), true,
                                        QStringLiteral("31/12/2024")});
        return printedLines();
    }

    // Pages are unnumbered unless a test asks for a numbering.
    QStringList journalBook(Journal::PageNumbering numbering = Journal::PageNumbering::None)
    {
        Journal::JournalBookOptions options;
        options.startYmd = QStringLiteral("20240101");
        options.endYmd = QStringLiteral("20241231");
        options.pageNumbering = numbering;
        options.preview = true;
        Journal::PrintJournalBook(session, options);
        return printedLines();
    }

    QStringList ledgerCard(const QString &description)
    {
        Ledger::CardPrintOptions options;
        options.accountText = description;
        options.fromDate = QStringLiteral("01/01/2024");
        options.toDate = QStringLiteral("31/12/2024");
        Ledger::PrintLedgerCards(session, options, true, QStringLiteral("31/12/2024"));
        return printedLines();
    }

    QStringList customerList() { return partyList(Parties::PartyKind::Customer); }
    QStringList supplierList() { return partyList(Parties::PartyKind::Supplier); }

    QStringList partyList(Parties::PartyKind kind)
    {
        Parties::PrintPartyList(session, kind, everyColumn(), true, QStringLiteral("31/12/2024"));
        return printedLines();
    }

    QStringList balanceSheet(BalanceSheet::Source source, bool sheetNumbering = false)
    {
        BalanceSheet::PrintOptions options;
        options.source = source;
        options.firstDay = QStringLiteral("01/01/2024");
        options.lastDay = QStringLiteral("31/12/2024");
        options.printDate = QStringLiteral("31/12/2024");
        options.sheetNumbering = sheetNumbering;
        BalanceSheet::RunBalanceSheet(session, options, true);
        return printedLines();
    }

    QStringList chartPrint()
    {
        ChartPrintOptions options;
        options.order = ChartPrintOrder::Alphabetical;
        options.customers = true;
        PrintChart(session, options, true, QStringLiteral("31/12/2024"));
        return printedLines();
    }

    // Rewrites a patrimonial entry's four running totals as stored figures.
    void setTotals(const QString &code, double opening, double debit, double credit, double balance)
    {
        AccountRecord account = read(code);
        account.nature = AccountNature::Patrimonial;
        account.openingBalance = opening;
        account.progressiveDebit = debit;
        account.progressiveCredit = credit;
        account.balance = balance;
        ASSERT_EQ(WriteRecord(session.accountFile, code, account, Isam::PutMode::Update),
                  Isam::StatusOk);
    }

    // The entry's place in the hierarchy, where the balance sheet from the
    // chart finds it.
    void withHierarchy(const QString &code)
    {
        AccountRecord r = read(code);
        // The hierarchy code is the group number, the account number and the code, joined.
        r.hierarchyCode = r.groupNumber + r.accountNumber + code;
        ASSERT_EQ(WriteRecord(session.accountFile, code, r, Isam::PutMode::Update), Isam::StatusOk);
    }

    // An open direct-remittance due date of the customer.
    void customerDue(const QString &code, double amount, const QString &due)
    {
        CustomerDueRecord r;
        // The counter is pre-incremented, so the first call gives reference "100001" and key 1;
        // each call inserts under a new key, so Insert finds no duplicate.
        r.documentRef = QStringLiteral("1%1").arg(++m_dueKey, 5, 10, QLatin1Char('0'));
        r.documentDate = QStringLiteral("20240105");
        r.customerCode = code;
        r.amount = amount;
        r.dueDate = due;
        // The key pairs the customer with the due date.
        r.customerDueKey = code + due;
        Isam::File file;
        ASSERT_EQ(OpenCustomerDueFile(session, file), Isam::StatusOk);
        ASSERT_EQ(WriteRecord(file, DueRecordKey(m_dueKey), r, Isam::PutMode::Insert),
                  Isam::StatusOk);
        CloseCustomerDueFile(session, file);
    }

private:
    // Per fixture instance, so it restarts with each test.
    qint32 m_dueKey = 0;
};

// Whether some line holds `fragment`.
inline bool AnyLineHolds(const QStringList &lines, const QString &fragment)
{
    // Matches a substring anywhere in a line; an empty list gives false.
    return std::any_of(lines.cbegin(), lines.cend(),
                       [&](const QString &line) { return line.contains(fragment); });
}
