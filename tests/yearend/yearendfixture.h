/*
 * Test fixture for the year-end procedures: it prepares company "AB" for a year, inserts a small
 * chart of accounts, and offers helpers that post entries and read back accounts, the year control
 * record, counters and journal lines. SetUp first prepares the year's data, then opens the company
 * files through switchYear, and only then inserts the accounts. Every helper goes through the one
 * session owned by the folder, so they all see the files that switchYear last opened. Amounts
 * gathers an account's four figures so that a test can compare them in one check.
 */
#pragma once

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/records/companyrecords.h"
#include "core/records/counterrecord.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"
#include "journal/posting.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

#include <ostream>

// One entry's amounts as the chart holds them.
struct Amounts {
    double opening = 0;
    double debit = 0;
    double credit = 0;
    double balance = 0;
    // The defaulted comparison compares all four doubles with plain equality, so expected figures
    // must match the stored ones exactly.
    bool operator==(const Amounts &) const = default;
};

// Google Test finds this overload by argument-dependent lookup and uses it to print an Amounts in
// a failure message instead of raw bytes.
inline void PrintTo(const Amounts &a, std::ostream *os)
{
    *os << "{opening " << a.opening << ", debit " << a.debit << ", credit " << a.credit
        << ", balance " << a.balance << "}";
}

// Company "AB" in 2024 with a small chart of its own: cash and bank under the
// receivables, capital and the year's profit under the payables, one cost and
// one revenue, and the three transitory accounts of the year-end steps.
class YearEndTest : public ::testing::Test {
protected:
    static inline const QString Year = QStringLiteral("2024");
    static inline const QString NextYear = QStringLiteral("2025");
    // LiquidAssets and Equity are account-level parents; the subaccounts below name them as their
    // accountNumber.
    static inline const QString LiquidAssets = QStringLiteral("00059");
    static inline const QString Cash = QStringLiteral("00060");
    static inline const QString Bank = QStringLiteral("00061");
    static inline const QString Expenses = QStringLiteral("00062");
    static inline const QString Sales = QStringLiteral("00063");
    static inline const QString Equity = QStringLiteral("00064");
    static inline const QString Capital = QStringLiteral("00065");
    static inline const QString Profit = QStringLiteral("00066");
    static inline const QString ProfitAndLoss = QStringLiteral("00067");
    static inline const QString ClosingBalance = QStringLiteral("00068");
    static inline const QString OpeningBalance = QStringLiteral("00069");

    void SetUp() override
    {
        // A fatal failure here ends SetUp, and Google Test then skips the test body.
        ASSERT_TRUE(folder.setUpData(Year));
        switchYear(Year);
        // The group constants are turned into QString once because most accounts below reuse them.
        const QString receivables(ReceivablesAccount), payables(PayablesAccount);
        const QString p(AccountNature::Patrimonial), e(AccountNature::Economic);
        addAccount(LiquidAssets, "Disponibilità liquide", AccountKind::Account, p, receivables, QString());
        // Cash opens at 1000 and Capital at -1000, so the opening figures of the chart sum to
        // zero.
        addAccount(Cash, "Cassa", AccountKind::Subaccount, p, receivables, LiquidAssets, 1000);
        addAccount(Bank, "Banca", AccountKind::Subaccount, p, receivables, LiquidAssets);
        addAccount(Expenses, "Spese varie", AccountKind::Subaccount, e, QString(CostsAccount),
                   QString(SundryCostsAccount));
        addAccount(Sales, "Vendite", AccountKind::Subaccount, e, QString(RevenuesAccount),
                   QString(SundryRevenuesAccount));
        addAccount(Equity, "Patrimonio netto", AccountKind::Account, p, payables, QString());
        addAccount(Capital, "Capitale sociale", AccountKind::Subaccount, p, payables, Equity, -1000);
        addAccount(Profit, "Utile d'esercizio", AccountKind::Subaccount, p, payables, Equity);
        addAccount(ProfitAndLoss, "Profitti e perdite", AccountKind::Subaccount, e,
                   QString(RevenuesAccount), QString(SundryRevenuesAccount));
        addAccount(ClosingBalance, "Bilancio di chiusura", AccountKind::Subaccount, p, payables, Equity);
        addAccount(OpeningBalance, "Bilancio apertura", AccountKind::Subaccount, p, payables, Equity);
    }

