#include "documentsfixture.h"

#include "core/records/duerecords.h"
#include "documents/documentrevision.h"
#include "duedates/dueledger.h"
#include "purchases/creditnote.h"
#include "purchases/purchaseinvoice.h"
#include "sales/salesdocument.h"

#include <ostream>

using namespace Documents;

namespace {

// One due date as the ledger lists it.
struct Due {
    double amount = 0;
    QString dueDate;
    QString paidDate;
    bool operator==(const Due &) const = default;
};

void PrintTo(const Due &d, std::ostream *os)
{
    *os << d.amount << " due " << d.dueDate.toStdString() << " paid "
        << d.paidDate.toStdString();
}

// What sets the four documents with due dates apart.
struct KindCase {
    const char *name;
    DueParty party;
    const char *dueFile;  // "sd" or "sf"
    int instalments;      // the due dates the document gets
    // The document `number` (a purchase's protocol `protocol`).
    VatDocument (*document)(const QString &number, const QString &protocol);
    SaveOutcome (*save)(Session &session, VatDocument &doc);
    std::optional<LoadedDocument> (*openRevision)(Session &session, const QString &number);
};

void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

// 1.245,94 at 22%: a total of 1.520,05, in two instalments of 760,03 and 760,02.
VatDocument document(const QString &party, const QString &account, const QString &number,
                     const QString &protocol)
{
    VatDocument doc;
    doc.header.registrationDate = QStringLiteral("15/03/2024");
    doc.header.registerNumber = QStringLiteral("1");
    doc.header.documentNumber = number;
    doc.header.documentDate = QStringLiteral("10/03/2024");
    doc.header.description = QStringLiteral("Documento");
    doc.header.protocolNumber = protocol;
    doc.header.party = party;
    doc.header.total = 1520.05;
    doc.rows[0] = {account, 1245.94, QStringLiteral("22"), 274.11};
    return doc;
}

VatDocument creditNote(VatDocument doc)
{
    doc.header.referenceNumber = QStringLiteral("5");
    doc.header.referenceDate = QStringLiteral("01/03/2024");
    return doc;
}

VatDocument salesDocument(const QString &number, const QString &)
{
    return document(QStringLiteral("Alfa Srl"), QStringLiteral("Merci c/vendite"), number,
                    QString());
}

VatDocument purchaseDocument(const QString &number, const QString &protocol)
{
    return document(QStringLiteral("Rossi Srl"), QStringLiteral("Merci c/acquisti"), number,
                    protocol);
}

const KindCase Kinds[] = {
    {"SalesInvoice", DueParty::Customer, "sd", 2, &salesDocument,
     [](Session &s, VatDocument &d) { return Sales::SaveSalesDocument(s, Sales::SalesKind::Invoice, d); },
     [](Session &s, const QString &n) {
         return Sales::OpenSalesDocumentRevision(s, Sales::SalesKind::Invoice, n);
     }},
    {"CustomerCreditNote", DueParty::Customer, "sd", 1,
     [](const QString &n, const QString &p) { return creditNote(salesDocument(n, p)); },
     [](Session &s, VatDocument &d) {
         return Sales::SaveSalesDocument(s, Sales::SalesKind::CreditNote, d);
     },
     [](Session &s, const QString &n) {
         return Sales::OpenSalesDocumentRevision(s, Sales::SalesKind::CreditNote, n);
     }},
    {"PurchaseInvoice", DueParty::Supplier, "sf", 2, &purchaseDocument,
     [](Session &s, VatDocument &d) { return Purchases::SavePurchaseInvoice(s, d, true); },
     &Purchases::OpenPurchaseInvoiceRevision},
    {"SupplierCreditNote", DueParty::Supplier, "sf", 1,
     [](const QString &n, const QString &p) { return creditNote(purchaseDocument(n, p)); },
     &Purchases::SaveSupplierCreditNote, &Purchases::OpenSupplierCreditNoteRevision},
};

// Reads the ledger's due dates.
class DueDatesTest : public DocumentsTest {
protected:
    // The due dates of `code` in key order; `settleFirst` closes the first
    // one on that day, as a collection or a payment does (a bank receipt is
    // never closed).
    QList<Due> dues(const QString &code, const QString &settleFirst = QString())
    {
        if (code == QLatin1String("sd"))
            return duesOf(code, &CustomerDueRecord::collectionDate, settleFirst);
        if (code == QLatin1String("st"))
            return duesOf<CustomerBankDueRecord>(code, nullptr, settleFirst);
        return duesOf(code, &SupplierDueRecord::paymentDate, settleFirst);
    }

