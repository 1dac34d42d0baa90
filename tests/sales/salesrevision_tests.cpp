/*
 * Tests the revision cycle of sales invoices and credit notes: a posted document is opened for
 * revision, which takes its journal lines, VAT records, open due dates and totals out of the
 * books, and is then either saved again under a new registration number or left. SalesTest
 * supplies the session, the document builders and readers of each book. SalesRevisionTest adds a
 * due date belonging to another document and a number-free view of journal lines. Each test
 * follows the same order: save, open the revision, then save the revised copy or stop. The checks
 * between steps show what the open alone removed.
 */
#include "salesfixture.h"

#include "sales/salesdocument.h"

using namespace Documents;
using namespace Sales;

namespace {

class SalesRevisionTest : public SalesTest {
protected:
    // A due date of the same customer and reference from another document.
    void addOtherDueDate()
    {
        Isam::File file;
        OpenCustomerDueFile(session, file);
        CustomerDueRecord due;
        due.documentRef = QStringLiteral("100012");
        due.documentDate = QStringLiteral("20231115");
        due.customerCode = Alfa;
        due.amount = 500;
        due.dueDate = QStringLiteral("20240131");
        // The key joins the customer code and the due date. The round trip later expects this
        // record to be the only one left after the open, so the open must remove due dates by
        // document and not by customer alone.
        due.customerDueKey = Alfa + due.dueDate;
        // A fatal assertion here only returns from this helper, so the calling test keeps running
        // after a failed insert.
        ASSERT_EQ(WriteRecord(file, QStringLiteral("99999999"), due, Isam::PutMode::Insert),
                  Isam::StatusOk);
        CloseCustomerDueFile(session, file);
    }

    // Reduces each journal line to account code plus open-item key, paired with its net amount
    // (debit minus credit). The registration number is dropped, so the same posting under two
    // numbers compares equal: a credit of 122 becomes -122.
    static QList<QPair<QString, double>> sides(const QList<QPair<QString, JournalLineRecord>> &lines)
    {
        QList<QPair<QString, double>> out;
        for (const auto &line : lines)
            out.append({line.second.accountCode + line.second.openItemKey,
                        line.second.debit - line.second.credit});
        return out;
    }
};

struct RoundTripCase {
    const char *name;
    SalesKind kind;
};

// Lets gtest messages show the case's name in place of the raw bytes of the struct.
void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.name;
}

