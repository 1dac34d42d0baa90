/*
 * Checks that opening a registered purchase document for revision takes its postings out of the
 * books, and that saving the revision posts it again under a new registration number. The fixture
 * supplies a three-row invoice and a due record of another document with a matching number.
 * Function tables run the same checks on invoices and credit notes. Refusals, such as a missing
 * registration, a renamed account or a printed journal, must leave journal lines, VAT records,
 * dues and totals untouched.
 */
#include "purchasefixture.h"

#include "purchases/creditnote.h"
#include "purchases/purchaseinvoice.h"

#include <functional>

using namespace Documents;
using namespace Purchases;

namespace {

// Adds to PurchaseTest a reference invoice and a foreign due record, which the revision tests
// build on.
class PurchaseRevisionTest : public PurchaseTest {
protected:
    VatDocument registered()
    {
        // The three rows add up to the total: 100+22, 50+11 and 10.25+1.03 give 122+61+11.28 =
        // 194.28. The last argument "3" is the protocol that the revision reads back.
        return invoice({{"Merci c/acquisti", 100, "22", 22},
                        {"Servizi", 50, "I2", 11},
                        {"Merci c/acquisti", 10.25, "10", 1.03}},
                       194.28, "Rossi Srl", "3");
    }

    // A due date of the same supplier and number from another document.
    void addOtherDueDate()
    {
        Isam::File file;
        OpenSupplierDueFile(session, file);
        SupplierDueRecord due;
        // The reference "000077" and the supplier match the invoice's number 77, but the date
        // 20231115 does not, so a revision must not treat this record as its own.
        due.documentRef = QStringLiteral("000077");
        due.documentDate = QStringLiteral("20231115");
        due.supplierCode = Supplier;
        due.amount = 500;
        due.dueDate = QStringLiteral("20240131");
        due.supplierDueKey = Supplier + due.dueDate;
        // The record is inserted under a fixed key, and its status is asserted so a clash fails
        // the test here rather than later.
        ASSERT_EQ(WriteRecord(file, QStringLiteral("99999999"), due, Isam::PutMode::Insert),
                  Isam::StatusOk);
        CloseSupplierDueFile(session, file);
    }
};

TEST_F(PurchaseRevisionTest, RoundTripTakesTheInvoiceOutAndPutsItBackUnderANewNumber)
{
    // The snapshot is taken before anything is posted, so after the revision opens the totals must
    // return to exactly this value.
    const QList<Totals> before = purchaseTotals();
    addOtherDueDate();
    VatDocument doc = registered();
    const std::optional<qint32> number = SavePurchaseInvoice(session, doc, true).registrationNumber;
    ASSERT_TRUE(number);
    const QList<Totals> posted = purchaseTotals();
    const auto postedLines = journalLines();
    const int postedRows = entryRows().size();
    // There are three dues: two written from the invoice's terms and the foreign one.
    ASSERT_EQ(supplierDues().size(), 3);

    // Opening for revision is the step that removes the postings; the checks that follow run
    // before any save.
    const std::optional<LoadedInvoice> loaded =
        OpenPurchaseInvoiceRevision(session, QString::number(*number));
    ASSERT_TRUE(loaded);
    // The window shows the invoice as typed, the total as stored.
    const DocumentHeader &h = loaded->document.header;
    EXPECT_EQ(h.registrationDate, QStringLiteral("15/03/2024"));
    EXPECT_EQ(h.documentNumber, QStringLiteral("77"));
    EXPECT_EQ(h.documentDate, QStringLiteral("10/03/2024"));
    EXPECT_EQ(h.protocolNumber, QStringLiteral("3"));
    EXPECT_EQ(h.registerNumber, QStringLiteral("1"));
    EXPECT_EQ(h.party, QStringLiteral("Rossi Srl"));
    EXPECT_DOUBLE_EQ(h.total, 194.28);
    EXPECT_EQ(loaded->document.rows, registered().rows);

    // Out of the books: lines, VAT records and this document's due dates; the
    // other document's due date with the same number stays, and so do the rows.
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
    // Only the foreign record survives, and it is recognised by its 2023 document date.
    ASSERT_EQ(supplierDues().size(), 1);
    EXPECT_EQ(supplierDues()[0].documentDate, QStringLiteral("20231115"));
    EXPECT_EQ(purchaseTotals(), before);
    EXPECT_EQ(entryRows().size(), postedRows);

    // Saved again unchanged: the totals are back as they were.
    VatDocument again = loaded->document;
    const std::optional<qint32> renumbered =
        SaveRevisedPurchaseInvoice(session, again, true).registrationNumber;
    ASSERT_TRUE(renumbered);
    // The new registration number is higher than the old one, so the old number is not reused.
    EXPECT_GT(*renumbered, *number);
    EXPECT_EQ(purchaseTotals(), posted);
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), postedLines.size());
    // Journal lines are compared in stored order: the accounts and amounts are unchanged, and only
    // the registration number moves to the new one.
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].second.accountCode, postedLines[i].second.accountCode);
        EXPECT_EQ(lines[i].second.debit, postedLines[i].second.debit);
        EXPECT_EQ(lines[i].second.credit, postedLines[i].second.credit);
        EXPECT_EQ(lines[i].second.registrationNumber, QString::number(*renumbered));
    }
    EXPECT_EQ(vatRecords().size(), 3);
    EXPECT_EQ(supplierDues().size(), 3);
    // The whole round trip shows no message box.
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