    // Works in another year of the company, as the company choice leaves it.
    void switchYear(const QString &year)
    {
        // The open files are closed before the company choice so that openCompanyFiles opens the
        // chosen year's files fresh.
        session.yearControlFile.close();
        session.accountFile.close();
        session.counterFile.close();
        folder.chooseCompany(QStringLiteral("AB"), year);
        // The working date is the last day of the chosen year, for example "31/12/2024".
        session.today = QStringLiteral("31/12/") + year;
        // A fatal failure here only returns from switchYear, and the calling test goes on unless
        // it checks for it.
        ASSERT_TRUE(folder.openCompanyFiles()) << year.toStdString();
    }

    void addAccount(const QString &code, const char *description, QLatin1StringView kind,
                    const QString &nature, const QString &group, const QString &accountLevel,
                    double opening = 0)
    {
        // Starting from a blank record gives every field that is not set below its field default.
        AccountRecord account = AccountRecord::fields().blank();
        account.description = QString::fromUtf8(description);
        account.kind = kind;
        account.nature = nature;
        account.groupNumber = group;
        account.accountNumber = accountLevel;
        account.openingBalance = opening;
        // With no movements yet, the current balance equals the opening balance.
        account.balance = opening;
        account.kindSearchKey = KindSearchKey(account.kind, account.description);
        account.partySearchKey = PartySearchKey(account.kind, account.description);
        // Insert mode makes a second account with the same code fail this assertion.
        ASSERT_EQ(WriteRecord(session.accountFile, code, account, Isam::PutMode::Insert),
                  Isam::StatusOk);
    }

    AccountRecord account(const QString &code)
    {
        AccountRecord record;
        // EXPECT is used because ASSERT cannot return from a function that yields a value; the
        // failure is recorded and the record is still returned.
        EXPECT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             code, record),
                  Isam::StatusOk)
            << code.toStdString();
        return record;
    }

    Amounts amounts(const QString &code)
    {
        const AccountRecord a = account(code);
        return {a.openingBalance, a.progressiveDebit, a.progressiveCredit, a.balance};
    }

    YearControlRecord control()
    {
        YearControlRecord record;
        EXPECT_EQ(ReadRecord(session.yearControlFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             QString(YearControlKey), record),
                  Isam::StatusOk);
        return record;
    }

    qint32 counterValue(const QString &name)
    {
        CounterRecord counter;
        ReadRecord(session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal, name, counter);
        return counter.value;
    }

    void setCounter(const QString &name, qint32 value, const QString &text = QString())
    {
        ASSERT_EQ(WriteRecord(session.counterFile, name, CounterRecord{value, text},
                              Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    // A generic entry of two rows posted as the bookkeeper posts it.
    void post(const QString &date, const char *debitAccount, const char *creditAccount,
              double amount)
    {
        Journal::GenericEntry entry;
        entry.registrationDate = date;
        entry.description = QStringLiteral("Movimento");
        // Row 0 debits and row 1 credits the same amount, so the entry always balances.
        entry.rows[0] = {QString::fromUtf8(debitAccount), QString(), amount, 0};
        entry.rows[1] = {QString::fromUtf8(creditAccount), QString(), 0, amount};
        // Saving counts as done only when the entry receives a registration number; the debit
        // account is printed to tell failing posts apart.
        ASSERT_TRUE(Journal::SaveGenericEntry(session, entry).registrationNumber.has_value())
            << debitAccount;
    }

    // Every journal line by key, in key order.
    QList<QPair<QString, JournalLineRecord>> journalLines()
    {
        QList<QPair<QString, JournalLineRecord>> lines;
        Isam::File journal;
        EXPECT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
        JournalLineRecord line;
        QString key;
        // Next with an empty key walks the primary key from the start, and each line's key comes
        // back through the last argument.
        while (ReadRecord(journal, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), line,
                          &key)
               == Isam::StatusOk)
            lines.append({key, line});
        // The journal file is closed before returning, so each call opens its own handle.
        CloseJournalFile(session, journal);
        return lines;
    }

    QList<QPair<QString, JournalLineRecord>> linesOfKind(QLatin1StringView kind)
    {
        QList<QPair<QString, JournalLineRecord>> lines;
        for (const auto &line : journalLines()) {
            // Only lines whose entryKind equals the given kind exactly are kept, in the same key
            // order.
            if (line.second.entryKind == kind)
                lines.append(line);
        }
        return lines;
    }

    ScriptedDialogs &dialogs() { return folder.dialogs.get(); }

    TestProgramFolder folder;
    // Members are initialized in declaration order, so folder exists before this reference binds
    // to its session.
    Session &session = folder.session;
};
