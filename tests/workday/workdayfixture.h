/*
 * Runs a bookkeeper's day through the program's save functions on top of the sales fixture. SetUp
 * adds two suppliers and two sub-accounts. post() builds a document of a kind with amounts drawn
 * from the seeded generator, saves it, and hands the outcome to keep(). keep() records the
 * registration number and counts the save. revise() draws one of the recorded numbers, drops it
 * from the list and passes it to reopen(). reopen() opens that registration for revision and,
 * unless the work is cancelled, saves it again through keep(). The counters and
 * expectTotalsOfTheLines() let tests check what went through against the journal and the chart's
 * running totals.
 */
#pragma once

#include "journal/genericrevision.h"
#include "journal/posting.h"
#include "purchases/creditnote.h"
#include "purchases/purchaseinvoice.h"
#include "receipts/dailyreceipts.h"
#include "sales/salesdocument.h"
#include "sales/salesfixture.h"
#include "settlements/settlement.h"

#include <QDir>

#include <cmath>
#include <map>
#include <random>
#include <vector>

// A bookkeeper's day through the save functions: documents of every kind
// posted one after another in one run of the program, in an order drawn from
// a seeded generator, with revisions and cancellations of the ones posted so
// far. Every save must go through.
class WorkdayTest : public SalesTest {
protected:
    // The eight kinds of registration a test can post; each save path in post() and reopen() is
    // chosen by one of them.
    enum class Kind {
        GenericEntry,
        PurchaseInvoice,
        SupplierCreditNote,
        SalesInvoice,
        CustomerCreditNote,
        DailyReceipts,
        Collection,
        Payment,
    };
    // Tests draw an index from 0 to 7 into this array, so a new Kind must be added here and in
    // both switches for it to be drawn and handled.
    static constexpr Kind AllKinds[] = {Kind::GenericEntry,      Kind::PurchaseInvoice,
                                        Kind::SupplierCreditNote, Kind::SalesInvoice,
                                        Kind::CustomerCreditNote, Kind::DailyReceipts,
                                        Kind::Collection,        Kind::Payment};

    // Beside the sales' customers Alfa Srl and Beta Spa: a supplier paying
    // by terms and one without, the goods bought and the shop's takings.
    static inline const QString Rossi = QStringLiteral("00074");
    // Rossi's terms leave open due dates for the payments of openSettlement() to settle; Bianchi
    // has no terms.
    static inline const QString Bianchi = QStringLiteral("00075");

    void SetUp() override
    {
        // Runs first, so the parties and accounts below are added to the company the sales fixture
        // prepares.
        SalesTest::SetUp();
        addParty(Rossi, QStringLiteral("Rossi Srl"), AccountKind::Supplier,
                 QStringLiteral("Rimessa diretta 30/60 gg. f.m."));
        addParty(Bianchi, QStringLiteral("Bianchi Spa"), AccountKind::Supplier, QString());
        // The document rows name these accounts by description: "Merci c/acquisti" in purchases,
        // "Vendite negozio" in daily receipts.
        addAccount(QStringLiteral("00082"), QStringLiteral("Merci c/acquisti"),
                   AccountKind::Subaccount, QString(CostsAccount), QString(SundryCostsAccount));
        addAccount(QStringLiteral("00083"), QStringLiteral("Vendite negozio"),
                   AccountKind::Subaccount, QString(RevenuesAccount),
                   QString(SundryRevenuesAccount));
    }

    // Posts a new document of `kind`; a collection or payment with nothing
    // left open to settle posts the invoice it would settle instead. Answers
    // the refusal's text when the save was refused, empty when it went through.
    QString post(Kind kind)
    {
        switch (kind) {
        case Kind::GenericEntry: return keep(kind, postGenericEntry());
        case Kind::PurchaseInvoice: return keep(kind, postPurchase(false));
        case Kind::SupplierCreditNote: return keep(kind, postPurchase(true));
        case Kind::SalesInvoice: return keep(kind, postSales(Sales::SalesKind::Invoice));
        case Kind::CustomerCreditNote: return keep(kind, postSales(Sales::SalesKind::CreditNote));
        case Kind::DailyReceipts: return keep(kind, postReceipts());
        // Both settle a due date left open by an earlier invoice. With none open, the recursive
        // call posts and counts an invoice of its own kind. For example, a first Collection drawn
        // before any Alfa sale posts a SalesInvoice, counted under SalesInvoice and not under
        // Collection.
        case Kind::Collection:
        case Kind::Payment: {
            const bool collection = kind == Kind::Collection;
            std::optional<Settlements::Settlement> settlement = openSettlement(collection);
            if (!settlement)
                return post(collection ? Kind::SalesInvoice : Kind::PurchaseInvoice);
            return keep(kind, Settlements::SaveSettlement(session, *settlement,
                                                          Settlements::SaveUse::NewSettlement));
        }
        }
        // Reached only for a value outside the enumerators.
        return QStringLiteral("unknown kind");
    }

