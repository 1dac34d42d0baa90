/*
 * Tests saving, revising and listing supplier credit notes. The fixture turns a purchase invoice
 * of "Rossi Srl" into a note against its invoice 77 of 10/02/2024. Each test saves it with
 * SaveSupplierCreditNote and checks what the fixture reads back: journal lines, VAT records, entry
 * rows, supplier dues, account totals and counters. Refusals are one parametrized test whose cases
 * each break one field of a valid note. Revision opens a saved note, which takes its postings out
 * of the books; SaveRevisedSupplierCreditNote then posts it again under a new registration number,
 * so a revision test must call these two in that order.
 */
#include "purchasefixture.h"

#include "core/printedjournal.h"
#include "journal/journalbook.h"
#include "journal/journalscan.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "purchases/creditnote.h"

using namespace Documents;
using namespace Purchases;

namespace {

// Account codes the assertions expect: G and S for the rows typed "Merci c/acquisti" and
// "Servizi", and R for the supplier line of "Rossi Srl".
const QString G = QStringLiteral("00080");  // Merci c/acquisti
const QString S = QStringLiteral("00081");  // Servizi
const QString R = QStringLiteral("00070");  // Rossi Srl
// Ded receives the deductible VAT. NonDed receives the VAT of rows with an "I" code when
// non-deductible VAT is not booked as cost.
const QString Ded = QStringLiteral("00011");
const QString NonDed = QStringLiteral("00014");

// Adds a note builder and a compact view of the journal to the purchase fixture.
class CreditNoteTest : public PurchaseTest {
protected:
    // A credit note of "Rossi Srl" against its invoice 77 of 10/02/2024.
    static VatDocument note(std::initializer_list<DocumentRow> rows, double total,
                            const QString &protocol = QStringLiteral("4"))
    {
        // The default protocol is 4. Tests that save a second document on the same counter pass
        // another protocol, so the two numbers stay distinct.
        VatDocument doc = invoice(rows, total, QStringLiteral("Rossi Srl"), protocol);
        doc.header.documentNumber = QStringLiteral("12");
        doc.header.description = QStringLiteral("Nota credito");
        // The reference becomes the open-item key of the supplier line, for example R + "20240210"
        // + "000077".
        doc.header.referenceNumber = QStringLiteral("77");
        doc.header.referenceDate = QStringLiteral("10/02/2024");
        return doc;
    }

public:
    // Public so that the free PrintTo below can name it. The defaulted == lets EXPECT_EQ compare
    // whole QLists of lines.
    struct Line {
        QString account;
        double debit;
        double credit;
        QString kind;
        bool operator==(const Line &) const = default;
    };
protected:
    // Keeps journal order and drops the keys, so a registration compares as account, debit, credit
    // and kind only.
    QList<Line> lines()
    {
        QList<Line> out;
        for (const auto &[key, line] : journalLines())
            out.append({line.accountCode, line.debit, line.credit, line.entryKind});
        return out;
    }
};

// Found by argument-dependent lookup, so gtest shows a failing Line as "account debit/credit kind"
// instead of raw bytes.
void PrintTo(const CreditNoteTest::Line &l, std::ostream *os)
{
    *os << l.account.toStdString() << " " << l.debit << "/" << l.credit << " "
        << l.kind.toStdString();
}

TEST_F(CreditNoteTest, WritesSwappedLinesNegativeVatRowsOneDueDateAndTotals)
{
    // With "mc" at 100, the note must get registration number 101. "prot1" at 2 lets the check at
    // the end show the counter rising to the note's protocol 4.
    setCounter(QStringLiteral("mc"), 100);
    setCounter(QStringLiteral("prot1"), 2);
    VatDocument doc = note({{"Merci c/acquisti", 100, "22", 22}, {}, {"Servizi", 10, "10", 1}},
                           133);
    const SaveOutcome outcome = SaveSupplierCreditNote(session, doc);
    // Showing the refusal puts its text in a dialog box, which the assert message below prints if
    // saving failed.
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    ASSERT_TRUE(outcome.registrationNumber) << dialogs().boxes().value(0).text.toStdString();
    EXPECT_EQ(*outcome.registrationNumber, 101);

    // The invoice's sides are swapped. Rows give taxable 100 + 10 and VAT 22 + 1 = 23, and the
    // supplier is debited the total 133 = 110 + 23.
    EXPECT_EQ(lines(), (QList<Line>{{R, 133, 0, "ca"}, {G, 0, 100, "ca"}, {S, 0, 10, "ca"},
                                    {Ded, 0, 23, "ca"}}));
    const auto written = journalLines();
    // The supplier line reduces the invoice credited; the others carry the note.
    EXPECT_EQ(written[0].second.openItemKey, R + "20240210" + "000077");
    // The note's own lines are keyed by account, the note's date and its number 12 padded to six
    // digits.
    EXPECT_EQ(written[1].second.openItemKey, G + "20240310" + "000012");
    // The protocol is padded to five digits, as is the register key below: register "1" followed
    // by "00004".
    EXPECT_EQ(written[0].second.protocolNumber, QStringLiteral("00004"));
    EXPECT_EQ(written[0].second.registrationNumber, QStringLiteral("101"));

    const QList<PurchaseVatRecord> vat = vatRecords();
    ASSERT_EQ(vat.size(), 2);
    // The note's VAT rows are stored negative, one per typed row.
    EXPECT_EQ(vat[0].taxable, -100);
    EXPECT_EQ(vat[0].vat, -22);
    EXPECT_EQ(vat[1].taxable, -10);
    EXPECT_EQ(vat[1].vat, -1);
    EXPECT_EQ(vat[0].documentNumber, QStringLiteral("000012"));
    EXPECT_EQ(vat[0].documentDate, QStringLiteral("10/03/2024"));
    EXPECT_EQ(vat[0].registerProtocolKey, QStringLiteral("100004"));

    // Rows 1 and 3 typed, two entry rows.
    const auto rows = entryRows();
    // The empty middle row writes no entry row, so the third typed row becomes the second stored
    // one.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].second.cell1, QStringLiteral("Servizi"));

    // One open item of minus the total, due on the note's own date.
    const QList<SupplierDueRecord> dues = supplierDues();
    ASSERT_EQ(dues.size(), 1);
    EXPECT_EQ(dues[0].amount, -133);
    // The due date is the note's own date, not the date of the credited invoice 77.
    EXPECT_EQ(dues[0].dueDate, QStringLiteral("20240310"));
    EXPECT_EQ(dues[0].supplierCode, R);

    EXPECT_EQ(totals(R).debit, 133);
    EXPECT_EQ(totals(G).credit, 100);
    EXPECT_EQ(totals(Ded).credit, 23);
    // Saving raises the counter from 2 to the protocol used, 4.
    EXPECT_EQ(counterValue(QStringLiteral("prot1")), 4);
}

TEST_F(CreditNoteTest, NonDeductibleVatGoesOnNcLinesOrOnItsAccount)
{
    // As cost: one "nc" line per row, on the row's own account.
    session.parameters.nonDeductibleVatAsCost = QStringLiteral("s");
    // Total 194 = taxable 160 + deductible VAT 22 + non-deductible VAT 11 + 1.
    VatDocument doc = note({{"Servizi", 50, "I2", 11}, {"Servizi", 10, "I1", 1},
                            {"Merci c/acquisti", 100, "22", 22}},
                           194);
    ASSERT_TRUE(SaveSupplierCreditNote(session, doc).registrationNumber);
    // Both Servizi rows share one "ca" line of 60. Each non-deductible VAT amount gets its own
    // "nc" line on that account.
    EXPECT_EQ(lines(), (QList<Line>{{R, 194, 0, "ca"}, {S, 0, 60, "ca"}, {G, 0, 100, "ca"},
                                    {Ded, 0, 22, "ca"}, {S, 0, 11, "nc"}, {S, 0, 1, "nc"}}));
    // The "nc" line adds " (Iva ind.)" to the note's description.
    EXPECT_EQ(journalLines()[4].second.description, QStringLiteral("Nota credito (Iva ind.)"));

    // Otherwise one line on the non-deductible VAT account.
    session.parameters.nonDeductibleVatAsCost = QString();
    // Protocol 5, because the first note took 4. Its lines follow the first note's six, hence
    // mid(6).
    VatDocument second = note({{"Servizi", 50, "I2", 11}}, 61, QStringLiteral("5"));
    ASSERT_TRUE(SaveSupplierCreditNote(session, second).registrationNumber);
    EXPECT_EQ(lines().mid(6), (QList<Line>{{R, 61, 0, "ca"}, {S, 0, 50, "ca"},
                                           {NonDed, 0, 11, "ca"}}));
}

TEST_F(CreditNoteTest, NegativeRowsGiveDebitLinesAndNoTermsNoDueDate)
{
    // Row 2 is negative: 100 - 20 = 80 taxable, 22 - 4.4 = 17.6 VAT, total 97.6.
    VatDocument doc = note({{"Merci c/acquisti", 100, "22", 22}, {"Servizi", -20, "22", -4.4}},
                           97.6);
    doc.header.party = QStringLiteral("Bianchi Spa");
    ASSERT_TRUE(SaveSupplierCreditNote(session, doc).registrationNumber);
    // The negative row becomes a debit of 20 on S, and Ded is credited the net 17.6. "Bianchi Spa"
    // is booked on SupplierNoTerms, and no open item is written for it.
    EXPECT_EQ(lines(), (QList<Line>{{SupplierNoTerms, 97.6, 0, "ca"}, {G, 0, 100, "ca"},
                                    {S, 20, 0, "ca"}, {Ded, 0, 17.6, "ca"}}));
    EXPECT_TRUE(supplierDues().isEmpty());
}

// One refusal. change breaks a valid note, text is the exact box text expected, and focus is the
// field the refusal must name.
struct RefusalCase {
    const char *name;
    std::function<void(VatDocument &)> change;
    QString text;
    DocumentField focus;
};

// Names the case in gtest output, instead of dumping the struct.
void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class CreditNoteRefusal : public CreditNoteTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CreditNoteRefusal, WritesNothingAndNamesTheField)
{
    // Every case starts from the same valid note of 100 + 22 = 122.
    const RefusalCase &c = GetParam();
    VatDocument doc = note({{"Merci c/acquisti", 100, "22", 22}}, 122);
    c.change(doc);
    const SaveOutcome outcome = SaveSupplierCreditNote(session, doc);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    EXPECT_TRUE(outcome.refused());
    // The refusal's focus, read as a DocumentField, must equal the case's field.
    // DocumentField::None means no field is named.
    EXPECT_EQ(outcome.refusal.focus.as<DocumentField>(), c.focus);
    // Exactly one box, and nothing written to the journal or the VAT register.
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text, c.text);
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
}