class SalesRoundTrip : public SalesRevisionTest,
                       public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SalesRoundTrip, TakesTheDocumentOutAndPutsItBackUnderANewNumber)
{
    const SalesKind kind = GetParam().kind;
    const QList<Totals> before = salesTotals();
    addOtherDueDate();
    // Two rows, taxable 100 at 22% with 22 VAT and 50 exempt with 0 VAT; the total 172 is 100 + 22
    // + 50.
    VatDocument doc = kind == SalesKind::Invoice
        ? document({{"Merci c/vendite", 100, "22", 22}, {"Prestazioni", 50, "ES", 0}}, 172,
                   QStringLiteral("Alfa Srl"), QStringLiteral("12"))
        : creditNote({{"Merci c/vendite", 100, "22", 22}, {"Prestazioni", 50, "ES", 0}}, 172,
                     QStringLiteral("Alfa Srl"), QStringLiteral("12"));
    const std::optional<qint32> number = SaveSalesDocument(session, kind, doc).registrationNumber;
    ASSERT_TRUE(number);
    const QList<Totals> posted = salesTotals();
    const auto postedLines = journalLines();
    const auto postedVat = vatRecords();
    const int postedRows = entryRows().size();
    const int postedDues = customerDues().size();
    // More than one means the foreign due date from addOtherDueDate plus at least one of this
    // document's own.
    ASSERT_GT(postedDues, 1);

    const std::optional<LoadedSalesDocument> loaded =
        OpenSalesDocumentRevision(session, kind, QString::number(*number));
    ASSERT_TRUE(loaded);
    // No due date has been collected yet, so the open removes them rather than keeping them.
    EXPECT_FALSE(loaded->dueDatesKept);
    const DocumentHeader &h = loaded->document.header;
    EXPECT_EQ(h.registrationDate, QStringLiteral("15/03/2024"));
    EXPECT_EQ(h.registerNumber, QStringLiteral("1"));
    EXPECT_EQ(h.documentNumber, QStringLiteral("12"));
    EXPECT_EQ(h.documentDate, QStringLiteral("10/03/2024"));
    EXPECT_EQ(h.description, doc.header.description);
    EXPECT_EQ(h.party, QStringLiteral("Alfa Srl"));
    EXPECT_DOUBLE_EQ(h.total, 172);
    if (kind == SalesKind::CreditNote) {
        EXPECT_EQ(h.referenceNumber, QStringLiteral("5"));
        EXPECT_EQ(h.referenceDate, QStringLiteral("01/03/2024"));
    }
    EXPECT_EQ(loaded->document.rows, doc.rows);

    // Out of the books: no line, no VAT record, none of its due dates, the
    // totals as before; the other document's due date and the rows stay.
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
    ASSERT_EQ(customerDues().size(), 1);
    EXPECT_EQ(customerDues()[0].documentDate, QStringLiteral("20231115"));
    EXPECT_EQ(salesTotals(), before);
    // Entry rows are not removed by the open; the count doubles after the save below.
    EXPECT_EQ(entryRows().size(), postedRows);

    VatDocument again = loaded->document;
    const std::optional<qint32> renumbered =
        SaveRevisedSalesDocument(session, kind, again, true).registrationNumber;
    ASSERT_TRUE(renumbered);
    // The revision never reuses the old number; it takes a later one.
    EXPECT_GT(*renumbered, *number);
    // Comparing sides ignores the new registration number; the next line checks that number
    // separately.
    EXPECT_EQ(sides(journalLines()), sides(postedLines));
    EXPECT_EQ(journalLines()[0].second.registrationNumber, QString::number(*renumbered));
    ASSERT_EQ(vatRecords().size(), postedVat.size());
    for (int i = 0; i < postedVat.size(); ++i) {
        EXPECT_DOUBLE_EQ(vatRecords()[i].taxable, postedVat[i].taxable);
        EXPECT_DOUBLE_EQ(vatRecords()[i].vat, postedVat[i].vat);
    }
    EXPECT_EQ(salesTotals(), posted);
    EXPECT_EQ(customerDues().size(), postedDues);
    // The open kept the first set of rows and the save added a second, so the count is twice the
    // posted one.
    EXPECT_EQ(entryRows().size(), 2 * postedRows);
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    // A second revision finds it under the new number; Elimina leaves it gone.
    ASSERT_TRUE(OpenSalesDocumentRevision(session, kind, QString::number(*renumbered)));
    // This second open takes the renumbered document out again, so the totals return to their
    // starting values.
    EXPECT_EQ(salesTotals(), before);
    // No registration with that number remains, so a further open fails and reports it in a box.
    EXPECT_FALSE(OpenSalesDocumentRevision(session, kind, QString::number(*renumbered)));
    EXPECT_TRUE(dialogs().boxes().last().text.startsWith(
        QStringLiteral("La registrazione n. %1 non risulta").arg(*renumbered)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SalesRoundTrip,
                         ::testing::Values(RoundTripCase{"Invoice", SalesKind::Invoice},
                                           RoundTripCase{"CreditNote", SalesKind::CreditNote}));

// Counter "mc" set back behind registrations already written: the document
// takes a number no other registration has, and its revision takes out its
// own lines alone.
TEST_P(SalesRoundTrip, ACounterBehindTheJournalGivesTheDocumentANumberOfItsOwn)
{
    const SalesKind kind = GetParam().kind;
    // The returned snapshot of the journal is what expectOwnRegistration and expectJournal compare
    // against, to prove that other registrations are untouched.
    const auto before = journalAheadOfItsCounter();
    VatDocument doc = kind == SalesKind::Invoice
        ? document({{"Merci c/vendite", 100, "22", 22}}, 122)
        : creditNote({{"Merci c/vendite", 100, "22", 22}}, 122);
    const std::optional<qint32> number = SaveSalesDocument(session, kind, doc).registrationNumber;
    // The exact numbers 5 and 8 follow from what journalAheadOfItsCounter wrote.
    ASSERT_EQ(number, 5);
    expectOwnRegistration(5, before);
    const int vat = vatRecords().size();

    const auto loaded = OpenSalesDocumentRevision(session, kind, QStringLiteral("5"));
    ASSERT_TRUE(loaded);
    // After the open, the journal matches the snapshot exactly, so only this document's lines were
    // removed.
    expectJournal(before);
    VatDocument again = loaded->document;
    const std::optional<qint32> renumbered =
        SaveRevisedSalesDocument(session, kind, again, true).registrationNumber;
    ASSERT_EQ(renumbered, 8);
    expectOwnRegistration(8, before);
    EXPECT_EQ(vatRecords().size(), vat);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

TEST_F(SalesRevisionTest, ARevisionWithoutTheDueDateBoxWritesNone)
{
    VatDocument doc = document({{"Merci c/vendite", 100, "22", 22}}, 122);
    const auto number = SaveSalesDocument(session, SalesKind::Invoice, doc).registrationNumber;
    ASSERT_TRUE(number);
    auto loaded = OpenSalesDocumentRevision(session, SalesKind::Invoice, QString::number(*number));
    ASSERT_TRUE(loaded);
    // False leaves the due-date box unticked: the due dates removed by the open are not written
    // back.
    ASSERT_TRUE(SaveRevisedSalesDocument(session, SalesKind::Invoice, loaded->document, false)
                    .registrationNumber);
    EXPECT_TRUE(customerDues().isEmpty());
}

TEST_F(SalesRevisionTest, TheSameNumberInAnotherRegisterDoesNotStopARevisedInvoice)
{
    VatDocument one = document({{"Merci c/vendite", 100, "22", 22}}, 122);
    // Same document number "12", but the last argument places it in register "2".
    VatDocument two = document({{"Merci c/vendite", 200, "22", 44}}, 244, "Alfa Srl", "12", "2");
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::Invoice, one).registrationNumber);
    const auto number = SaveSalesDocument(session, SalesKind::Invoice, two).registrationNumber;
    ASSERT_TRUE(number);

    auto loaded = OpenSalesDocumentRevision(session, SalesKind::Invoice, QString::number(*number));
    ASSERT_TRUE(loaded);
    // Register 1 keeps its own invoice 12: a revision of register 2's saves.
    VatDocument same = loaded->document;
    ASSERT_TRUE(SaveRevisedSalesDocument(session, SalesKind::Invoice, same, true)
                    .registrationNumber);
    // Both invoices have a VAT record again, so the shared number did not block the save.
    EXPECT_EQ(vatRecords().size(), 2);

    // Moved into register 1 it would share the key: refused, title "Errore".
    loaded = OpenSalesDocumentRevision(session, SalesKind::Invoice,
                                       journalLines().last().second.registrationNumber);
    ASSERT_TRUE(loaded);
    // Register 1 already holds invoice 12, so the register, document-number key would repeat.
    loaded->document.header.registerNumber = QStringLiteral("1");
    dialogs().clear();
    const SaveOutcome moved = SaveRevisedSalesDocument(session, SalesKind::Invoice, loaded->document, true);
    // The refusal only comes back in the outcome; ShowRefusal is what puts up the box that the
    // checks below read.
    if (moved.refused())
        ShowRefusal(moved.refusal);
    EXPECT_TRUE(moved.refused());
    EXPECT_EQ(moved.refusal.focus, FieldRef{DocumentField::DocumentNumber});
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text, QStringLiteral("Fattura già registrata"));
    EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("Errore"));
    // Only invoice one's record remains: the open had removed the revised invoice's record and the
    // refused save wrote none.
    EXPECT_EQ(vatRecords().size(), 1);
}