    // Opens one of the registrations of `kind` posted so far for revision,
    // which takes it out of the journal, then saves it again unless
    // `cancel`: the revision window closed without saving. Posts a new one
    // when there is none.
    QString revise(Kind kind, bool cancel)
    {
        std::vector<qint32> &posted = m_posted[kind];
        if (posted.empty())
            return post(kind);
        // The vector is not empty here, so the range 0 to size-1 is valid. With three posted, one
        // of indices 0, 1 or 2 is picked.
        const size_t index = std::uniform_int_distribution<size_t>(0, posted.size() - 1)(random);
        const QString number = QString::number(posted[index]);
        // Dropped before reopening. A revision saved again comes back through keep() under the
        // number its save returns, while a cancelled one stays out, matching a journal the
        // revision took it out of.
        posted.erase(posted.begin() + qsizetype(index));
        const QString refused = reopen(kind, number, cancel);
        if (refused.isEmpty())
            ++(cancel ? m_cancelled : m_revised)[kind];
        return refused;
    }

    // Takes registration `number` out of the journal and, unless `cancel`,
    // saves it again as its revision window would.
    QString reopen(Kind kind, const QString &number, bool cancel)
    {
        switch (kind) {
        case Kind::GenericEntry: {
            // Generic entries and settlements answer either a Refusal or the opened registration,
            // while the other kinds answer an optional that is empty on failure.
            auto opened = Journal::OpenGenericEntryRevision(session, number);
            if (auto *refusal = std::get_if<Refusal>(&opened))
                return refusal->text;
            if (cancel)
                return {};
            return keep(kind, Journal::SaveRevisedGenericEntry(session,
                                                               std::get<Journal::GenericEntry>(opened)));
        }
        case Kind::PurchaseInvoice:
        case Kind::SupplierCreditNote: {
            const bool note = kind == Kind::SupplierCreditNote;
            auto loaded = note ? Purchases::OpenSupplierCreditNoteRevision(session, number)
                               : Purchases::OpenPurchaseInvoiceRevision(session, number);
            if (!loaded)
                return QStringLiteral("revisione acquisto %1 non aperta").arg(number);
            if (cancel)
                return {};
            Documents::VatDocument &doc = loaded->document;
            // The revised save is passed the opposite of dueDatesKept.
            const bool dues = !loaded->dueDatesKept;
            return keep(kind, note ? Purchases::SaveRevisedSupplierCreditNote(session, doc, dues)
                                   : Purchases::SaveRevisedPurchaseInvoice(session, doc, dues));
        }
        case Kind::SalesInvoice:
        case Kind::CustomerCreditNote: {
            const Sales::SalesKind sales = kind == Kind::SalesInvoice
                ? Sales::SalesKind::Invoice
                : Sales::SalesKind::CreditNote;
            auto loaded = Sales::OpenSalesDocumentRevision(session, sales, number);
            if (!loaded)
                return QStringLiteral("revisione vendita %1 non aperta").arg(number);
            if (cancel)
                return {};
            return keep(kind, Sales::SaveRevisedSalesDocument(session, sales, loaded->document,
                                                              !loaded->dueDatesKept));
        }
        case Kind::DailyReceipts: {
            auto loaded = Receipts::OpenDailyReceiptsRevision(session, number);
            if (!loaded)
                return QStringLiteral("revisione corrispettivi %1 non aperta").arg(number);
            if (cancel)
                return {};
            // Daily receipts have no separate revised save: the same save is called with the
            // Revision use.
            return keep(kind, Receipts::SaveDailyReceipts(session, *loaded,
                                                          Receipts::SaveUse::Revision));
        }
        case Kind::Collection:
        case Kind::Payment: {
            const auto settlementKind = kind == Kind::Collection
                ? Settlements::SettlementKind::Collection
                : Settlements::SettlementKind::Payment;
            auto opened = Settlements::OpenSettlementRevision(session, settlementKind, number);
            if (auto *refusal = std::get_if<Refusal>(&opened))
                return refusal->text;
            if (cancel)
                return {};
            return keep(kind, Settlements::SaveSettlement(session,
                                                          std::get<Settlements::Settlement>(opened),
                                                          Settlements::SaveUse::Revision));
        }
        }
        return QStringLiteral("unknown kind");
    }