// The checks cover the document number, protocol, reference number and date, the date order, and
// row accounts and VAT codes.
INSTANTIATE_TEST_SUITE_P(
    Checks, CreditNoteRefusal,
    ::testing::Values(
        RefusalCase{"NoDocumentNumber", [](VatDocument &d) { d.header.documentNumber.clear(); },
                    "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO",
                    DocumentField::DocumentNumber},
        // An emptied protocol would go into the register as "00000".
        RefusalCase{"NoProtocol", [](VatDocument &d) { d.header.protocolNumber.clear(); },
                    "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO", DocumentField::Protocol},
        RefusalCase{"NoReferenceNumber",
                    [](VatDocument &d) { d.header.referenceNumber = QStringLiteral("0"); },
                    "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)",
                    DocumentField::ReferenceNumber},
        RefusalCase{"ReferenceDateTemplate",
                    [](VatDocument &d) { d.header.referenceDate = QStringLiteral("__/__/2024"); },
                    "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)",
                    DocumentField::ReferenceDate},
        RefusalCase{"ReferenceDateNoDate",
                    [](VatDocument &d) { d.header.referenceDate = QStringLiteral("31/02/2024"); },
                    "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)",
                    DocumentField::ReferenceDate},
        RefusalCase{"RegisteredBeforeItsDate",
                    [](VatDocument &d) { d.header.documentDate = QStringLiteral("16/03/2024"); },
                    "La data di registrazione è precedente alla data del documento",
                    DocumentField::None},
        // A negative taxable without its account would unbalance the registration.
        RefusalCase{"NegativeTaxableWithoutAccount",
                    [](VatDocument &d) {
                        // Total 100 + 22 - 10 - 2.2 = 109.8 keeps the document balanced, so only
                        // the missing account causes the refusal. The expected text ends in a
                        // space, and the match is exact.
                        d.rows[1] = {QString(), -10, "22", -2.2};
                        d.header.total = 109.8;
                    },
                    "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ",
                    DocumentField::Account},
        RefusalCase{"NegativeVatWithoutCode",
                    [](VatDocument &d) {
                        // The row's amounts cancel (0.01 - 0.01 = 0), so the total stays 122 and
                        // only the missing VAT code is refused.
                        d.rows[1] = {QStringLiteral("Servizi"), 0.01, QString(), -0.01};
                        d.header.total = 122;
                    },
                    "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA",
                    DocumentField::VatCode}));