// How each purchase document is saved, opened for revision and saved again.
struct PurchaseKind {
    // The kind's name is printed for each parameterised case.
    const char *name;
    SaveOutcome (*save)(Session &, VatDocument &);
    std::optional<LoadedInvoice> (*open)(Session &, const QString &);
    SaveOutcome (*saveRevised)(Session &, VatDocument &, bool);
};

// Binds the third argument of SavePurchaseInvoice to true, so that it fits the two-argument save
// pointer of PurchaseKind.
SaveOutcome saveInvoice(Session &session, VatDocument &doc)
{
    return SavePurchaseInvoice(session, doc, true);
}

// ValuesIn runs PurchaseCounterBehind once for each entry of this table.
const PurchaseKind PurchaseKinds[] = {
    {"invoice", saveInvoice, OpenPurchaseInvoiceRevision, SaveRevisedPurchaseInvoice},
    {"credit note", SaveSupplierCreditNote, OpenSupplierCreditNoteRevision,
     SaveRevisedSupplierCreditNote},
};

// googletest calls this to name the parameter in its output instead of dumping its bytes.
void PrintTo(const PurchaseKind &kind, std::ostream *os)
{
    *os << kind.name;
}

class PurchaseCounterBehind : public PurchaseRevisionTest,
                              public ::testing::WithParamInterface<PurchaseKind> {};