    // Every sub-account's running totals are the sums of its journal lines.
    void expectTotalsOfTheLines()
    {
        // Per account code, the sum of the journal's debits (first) and credits (second).
        std::map<QString, std::pair<double, double>> sums;
        for (const auto &[key, line] : journalLines()) {
            sums[line.accountCode].first += line.debit;
            sums[line.accountCode].second += line.credit;
        }
        // Every entry lines are posted to, those whose lines all went included.
        session.accountFile.beforeFirst(Isam::PrimaryKey);
        AccountRecord account;
        QString code;
        int postable = 0;
        // Reads the chart in primary-key order from the start until the read stops answering
        // StatusOk.
        while (ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Next,
                          QString(), account, &code)
               == Isam::StatusOk) {
            // Only postable kinds carry running totals to check.
            if (!Journal::IsPostableKind(account.kind))
                continue;
            ++postable;
            // Indexing inserts a zero pair for an account without lines, so such an account must
            // show zero totals.
            const auto &[debit, credit] = sums[code];
            // Half a cent of tolerance absorbs the rounding of summed doubles.
            EXPECT_NEAR(account.progressiveDebit, debit, 0.005) << code.toStdString();
            EXPECT_NEAR(account.progressiveCredit, credit, 0.005) << code.toStdString();
        }
        // Because every postable account was inserted above, sums can outgrow the postable count
        // only when a line names a code that is missing from the chart or not postable. For
        // example, lines on 3 accounts in a chart of 5 postable records give 5 sums, and 5 >= 5
        // holds.
        EXPECT_GE(postable, int(sums.size()));
    }

    // The descriptors the process holds open.
    static int openDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).count()) - 2; }

    // The registrations of `kind` still in the journal, and how many
    // revisions and cancellations of that kind went through.
    int registered(Kind kind) const
    {
        // Counts only the numbers still recorded, so revised-away or cancelled registrations are
        // not included.
        const auto found = m_posted.find(kind);
        return found == m_posted.end() ? 0 : int(found->second.size());
    }
    // Saves of `kind`, new documents and revisions.
    int saved(Kind kind) const { return m_saved.count(kind) ? m_saved.at(kind) : 0; }
    // Both answer zero for a kind never counted, without inserting into the map, which a const
    // method could not do.
    int revised(Kind kind) const { return m_revised.count(kind) ? m_revised.at(kind) : 0; }
    int cancelled(Kind kind) const { return m_cancelled.count(kind) ? m_cancelled.at(kind) : 0; }

    // One fixed seed for every draw of a test: amounts, kinds and the registrations revised repeat
    // from run to run as long as the calls happen in the same order.
    std::mt19937 random{20240315};