TEST_F(CreditNoteTest, RevisionRoundTripRemovesEverythingAndPostsItBack)
{
    const QList<Totals> before = purchaseTotals();
    // The supplier's invoice with the same number as the note: its due date stays.
    VatDocument inv = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122, "Rossi Srl", "1");
    inv.header.documentNumber = QStringLiteral("12");
    inv.header.documentDate = QStringLiteral("01/03/2024");
    // The invoice takes protocol 1, so the note below uses 2.
    ASSERT_TRUE(SavePurchaseInvoice(session, inv, true).registrationNumber);
    const QList<Totals> invoiced = purchaseTotals();
    const int invoiceDues = supplierDues().size();
    const int invoiceLines = journalLines().size();

    VatDocument doc = note({{"Merci c/acquisti", 100, "22", 22}, {}, {"Servizi", 10, "10", 1}},
                           133, QStringLiteral("2"));
    // Totals and lines are kept after saving, to compare with the repost below.
    const qint32 number = *SaveSupplierCreditNote(session, doc).registrationNumber;
    const QList<Totals> posted = purchaseTotals();
    const auto postedLines = journalLines();

    const std::optional<LoadedInvoice> loaded =
        OpenSupplierCreditNoteRevision(session, QString::number(number));
    ASSERT_TRUE(loaded);
    const DocumentHeader &h = loaded->document.header;
    EXPECT_EQ(h.documentNumber, QStringLiteral("12"));
    EXPECT_EQ(h.protocolNumber, QStringLiteral("2"));
    EXPECT_EQ(h.referenceNumber, QStringLiteral("77"));
    EXPECT_EQ(h.referenceDate, QStringLiteral("10/02/2024"));
    EXPECT_DOUBLE_EQ(h.total, 133);
    // Rows 1 and 3 come back as rows 1 and 2.
    EXPECT_EQ(loaded->document.rows[1].account, QStringLiteral("Servizi"));

    // Opening the revision has already removed the note's lines, VAT records, due date and totals,
    // and left the invoice's untouched.
    EXPECT_EQ(journalLines().size(), invoiceLines);
    EXPECT_EQ(vatRecords().size(), 1);
    EXPECT_EQ(supplierDues().size(), invoiceDues);
    EXPECT_EQ(purchaseTotals(), invoiced);

    VatDocument again = loaded->document;
    const std::optional<qint32> renumbered =
        SaveRevisedSupplierCreditNote(session, again, true).registrationNumber;
    ASSERT_TRUE(renumbered);
    // The repost takes a new, higher registration number.
    EXPECT_GT(*renumbered, number);
    EXPECT_EQ(purchaseTotals(), posted);
    EXPECT_EQ(journalLines().size(), postedLines.size());
    // The first reposted line is the supplier line, still keyed to invoice 77.
    EXPECT_EQ(journalLines()[invoiceLines].second.openItemKey, R + "20240210" + "000077");
    // Three VAT records: the invoice's one plus the note's two rows.
    EXPECT_EQ(vatRecords().size(), 3);
    EXPECT_EQ(supplierDues().size(), invoiceDues + 1);
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    // Removed and not posted again: the books are as before the note.
    ASSERT_TRUE(OpenSupplierCreditNoteRevision(session, QString::number(*renumbered)));
    EXPECT_EQ(purchaseTotals(), invoiced);
    // Proves the invoice itself moved the totals, so the equality above is not met trivially.
    EXPECT_NE(invoiced, before);
}