    template <class R>
    QList<Due> duesOf(const QString &code, QString R::*paidDate, const QString &settleFirst)
    {
        QList<Due> out;
        Isam::File file;
        EXPECT_EQ(OpenDataFile(session, file, code, 0), Isam::StatusOk);
        file.beforeFirst(Isam::PrimaryKey);
        QString key;
        R r;
        while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), r, &key)
               == Isam::StatusOk) {
            if (paidDate && out.isEmpty() && !settleFirst.isEmpty()) {
                r.*paidDate = settleFirst;
                EXPECT_EQ(WriteRecord(file, key, r, Isam::PutMode::Update), Isam::StatusOk);
            }
            out.append({r.amount, r.dueDate, paidDate ? r.*paidDate : QString()});
        }
        CloseDataFile(session, file, code, 0);
        return out;
    }
};

class DueDatesOnce : public DueDatesTest, public ::testing::WithParamInterface<KindCase> {};

// A document whose first due date was settled is revised and the revision
// closed without saving: its due dates stay. Entered again, it is registered
// without due dates of its own, the user is told once, and the ledger keeps
// what it had. Another document of the party still gets its own.
TEST_P(DueDatesOnce, ADocumentEnteredAgainKeepsTheDueDatesItHas)
{
    const KindCase &c = GetParam();
    const QString code = QString::fromLatin1(c.dueFile);
    VatDocument doc = c.document(QStringLiteral("12"), QStringLiteral("1"));
    const SaveOutcome first = c.save(session, doc);
    ASSERT_TRUE(first.registrationNumber) << first.refusal.text.toStdString();
    EXPECT_TRUE(first.notice.isEmpty());
    ASSERT_EQ(dues(code).size(), c.instalments);
    const qsizetype lines = journalLines().size();

    const QList<Due> kept = dues(code, QStringLiteral("20240318"));
    const auto revised = c.openRevision(session, QString::number(*first.registrationNumber));
    ASSERT_TRUE(revised);
    EXPECT_TRUE(revised->dueDatesKept);
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(dues(code), kept);

    doc = c.document(QStringLiteral("12"), QStringLiteral("1"));
    const SaveOutcome again = c.save(session, doc);
    ASSERT_TRUE(again.registrationNumber) << again.refusal.text.toStdString();
    EXPECT_EQ(again.notice, DueDatesAlreadyThereMessage(c.party));
    EXPECT_EQ(journalLines().size(), lines);
    EXPECT_EQ(dues(code), kept);
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    VatDocument other = c.document(QStringLiteral("13"), QStringLiteral("2"));
    const SaveOutcome third = c.save(session, other);
    ASSERT_TRUE(third.registrationNumber) << third.refusal.text.toStdString();
    EXPECT_TRUE(third.notice.isEmpty());
    EXPECT_EQ(dues(code).size(), 2 * c.instalments);
}

// Sales numbers start again each year while due dates are carried across
// years: last year's document 12, one of its due dates settled, is still in
// the ledger when this year's 12 is entered. The same number of another date
// is another document, and it gets its own due dates.
TEST_P(DueDatesOnce, ADocumentOfTheSameNumberAndAnotherDateGetsItsOwnDueDates)
{
    const KindCase &c = GetParam();
    const QString code = QString::fromLatin1(c.dueFile);
    VatDocument earlier = c.document(QStringLiteral("12"), QStringLiteral("1"));
    earlier.header.documentDate = QStringLiteral("10/12/2023");
    const SaveOutcome first = c.save(session, earlier);
    ASSERT_TRUE(first.registrationNumber) << first.refusal.text.toStdString();
    const QList<Due> kept = dues(code, QStringLiteral("20240110"));
    ASSERT_EQ(kept.size(), c.instalments);
    ASSERT_TRUE(c.openRevision(session, QString::number(*first.registrationNumber)));
    ASSERT_EQ(dues(code), kept);

    VatDocument doc = c.document(QStringLiteral("12"), QStringLiteral("1"));
    const SaveOutcome again = c.save(session, doc);
    ASSERT_TRUE(again.registrationNumber) << again.refusal.text.toStdString();
    EXPECT_TRUE(again.notice.isEmpty()) << again.notice.toStdString();
    const QList<Due> all = dues(code);
    EXPECT_EQ(all.size(), 2 * c.instalments);
    for (const Due &due : kept)
        EXPECT_TRUE(all.contains(due));
}