private:
    // An amount of cents between 10,00 and 2.000,00 and its VAT at 22%.
    std::pair<double, double> taxableAndVat()
    {
        // Whole cents from 1000 to 200000. For example, 12345 gives 123.45, and its VAT is
        // round(2715.9) = 2716 cents, that is 27.16.
        const double taxable = std::uniform_int_distribution<int>(1000, 200000)(random) / 100.0;
        return {taxable, std::round(taxable * 22) / 100.0};
    }

    SaveOutcome postGenericEntry()
    {
        // Debits and credits the same amount, so the entry balances.
        const double amount = taxableAndVat().first;
        Journal::GenericEntry entry;
        entry.registrationDate = QStringLiteral("15/03/2024");
        entry.description = QStringLiteral("Spese varie");
        entry.rows[0] = {QStringLiteral("Spese varie"), QString(), amount, 0};
        entry.rows[1] = {QStringLiteral("Cassa"), QString(), 0, amount};
        return Journal::SaveGenericEntry(session, entry);
    }

    SaveOutcome postPurchase(bool creditNote)
    {
        const auto [taxable, vat] = taxableAndVat();
        // The protocol proposed for register "1" is used as both the document number and the
        // protocol number.
        const QString protocol = QString::number(Purchases::ProposeProtocol(session, QStringLiteral("1")).inUse);
        Documents::VatDocument doc;
        doc.header.registrationDate = QStringLiteral("15/03/2024");
        doc.header.documentNumber = protocol;
        doc.header.documentDate = QStringLiteral("10/03/2024");
        doc.header.protocolNumber = protocol;
        // Uses the counter shared with postSales. A count of 0 gives Bianchi, while 1 and 2 give
        // Rossi, so Rossi gets two documents in three.
        doc.header.party = m_documents++ % 3 ? QStringLiteral("Rossi Srl")
                                             : QStringLiteral("Bianchi Spa");
        doc.header.total = taxable + vat;
        doc.rows[0] = {QStringLiteral("Merci c/acquisti"), taxable, QStringLiteral("22"), vat};
        if (!creditNote) {
            doc.header.description = QStringLiteral("Fattura acquisto");
            return Purchases::SavePurchaseInvoice(session, doc, true);
        }
        doc.header.description = QStringLiteral("Nota credito");
        // Every supplier credit note cites the same reference number and date.
        doc.header.referenceNumber = QStringLiteral("77");
        doc.header.referenceDate = QStringLiteral("10/02/2024");
        return Purchases::SaveSupplierCreditNote(session, doc);
    }

    SaveOutcome postSales(Sales::SalesKind kind)
    {
        const auto [taxable, vat] = taxableAndVat();
        Documents::VatDocument doc;
        doc.header.registrationDate = QStringLiteral("15/03/2024");
        doc.header.registerNumber = QStringLiteral("1");
        // Invoices and credit notes share one sequence, so each sales document gets a number not
        // used before in the run.
        doc.header.documentNumber = QString::number(++m_salesNumber);
        doc.header.documentDate = QStringLiteral("10/03/2024");
        // An odd count gives Alfa and an even one gives Beta, so only some sales invoices leave
        // due dates that collections can settle.
        doc.header.party = m_documents++ % 2 ? QStringLiteral("Alfa Srl")
                                             : QStringLiteral("Beta Spa");
        doc.header.total = taxable + vat;
        doc.rows[0] = {QStringLiteral("Merci c/vendite"), taxable, QStringLiteral("22"), vat};
        doc.header.description = QStringLiteral("Fattura vendita");
        if (kind == Sales::SalesKind::CreditNote) {
            doc.header.description = QStringLiteral("Nota credito");
            doc.header.referenceNumber = QStringLiteral("5");
            doc.header.referenceDate = QStringLiteral("01/03/2024");
        }
        return Sales::SaveSalesDocument(session, kind, doc);
    }

    SaveOutcome postReceipts()
    {
        const auto [taxable, vat] = taxableAndVat();
        Documents::VatDocument doc;
        doc.header.registrationDate = QStringLiteral("15/03/2024");
        doc.header.registerNumber = QStringLiteral("1");
        // Takes the number the program proposes for register "1".
        doc.header.documentNumber =
            QString::number(Receipts::ProposeReceiptsNumber(session, QStringLiteral("1")).inUse);
        doc.header.description = QStringLiteral("Corrispettivo");
        doc.header.party = QStringLiteral("Cassa");
        doc.header.total = taxable + vat;
        doc.rows[0] = {QStringLiteral("Vendite negozio"), taxable, QStringLiteral("22"), vat};
        return Receipts::SaveDailyReceipts(session, doc, Receipts::SaveUse::NewReceipts);
    }

    // A collection from Alfa Srl or a payment to Rossi Srl of its first open
    // due date, as the window fills it from the list; nullopt when none is open.
    std::optional<Settlements::Settlement> openSettlement(bool collection)
    {
        using namespace Settlements;
        const SettlementKind kind = collection ? SettlementKind::Collection
                                               : SettlementKind::Payment;
        Settlement settlement;
        settlement.kind = kind;
        const QString party = collection ? Alfa : Rossi;
        // Takes the first open item line that fills a row.
        for (const QString &line : OpenItemLines(session, kind, party)) {
            if (FillRowFromOpenItem(session, kind, line, settlement.rows))
                break;
        }
        // A first row with no positive amount means no line filled it.
        if (settlement.rows[0].amount() <= 0)
            return std::nullopt;
        settlement.header.registrationDate = QStringLiteral("15/03/2024");
        settlement.header.documentNumber = QString::number(++m_settlementNumber);
        settlement.header.documentDate = QStringLiteral("__/__/2024");
        settlement.header.description = DefaultDescription(kind);
        settlement.header.party = collection ? QStringLiteral("Alfa Srl")
                                             : QStringLiteral("Rossi Srl");
        // The header total is taken from the rows, so it agrees with them.
        settlement.header.amount = RowsTotal(settlement.rows);
        settlement.header.counterAccount = QStringLiteral("Banca & C.");
        return settlement;
    }

    QString keep(Kind kind, const SaveOutcome &outcome)
    {
        // An empty refusal text becomes a placeholder, so callers that test isEmpty() still see
        // the save as refused.
        if (outcome.refused())
            return outcome.refusal.text.isEmpty() ? QStringLiteral("(già segnalato)")
                                                  : outcome.refusal.text;
        // A save that went through is expected to carry its registration number. New saves and
        // revisions both count in m_saved.
        m_posted[kind].push_back(*outcome.registrationNumber);
        ++m_saved[kind];
        return {};
    }

    // Registration numbers per kind that are believed to be in the journal, in the order they were
    // saved.
    std::map<Kind, std::vector<qint32>> m_posted;
    std::map<Kind, int> m_saved;
    std::map<Kind, int> m_revised;
    std::map<Kind, int> m_cancelled;
    // Shared by postPurchase and postSales to alternate the parties.
    int m_documents = 0;
    int m_salesNumber = 0;
    // Gives each settlement a new document number.
    int m_settlementNumber = 0;
};