// Counter "mc" set back behind registrations already written: the document
// takes a number no other registration has, and its revision takes out its
// own lines alone.
TEST_P(PurchaseCounterBehind, TheDocumentGetsANumberOfItsOwn)
{
    const PurchaseKind &kind = GetParam();
    {
        // The helper's result is kept as the baseline; expectJournal and expectOwnRegistration
        // compare every later journal state with it.
        const auto before = journalAheadOfItsCounter();
        VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
        // A reference number and date are filled in, as the credit note cases elsewhere also do,
        // so one document serves both kinds.
        doc.header.referenceNumber = QStringLiteral("77");
        doc.header.referenceDate = QStringLiteral("10/02/2024");
        ASSERT_EQ(kind.save(session, doc).registrationNumber, 5);
        expectOwnRegistration(5, before);
        ASSERT_EQ(vatRecords().size(), 1);

        const std::optional<LoadedInvoice> loaded = kind.open(session, QStringLiteral("5"));
        ASSERT_TRUE(loaded);
        expectJournal(before);
        EXPECT_TRUE(vatRecords().isEmpty());
        VatDocument again = loaded->document;
        // When saved again, the document takes 8 rather than its old 5.
        ASSERT_EQ(kind.saveRevised(session, again, true).registrationNumber, 8);
        expectOwnRegistration(8, before);
        EXPECT_EQ(vatRecords().size(), 1);
        EXPECT_TRUE(dialogs().boxes().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PurchaseCounterBehind, ::testing::ValuesIn(PurchaseKinds));

TEST_F(PurchaseRevisionTest, ChangedInvoiceIsPostedAsChangedAndItsOwnProtocolPasses)
{
    VatDocument doc = registered();
    const qint32 number = *SavePurchaseInvoice(session, doc, true).registrationNumber;
    std::optional<LoadedInvoice> loaded = OpenPurchaseInvoiceRevision(session, QString::number(number));
    ASSERT_TRUE(loaded);
    // While the revision is open, CheckProtocolFree reports protocol 3 of register 1 as not free,
    // yet the save below still accepts that protocol.
    EXPECT_FALSE(CheckProtocolFree(session, QStringLiteral("1"), QStringLiteral("3")));

    VatDocument changed = loaded->document;
    // Emptying rows 1 and 2 leaves only 100+22, so the total is set to 122 to match.
    changed.rows[1] = {};
    changed.rows[2] = {};
    changed.header.total = 122;
    // Unticked: no due dates whatever the terms.
    ASSERT_TRUE(SaveRevisedPurchaseInvoice(session, changed, false).registrationNumber);
    EXPECT_EQ(totals(Supplier).credit, 122);
    // The removed rows leave nothing on Services and no non-deductible VAT.
    EXPECT_EQ(totals(Services), (Totals{0, 0, 0}));
    EXPECT_EQ(totals(QString(NonDeductibleVatAccount)).debit, 0);
    EXPECT_EQ(vatRecords().size(), 1);
    EXPECT_TRUE(supplierDues().isEmpty());
}

TEST_F(PurchaseRevisionTest, ARegistrationThatIsGoneIsToldAndNothingIsDeleted)
{
    // With "mc" at 10, the saved registration's number begins with 1, so "1" below is only a
    // prefix of it.
    setCounter(QStringLiteral("mc"), 10);
    VatDocument doc = registered();
    ASSERT_TRUE(SavePurchaseInvoice(session, doc, true).registrationNumber);
    const auto lines = journalLines();
    const QList<Totals> posted = purchaseTotals();

    EXPECT_FALSE(OpenPurchaseInvoiceRevision(session, QStringLiteral("999")));
    // A number that only begins like an existing one names another registration.
    EXPECT_FALSE(OpenPurchaseInvoiceRevision(session, QStringLiteral("1")));
    // Each refused opening shows one box, and the first is titled "Attenzione".
    ASSERT_EQ(dialogs().boxes().size(), 2);
    EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("Attenzione"));
    EXPECT_EQ(journalLines().size(), lines.size());
    EXPECT_EQ(vatRecords().size(), 3);
    EXPECT_EQ(purchaseTotals(), posted);
}

TEST_F(PurchaseRevisionTest, AnAccountRenamedSinceIsToldAndNothingIsDeleted)
{
    VatDocument doc = registered();
    const qint32 number = *SavePurchaseInvoice(session, doc, true).registrationNumber;
    AccountRecord services;
    QString key;
    // The status is not checked; the update below asserts that the record exists.
    ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal, Services,
               services);
    // The Services account's description no longer matches the row's "Servizi", so opening refuses
    // and names row 2.
    services.description = QStringLiteral("Servizi diversi");
    ASSERT_EQ(WriteRecord(session.accountFile, Services, services, Isam::PutMode::Update),
              Isam::StatusOk);
    const QList<Totals> posted = purchaseTotals();

    EXPECT_FALSE(OpenPurchaseInvoiceRevision(session, QString::number(number)));
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes()[0].text.startsWith(
        QStringLiteral("La contropartita \"Servizi\" della riga 2 non risulta registrata.")));
    // The invoice's five journal lines and two dues stay as posted.
    EXPECT_EQ(journalLines().size(), 5);
    EXPECT_EQ(vatRecords().size(), 3);
    EXPECT_EQ(supplierDues().size(), 2);
    EXPECT_EQ(purchaseTotals(), posted);
}