INSTANTIATE_TEST_SUITE_P(Documents, DueDatesOnce, ::testing::ValuesIn(Kinds),
                         [](const auto &info) { return std::string(info.param.name); });

// The customer's terms changed between the two entries of a document: its due
// dates are looked for in both customer files, and none is written beside
// the kept ones.
struct TermsChange {
    const char *name;
    const char *termsBefore;
    const char *keptFile;   // where the document's due dates are
    const char *termsAfter;
    const char *otherFile;  // where the terms would write them now
};

void PrintTo(const TermsChange &c, std::ostream *os)
{
    *os << c.name;
}

const TermsChange TermsChanges[] = {
    {"RemittanceToBankReceipts", "Rimessa diretta 30/60 gg. f.m.", "sd",
     "Ricevuta bancaria 30/60 gg. f.m.", "st"},
    {"BankReceiptsToRemittance", "Ricevuta bancaria 30/60 gg. f.m.", "st",
     "Rimessa diretta 30/60 gg. f.m.", "sd"},
};

class DueDatesOnceAcrossTerms : public DueDatesTest,
                                public ::testing::WithParamInterface<TermsChange> {
protected:
    void setTerms(const char *terms)
    {
        AccountRecord alfa;
        ASSERT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             Customer, alfa),
                  Isam::StatusOk);
        alfa.paymentTerms = QString::fromUtf8(terms);
        ASSERT_EQ(WriteRecord(session.accountFile, Customer, alfa, Isam::PutMode::Update),
                  Isam::StatusOk);
    }

    // Sales invoice 12 of 10/03/2024 has its due dates in `file` while the
    // invoice is not registered: by direct remittance, registered and revised
    // once its first due date was collected; by bank receipts (which are never
    // collected, so a revision takes them away), entered by hand in the ledger.
    void putDueDatesOfInvoice12(const QString &file)
    {
        if (file == QLatin1String("sd")) {
            VatDocument doc = salesDocument(QStringLiteral("12"), QString());
            const SaveOutcome first =
                Sales::SaveSalesDocument(session, Sales::SalesKind::Invoice, doc);
            ASSERT_TRUE(first.registrationNumber);
            dues(file, QStringLiteral("20240318"));
            ASSERT_TRUE(Sales::OpenSalesDocumentRevision(
                session, Sales::SalesKind::Invoice, QString::number(*first.registrationNumber)));
            return;
        }
        DueDates::ManualDueDate entry;
        entry.bankReceipts = true;
        entry.partyName = QStringLiteral("Alfa Srl");
        entry.invoiceNumber = QStringLiteral("12");
        entry.invoiceDate = QStringLiteral("10/03/2024");
        for (const auto &[amount, dueDate] : {std::pair{"760,03", "30/04/2024"},
                                              std::pair{"760,02", "31/05/2024"}}) {
            entry.amountText = QString::fromLatin1(amount);
            entry.dueDate = QString::fromLatin1(dueDate);
            QString partyCode;
            ASSERT_FALSE(DueDates::CheckManualDueDate(session, entry, &partyCode));
            ASSERT_TRUE(DueDates::RegisterManualDueDate(session, entry, partyCode));
        }
    }
};

TEST_P(DueDatesOnceAcrossTerms, TheCustomerFilesAreBothLookedInto)
{
    const TermsChange &c = GetParam();
    const QString keptFile = QString::fromLatin1(c.keptFile);
    setTerms(c.termsBefore);
    putDueDatesOfInvoice12(keptFile);
    const QList<Due> kept = dues(keptFile);
    ASSERT_EQ(kept.size(), 2);
    setTerms(c.termsAfter);

    VatDocument doc = salesDocument(QStringLiteral("12"), QString());
    const SaveOutcome again = Sales::SaveSalesDocument(session, Sales::SalesKind::Invoice, doc);
    ASSERT_TRUE(again.registrationNumber);
    EXPECT_EQ(again.notice, DueDatesAlreadyThereMessage(DueParty::Customer));
    EXPECT_EQ(dues(keptFile), kept);
    EXPECT_TRUE(dues(QString::fromLatin1(c.otherFile)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Documents, DueDatesOnceAcrossTerms, ::testing::ValuesIn(TermsChanges),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