TEST_F(SalesRevisionTest, NothingIsDeletedWhenTheDocumentCannotBeRevised)
{
    VatDocument doc = document({{"Merci c/vendite", 100, "22", 22}}, 122);
    const auto number = SaveSalesDocument(session, SalesKind::Invoice, doc).registrationNumber;
    ASSERT_TRUE(number);
    const QString text = QString::number(*number);
    const auto lines = journalLines();
    const QList<Totals> posted = salesTotals();
    // State right after posting: the invoice's lines, one VAT record, two due records and
    // unchanged totals. Each failed open must leave all of it.
    auto untouched = [&] {
        EXPECT_EQ(journalLines().size(), lines.size());
        EXPECT_EQ(vatRecords().size(), 1);
        EXPECT_EQ(customerDues().size(), 2);
        EXPECT_EQ(salesTotals(), posted);
    };

    // Not a credit note; not a registration at all.
    EXPECT_FALSE(OpenSalesDocumentRevision(session, SalesKind::CreditNote, text));
    untouched();
    EXPECT_FALSE(OpenSalesDocumentRevision(session, SalesKind::Invoice, QStringLiteral("999")));
    untouched();

    // A counter-account renamed since: the save could not post it again.
    AccountRecord goods;
    ASSERT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal, Goods,
                         goods),
              Isam::StatusOk);
    // Changing the account's description makes the open refuse, and its box says that nothing was
    // deleted.
    goods.description = QStringLiteral("Merci vendute");
    ASSERT_EQ(WriteRecord(session.accountFile, Goods, goods, Isam::PutMode::Write),
              Isam::StatusOk);
    dialogs().clear();
    EXPECT_FALSE(OpenSalesDocumentRevision(session, SalesKind::Invoice, text));
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes()[0].text.contains(QStringLiteral("non è stato cancellato nulla")));
    untouched();

    // The journal book printed past its date.
    goods.description = QStringLiteral("Merci c/vendite");
    ASSERT_EQ(WriteRecord(session.accountFile, Goods, goods, Isam::PutMode::Write),
              Isam::StatusOk);
    // Marks the journal as printed through 20240331, a date after the document's registration
    // date, so the registration can no longer be opened.
    ASSERT_EQ(WriteRecord(session.counterFile, QStringLiteral("giornale"),
                          CounterRecord{0, QStringLiteral("20240331")}, Isam::PutMode::Write),
              Isam::StatusOk);
    EXPECT_FALSE(OpenSalesDocumentRevision(session, SalesKind::Invoice, text));
    untouched();
}