TEST_F(PurchaseRevisionTest, NothingIsRegisteredOrRevisedWhereTheJournalBookIsPrinted)
{
    VatDocument doc = registered();
    const qint32 number = *SavePurchaseInvoice(session, doc, true).registrationNumber;
    // The "giornale" counter dated 20240315 marks the journal printed through the reference
    // invoice's own registration date.
    ASSERT_EQ(WriteRecord(session.counterFile, QStringLiteral("giornale"),
                          CounterRecord{0, QStringLiteral("20240315")}, Isam::PutMode::Write),
              Isam::StatusOk);

    VatDocument other = registered();
    // The new protocol and document number avoid duplicates, so only the registration date can
    // refuse the save.
    other.header.protocolNumber = QStringLiteral("4");
    other.header.documentNumber = QStringLiteral("78");
    const SaveOutcome outcome = SavePurchaseInvoice(session, other, true);
    // ShowRefusal turns the refusal into the box checked below, and its focus points at the
    // registration date.
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.refusal.focus.as<DocumentField>(), DocumentField::RegistrationDate);
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes()[0].text.startsWith(
        QStringLiteral("Il giornale di contabilità è stato stampato al 15/03/2024")));

    // A revision on a printed date is refused as well, and its five lines stay.
    EXPECT_FALSE(OpenPurchaseInvoiceRevision(session, QString::number(number)));
    EXPECT_EQ(journalLines().size(), 5);

    // The day after is open.
    other.header.registrationDate = QStringLiteral("16/03/2024");
    EXPECT_TRUE(SavePurchaseInvoice(session, other, true).registrationNumber);
}

// Once a supplier due date of a document is paid, a revision leaves all of
// that document's due dates as they are: none deleted, none written again,
// whether the revision is saved (the box unticked) or closed unsaved.
struct PaidCase {
    const char *name;
    // These are std::function rather than plain pointers so that the invoice case can pass a
    // lambda binding SavePurchaseInvoice's third argument.
    std::function<SaveOutcome(Session &, VatDocument &)> save;
    std::function<std::optional<LoadedInvoice>(Session &, const QString &)> open;
    std::function<SaveOutcome(Session &, VatDocument &, bool)> saveRevised;
    // This flag selects the credit note that posted() builds instead of the two-instalment
    // invoice.
    bool creditNote;
    int dues;  // the due records the document writes
};

void PrintTo(const PaidCase &c, std::ostream *os)
{
    *os << c.name;
}