TEST_F(CreditNoteTest, RevisionOfAGoneOrForeignRegistrationDeletesNothing)
{
    VatDocument inv = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
    const qint32 invoiceNumber = *SavePurchaseInvoice(session, inv, true).registrationNumber;
    const int lines = journalLines().size();
    // Neither a missing number nor an invoice's number opens a revision. Each failure shows one
    // box, and nothing is removed.
    EXPECT_FALSE(OpenSupplierCreditNoteRevision(session, QStringLiteral("999")));
    // An invoice's number is not a credit note's.
    EXPECT_FALSE(OpenSupplierCreditNoteRevision(session, QString::number(invoiceNumber)));
    EXPECT_EQ(dialogs().boxes().size(), 2);
    EXPECT_EQ(journalLines().size(), lines);
    EXPECT_EQ(vatRecords().size(), 1);
}

TEST_F(CreditNoteTest, RevisedProtocolRaisesTheCounterButNeverLowersIt)
{
    setCounter(QStringLiteral("prot1"), 3);
    // Protocol 3 equals the counter, so saving leaves it at 3.
    VatDocument doc = note({{"Merci c/acquisti", 100, "22", 22}}, 122, QStringLiteral("3"));
    const qint32 number = *SaveSupplierCreditNote(session, doc).registrationNumber;
    std::optional<LoadedInvoice> loaded =
        OpenSupplierCreditNoteRevision(session, QString::number(number));
    ASSERT_TRUE(loaded);
    loaded->document.header.protocolNumber = QStringLiteral("9");
    const std::optional<qint32> revised =
        SaveRevisedSupplierCreditNote(session, loaded->document, false).registrationNumber;
    ASSERT_TRUE(revised);
    // A higher revised protocol raises the counter to 9.
    EXPECT_EQ(counterValue(QStringLiteral("prot1")), 9);
    // Unticked: no due date, though the supplier has terms.
    EXPECT_TRUE(supplierDues().isEmpty());

    loaded = OpenSupplierCreditNoteRevision(session, QString::number(*revised));
    ASSERT_TRUE(loaded);
    loaded->document.header.protocolNumber = QStringLiteral("5");
    ASSERT_TRUE(SaveRevisedSupplierCreditNote(session, loaded->document, false).registrationNumber);
    // A lower protocol of 5 leaves the counter at 9.
    EXPECT_EQ(counterValue(QStringLiteral("prot1")), 9);
}