// Once a customer due date of a document is collected, a revision leaves all
// of that document's due dates as they are: none deleted, none written again,
// whether the revision is saved (the box unticked) or closed unsaved.
class CollectedDueDates : public SalesRevisionTest,
                          public ::testing::WithParamInterface<RoundTripCase> {
protected:
    // Every customer due record with its key, as stored.
    QStringList storedDues()
    {
        // Each record becomes one string of its key and fields, with the amount at two decimals.
        // Any rewrite, including a changed key or collection date, makes two lists differ.
        QStringList out;
        Isam::File file;
        EXPECT_EQ(OpenCustomerDueFile(session, file), Isam::StatusOk);
        file.beforeFirst(Isam::PrimaryKey);
        CustomerDueRecord due;
        QString key;
        // Reads forward from before the first key until the status is no longer OK, which ends the
        // loop at end of file.
        while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), due, &key)
               == Isam::StatusOk)
            out.append(QStringList{key, due.documentRef, due.documentDate,
                                   QString::number(due.amount, 'f', 2), due.dueDate,
                                   due.collectionDate}
                           .join(QLatin1Char('|')));
        CloseCustomerDueFile(session, file);
        return out;
    }

    // Closes the first due record, as a collection does.
    void collectFirstDue()
    {
        Isam::File file;
        ASSERT_EQ(OpenCustomerDueFile(session, file), Isam::StatusOk);
        file.beforeFirst(Isam::PrimaryKey);
        CustomerDueRecord due;
        QString key;
        // Reading in primary-key order, the first record is the one updated; setting its
        // collection date is what marks it collected.
        ASSERT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), due,
                             &key),
                  Isam::StatusOk);
        due.collectionDate = QStringLiteral("20240410");
        ASSERT_EQ(WriteRecord(file, key, due, Isam::PutMode::Update), Isam::StatusOk);
        CloseCustomerDueFile(session, file);
    }

    // An invoice of 1.520,05 in two instalments, or a credit note's single due date.
    qint32 posted()
    {
        // The invoice total is 1245.94 + 274.11 = 1520.05.
        VatDocument doc = GetParam().kind == SalesKind::Invoice
            ? document({{"Merci c/vendite", 1245.94, "22", 274.11}}, 1520.05)
            : creditNote({{"Merci c/vendite", 100, "22", 22}}, 122);
        const std::optional<qint32> number =
            SaveSalesDocument(session, GetParam().kind, doc).registrationNumber;
        EXPECT_TRUE(number);
        EXPECT_EQ(customerDues().size(), GetParam().kind == SalesKind::Invoice ? 2 : 1);
        // Without a number this returns 0, so the caller's open fails instead of touching another
        // document.
        return number.value_or(0);
    }
};