class PaidDueDates : public PurchaseRevisionTest,
                     public ::testing::WithParamInterface<PaidCase> {
protected:
    // Every supplier due record with its key, as stored.
    QStringList storedDues()
    {
        QStringList out;
        Isam::File file;
        EXPECT_EQ(OpenSupplierDueFile(session, file), Isam::StatusOk);
        file.beforeFirst(Isam::PrimaryKey);
        SupplierDueRecord due;
        QString key;
        // The loop ends at the first status that is not OK, which is the end of the file.
        while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), due, &key)
               == Isam::StatusOk)
            out.append(QStringList{key, due.documentRef, due.documentDate,
                                   QString::number(due.amount, 'f', 2), due.dueDate,
                                   due.paymentDate}
                           .join(QLatin1Char('|')));
        CloseSupplierDueFile(session, file);
        return out;
    }

    // Closes the first due record, as a payment does.
    void payFirstDue()
    {
        Isam::File file;
        ASSERT_EQ(OpenSupplierDueFile(session, file), Isam::StatusOk);
        file.beforeFirst(Isam::PrimaryKey);
        SupplierDueRecord due;
        QString key;
        ASSERT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), due,
                             &key),
                  Isam::StatusOk);
        due.paymentDate = QStringLiteral("20240410");
        ASSERT_EQ(WriteRecord(file, key, due, Isam::PutMode::Update), Isam::StatusOk);
        CloseSupplierDueFile(session, file);
    }

    // An invoice in two instalments or a credit note's single due date.
    qint32 posted()
    {
        // 1000 plus 22% VAT gives 1220, which the terms split into the two dues that the invoice
        // case expects.
        VatDocument doc = invoice({{"Merci c/acquisti", 1000, "22", 220}}, 1220);
        if (GetParam().creditNote) {
            doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
            doc.header.documentNumber = QStringLiteral("12");
            doc.header.description = QStringLiteral("Nota credito");
            doc.header.referenceNumber = QStringLiteral("77");
            doc.header.referenceDate = QStringLiteral("10/02/2024");
        }
        // EXPECT rather than ASSERT, because the helper returns a value; on failure it returns 0.
        const std::optional<qint32> number = GetParam().save(session, doc).registrationNumber;
        EXPECT_TRUE(number);
        EXPECT_EQ(supplierDues().size(), GetParam().dues);
        return number.value_or(0);
    }
};

TEST_P(PaidDueDates, SavedRevisionLeavesThemAll)
{
    const qint32 number = posted();
    payFirstDue();
    const QStringList before = storedDues();

    std::optional<LoadedInvoice> loaded = GetParam().open(session, QString::number(number));
    ASSERT_TRUE(loaded);
    // A paid due makes the opening report dueDatesKept.
    EXPECT_TRUE(loaded->dueDatesKept);
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(storedDues(), before);

    // The window's box is unticked then; the document itself posts again.
    ASSERT_TRUE(GetParam().saveRevised(session, loaded->document, false).registrationNumber);
    EXPECT_FALSE(journalLines().isEmpty());
    EXPECT_EQ(storedDues(), before);
}

TEST_P(PaidDueDates, CancelledRevisionLeavesThemAll)
{
    const qint32 number = posted();
    payFirstDue();
    const QStringList before = storedDues();
    ASSERT_TRUE(GetParam().open(session, QString::number(number)));
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
    // No save follows: the postings are gone, but every due record is byte for byte as before.
    EXPECT_EQ(storedDues(), before);
}

TEST_P(PaidDueDates, AllOpenTheyGoAndComeBack)
{
    const qint32 number = posted();
    std::optional<LoadedInvoice> loaded = GetParam().open(session, QString::number(number));
    ASSERT_TRUE(loaded);
    // With no due paid, opening deletes every due, and the ticked save writes the same count
    // again.
    EXPECT_FALSE(loaded->dueDatesKept);
    EXPECT_TRUE(supplierDues().isEmpty());
    ASSERT_TRUE(GetParam().saveRevised(session, loaded->document, true).registrationNumber);
    EXPECT_EQ(supplierDues().size(), GetParam().dues);
}

// The name generator turns param.name into test names, so these names must be valid identifiers:
// "CreditNote" has no space, unlike the printed "credit note" of PurchaseKinds.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PaidDueDates,
    ::testing::Values(
        PaidCase{"Invoice",
                 [](Session &s, VatDocument &d) { return SavePurchaseInvoice(s, d, true); },
                 &OpenPurchaseInvoiceRevision, &SaveRevisedPurchaseInvoice, false, 2},
        PaidCase{"CreditNote", &SaveSupplierCreditNote, &OpenSupplierCreditNoteRevision,
                 &SaveRevisedSupplierCreditNote, true, 1}),
    [](const ::testing::TestParamInfo<PaidCase> &info) { return info.param.name; });

} // namespace