// The browser, the journal print and the journal book's filter
// "Nota credito forn." take the same lines: the note's "ca" and "nc" lines.
TEST_F(CreditNoteTest, JournalListsTakeTheNcLinesWithTheNote)
{
    // Booking non-deductible VAT as cost makes the I2 row produce an "nc" line.
    session.parameters.nonDeductibleVatAsCost = QStringLiteral("s");
    VatDocument inv = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
    ASSERT_TRUE(SavePurchaseInvoice(session, inv, true).registrationNumber);
    VatDocument doc = note({{"Servizi", 50, "I2", 11}, {"Merci c/acquisti", 100, "22", 22}}, 183,
                           QStringLiteral("2"));
    ASSERT_TRUE(SaveSupplierCreditNote(session, doc).registrationNumber);

    QList<JournalLineRecord> noteLines;
    // The "ca" filter accepts the note's "nc" line too, but not the invoice's lines.
    for (const auto &[key, line] : journalLines())
        if (Journal::KindPassesFilter(line.entryKind, QStringLiteral("ca")))
            noteLines.append(line);
    // Five lines: supplier, Servizi, Merci, deductible VAT, and the "nc" line last.
    ASSERT_EQ(noteLines.size(), 5);
    EXPECT_EQ(noteLines.last().entryKind, QStringLiteral("nc"));

    const QList<JournalLineRecord> browsed =
        Journal::ScanJournal(session, "20240101", "20241231", QStringLiteral("ca"));
    ASSERT_EQ(browsed.size(), noteLines.size());
    // The browser returns the same lines in the same order.
    for (int i = 0; i < browsed.size(); ++i)
        EXPECT_EQ(browsed[i].accountCode, noteLines[i].accountCode);

    // A PDF printer and a scripted file name let PrintJournal run without asking. The pages are
    // then read back from the engine's document.
    Print::engine().setCurrentPrinter(Print::pdfPrinterName());
    dialogs().scriptSaveFile(folder.filePath(QStringLiteral("nc.pdf")));
    Journal::JournalPrintOptions options;
    options.startYmd = "20240101";
    options.endYmd = "20241231";
    options.kindFilter = QStringLiteral("ca");
    options.printDate = QStringLiteral("15/04/2024");
    ASSERT_TRUE(Journal::PrintJournal(session, options).printed);
    QStringList printed;
    for (const QStringList &page : Print::engine().document().pages())
        printed += page;
    // Every line of the note is printed, the "nc" one with its description.
    EXPECT_EQ(printed.filter(QStringLiteral("Nota credito (Iva ind.)")).size(), 1);
    // None of the invoice's lines passes the filter.
    EXPECT_EQ(printed.filter(QStringLiteral("Fattura acquisto")).size(), 0);
    // The note's total 183,00 appears on the printout.
    EXPECT_TRUE(printed.contains(QStringLiteral("Avere: 183,00")) || !printed.filter("183,00").isEmpty());
}

} // namespace