TEST_P(CollectedDueDates, SavedRevisionLeavesThemAll)
{
    const SalesKind kind = GetParam().kind;
    const qint32 number = posted();
    collectFirstDue();
    const QStringList before = storedDues();

    std::optional<LoadedSalesDocument> loaded =
        OpenSalesDocumentRevision(session, kind, QString::number(number));
    ASSERT_TRUE(loaded);
    // One collected due date is enough to keep all of the document's due dates.
    EXPECT_TRUE(loaded->dueDatesKept);
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(storedDues(), before);

    // The window's box is unticked then; the document itself posts again.
    ASSERT_TRUE(
        SaveRevisedSalesDocument(session, kind, loaded->document, false).registrationNumber);
    EXPECT_FALSE(journalLines().isEmpty());
    EXPECT_EQ(storedDues(), before);
}

TEST_P(CollectedDueDates, CancelledRevisionLeavesThemAll)
{
    // Only the open happens here, with no save. The journal and VAT records stay out of the books
    // while the due dates stay put.
    const qint32 number = posted();
    collectFirstDue();
    const QStringList before = storedDues();
    ASSERT_TRUE(OpenSalesDocumentRevision(session, GetParam().kind, QString::number(number)));
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
    EXPECT_EQ(storedDues(), before);
}

TEST_P(CollectedDueDates, AllOpenTheyGoAndComeBack)
{
    const qint32 number = posted();
    std::optional<LoadedSalesDocument> loaded =
        OpenSalesDocumentRevision(session, GetParam().kind, QString::number(number));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->dueDatesKept);
    // With nothing collected, the open removes all of the document's due dates.
    EXPECT_TRUE(customerDues().isEmpty());
    ASSERT_TRUE(SaveRevisedSalesDocument(session, GetParam().kind, loaded->document, true)
                    .registrationNumber);
    // Ticking the box writes them back: two instalments for the invoice, one for the credit note.
    EXPECT_EQ(customerDues().size(), GetParam().kind == SalesKind::Invoice ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CollectedDueDates,
                         ::testing::Values(RoundTripCase{"Invoice", SalesKind::Invoice},
                                           RoundTripCase{"CreditNote", SalesKind::CreditNote}));

} // namespace
