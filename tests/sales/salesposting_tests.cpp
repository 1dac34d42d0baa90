/*
 * Table-driven tests of what a posted sales invoice or credit note writes: journal lines with
 * their keys, VAT records, entry rows, customer due dates in "sd" or "st", and running totals.
 * Further tests cover names and codes typed in other letters, refusing a document number already
 * taken in a register with a message naming what holds it, first-row defaults remembered per
 * customer, an untyped document date, and a table of refusals that must each write nothing. The
 * posting cases set counter "mc" to 100, so each of those registrations is 101.
 */
#include "salesfixture.h"

#include "core/memories.h"
#include "sales/salesdocument.h"

using namespace Documents;
using namespace Sales;

namespace {

const QString G = QStringLiteral("00080");  // Merci c/vendite
const QString S = QStringLiteral("00081");  // Prestazioni
const QString A = QStringLiteral("00070");  // Alfa Srl, "rd" 30/60 f.m.
const QString B = QStringLiteral("00071");  // Beta Spa, "rb" 30 f.m.
const QString C = QStringLiteral("00072");  // Gamma snc, no terms
// V is the account that takes the VAT line in every case below.
const QString V = QStringLiteral("00012");

// One expected journal line, listed in the order the lines are written: customer first, then
// counter-accounts, then VAT.
struct ExpectedLine {
    QString account;
    double debit;
    double credit;
};

// `rate` is the rate text as stored, with a leading space, for example " 22" or " 0".
struct ExpectedVat {
    QString code;
    double taxable;
    double vat;
    QString rate;
};

// `dueDate` is in yyyymmdd form, as both due files store it.
struct ExpectedDue {
    QString file;  // "sd" or "st"
    double amount;
    QString dueDate;
};

// `entryRows` is the number of non-blank rows, since blank rows are not saved.
struct SalesCase {
    const char *name;
    SalesKind kind;
    QString party;
    QList<DocumentRow> rows;
    double total;
    QList<ExpectedLine> lines;
    QList<ExpectedVat> vat;
    int entryRows;
    QList<ExpectedDue> dues;
};

void PrintTo(const SalesCase &c, std::ostream *os)
{
    *os << c.name;
}

class SalesPosting : public SalesTest, public ::testing::WithParamInterface<SalesCase> {};

TEST_P(SalesPosting, WritesLinesVatRecordsRowsDueDatesAndTotals)
{
    const SalesCase &c = GetParam();
    const bool invoice = c.kind == SalesKind::Invoice;
    setCounter(QStringLiteral("mc"), 100);
    // The document is built without rows so that c.rows, blanks included, land at the same
    // indices.
    VatDocument doc = invoice ? document({}, c.total, c.party) : creditNote({}, c.total, c.party);
    for (int i = 0; i < c.rows.size(); ++i)
        doc.rows[i] = c.rows[i];

    const SaveOutcome outcome = SaveSalesDocument(session, c.kind, doc);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    // On failure the first dialog's text is printed to show why the save was refused.
    ASSERT_TRUE(outcome.registrationNumber) << dialogs().boxes().value(0).text.toStdString();
    EXPECT_EQ(*outcome.registrationNumber, 101);
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    // The stored number is six digits. VAT records and due references take its last five digits
    // after the register, for example "1" + "00012" = "100012".
    const QString number = invoice ? QStringLiteral("000012") : QStringLiteral("000020");
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), c.lines.size());
    double debits = 0, credits = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const JournalLineRecord &line = lines[i].second;
        SCOPED_TRACE(i);
        // Line keys run on from the registration number: 101, 102 and so on.
        EXPECT_EQ(lines[i].first, JournalLineKey(101 + i));
        EXPECT_EQ(line.accountCode, c.lines[i].account);
        EXPECT_DOUBLE_EQ(line.debit, c.lines[i].debit);
        EXPECT_DOUBLE_EQ(line.credit, c.lines[i].credit);
        EXPECT_EQ(line.registrationNumber, QStringLiteral("101"));
        EXPECT_EQ(line.entryKind, invoice ? QStringLiteral("fv") : QStringLiteral("cv"));
        EXPECT_EQ(line.registerNumber, QStringLiteral("1"));
        EXPECT_EQ(line.documentNumber, number);
        // Journal lines store dates as yyyymmdd, while the VAT records below keep dd/mm/yyyy.
        EXPECT_EQ(line.documentDate, QStringLiteral("20240310"));
        EXPECT_EQ(line.registrationDate, QStringLiteral("20240315"));
        // The journal order key is the registration date followed by the document number, for
        // example "20240315000012".
        EXPECT_EQ(line.journalOrderKey, QStringLiteral("20240315") + number);
        EXPECT_EQ(line.origin, 0);
        // A credit note's customer line joins the credited invoice's open item.
        const QString openItem = !invoice && i == 0
            ? line.accountCode + QStringLiteral("20240301000005")
            : line.accountCode + QStringLiteral("20240310") + number;
        EXPECT_EQ(line.openItemKey, openItem);
        debits += line.debit;
        credits += line.credit;
    }
    // Debits and credits must balance within half a cent.
    EXPECT_NEAR(debits, credits, 0.005);

    const auto vat = vatRecords();
    ASSERT_EQ(vat.size(), c.vat.size());
    for (int i = 0; i < vat.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vat[i].vatCode, c.vat[i].code);
        EXPECT_DOUBLE_EQ(vat[i].taxable, c.vat[i].taxable);
        EXPECT_DOUBLE_EQ(vat[i].vat, c.vat[i].vat);
        EXPECT_EQ(vat[i].rateText, c.vat[i].rate);
        // The VAT month is taken from the 15/03 registration date.
        EXPECT_EQ(vat[i].month, QStringLiteral("03"));
        EXPECT_EQ(vat[i].documentNumber, number.mid(1));
        EXPECT_EQ(vat[i].registerDocumentKey, QStringLiteral("1") + number.mid(1));
        // The first expected line is always the customer's, so its account is the customer code.
        EXPECT_EQ(vat[i].customerCode, c.lines[0].account);
        EXPECT_EQ(vat[i].documentDate, QStringLiteral("10/03/2024"));
        EXPECT_EQ(vat[i].registrationDate, QStringLiteral("15/03/2024"));
    }
    EXPECT_EQ(entryRows().size(), c.entryRows);

    const auto direct = customerDues();
    const auto bank = bankDues();
    // d and b walk each due file in order as the expected dues for that file come up.
    int d = 0, b = 0;
    for (const ExpectedDue &due : c.dues) {
        SCOPED_TRACE(due.dueDate.toStdString());
        if (due.file == QLatin1String("sd")) {
            ASSERT_LT(d, direct.size());
            EXPECT_DOUBLE_EQ(direct[d].amount, due.amount);
            EXPECT_EQ(direct[d].dueDate, due.dueDate);
            EXPECT_EQ(direct[d].documentRef, QStringLiteral("1") + number.mid(1));
            EXPECT_EQ(direct[d].documentDate, QStringLiteral("20240310"));
            EXPECT_EQ(direct[d].customerCode, c.lines[0].account);
            EXPECT_TRUE(direct[d].isOpen());
            ++d;
        } else {
            ASSERT_LT(b, bank.size());
            EXPECT_DOUBLE_EQ(bank[b].amount, due.amount);
            EXPECT_EQ(bank[b].dueDate, due.dueDate);
            ++b;
        }
    }
    // Both files must hold no dues beyond those expected.
    EXPECT_EQ(direct.size(), d);
    EXPECT_EQ(bank.size(), b);

    // Every line reached the running totals of its three levels.
    const double partyDebit = c.lines[0].debit, partyCredit = c.lines[0].credit;
    // Each test starts with empty books and posts one document to one customer, so the customers
    // account's balance equals that customer line.
    EXPECT_NEAR(totals(c.lines[0].account).debit, partyDebit, 1e-9);
    EXPECT_NEAR(totals(c.lines[0].account).credit, partyCredit, 1e-9);
    EXPECT_NEAR(totals(QString(CustomersAccount)).debit - totals(QString(CustomersAccount)).credit,
                partyDebit - partyCredit, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, SalesPosting,
    ::testing::Values(
        SalesCase{"InvoiceSeveralCodesAndOneAccountTwice", SalesKind::Invoice, "Alfa Srl",
                  {{"Merci c/vendite", 100, "22", 22},
                   {"Prestazioni", 50, "10", 5},
                   {},
                   {"Merci c/vendite", 10.25, "10", 1.03}},
                  188.28,
                  {{A, 188.28, 0}, {G, 0, 110.25}, {S, 0, 50}, {V, 0, 28.03}},
                  {{"22", 100, 22, " 22"}, {"10", 60.25, 6.03, " 10"}},
                  3,
                  {{"sd", 94.14, "20240430"}, {"sd", 94.14, "20240531"}}},
        SalesCase{"InvoiceExemptAndNonTaxableCodes", SalesKind::Invoice, "Alfa Srl",
                  {{"Merci c/vendite", 100, "22", 22},
                   {"Prestazioni", 40, "ES", 0},
                   {"Merci c/vendite", 30, "N8", 0}},
                  192,
                  {{A, 192, 0}, {G, 0, 130}, {S, 0, 40}, {V, 0, 22}},
                  {{"22", 100, 22, " 22"}, {"ES", 40, 0, " 0"}, {"N8", 30, 0, " 0"}},
                  3,
                  {{"sd", 96, "20240430"}, {"sd", 96, "20240531"}}},
        SalesCase{"InvoiceOnlyExemptHasNoVatLine", SalesKind::Invoice, "Alfa Srl",
                  {{"Prestazioni", 80, "ES", 0}},
                  80,
                  {{A, 80, 0}, {S, 0, 80}},
                  {{"ES", 80, 0, " 0"}},
                  1,
                  {{"sd", 40, "20240430"}, {"sd", 40, "20240531"}}},
        SalesCase{"InvoiceNegativeRowReducesItsAccount", SalesKind::Invoice, "Gamma snc",
                  {{"Merci c/vendite", 100, "22", 22}, {"Merci c/vendite", -20, "22", -4.4}},
                  97.6,
                  {{C, 97.6, 0}, {G, 0, 80}, {V, 0, 17.6}},
                  {{"22", 80, 17.6, " 22"}},
                  2,
                  {}},
        SalesCase{"InvoiceBankReceiptTermsGoToSt", SalesKind::Invoice, "Beta Spa",
                  {{"Merci c/vendite", 100, "22", 22}},
                  122,
                  {{B, 122, 0}, {G, 0, 100}, {V, 0, 22}},
                  {{"22", 100, 22, " 22"}},
                  1,
                  {{"st", 122, "20240430"}}},
        SalesCase{"CreditNoteIsTheMirrorWithNegatedVatAndDueDate", SalesKind::CreditNote,
                  "Alfa Srl",
                  {{"Merci c/vendite", 100, "22", 22}, {"Prestazioni", 10, "ES", 0}},
                  132,
                  {{A, 0, 132}, {G, 100, 0}, {S, 10, 0}, {V, 22, 0}},
                  {{"22", -100, -22, " 22"}, {"ES", -10, 0, " 0"}},
                  2,
                  {{"sd", -132, "20240310"}}},
        SalesCase{"CreditNoteOfBankReceiptCustomerStillOneDirectDueDate", SalesKind::CreditNote,
                  "Beta Spa",
                  {{"Merci c/vendite", 100, "22", 22}},
                  122,
                  {{B, 0, 122}, {G, 100, 0}, {V, 22, 0}},
                  {{"22", -100, -22, " 22"}},
                  1,
                  {{"sd", -122, "20240310"}}}));

// Names and codes typed in other letters are stored as the chart and the VAT
// table hold them.
TEST_F(SalesTest, CodesAndNamesAreStoredAsTheTablesHoldThem)
{
    // The customer, account and code are typed in other letters than the tables hold.
    VatDocument doc = document({{"MERCI C/VENDITE", 100, "es", 0}}, 100, QStringLiteral("alfa srl"));
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::Invoice, doc).registrationNumber)
        << dialogs().boxes().value(0).text.toStdString();
    const auto vat = vatRecords();
    ASSERT_EQ(vat.size(), 1);
    EXPECT_EQ(vat[0].vatCode, QStringLiteral("ES"));
    const auto rows = entryRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].second.cell1, QStringLiteral("Merci c/vendite"));
    EXPECT_EQ(rows[0].second.cell3, QStringLiteral("ES"));
}

// A number a credit note holds is refused in the words of what holds it,
// whether a credit note or an invoice is typed on it, on leaving the number
// field and on saving; an invoice's number is said to be an invoice's.
TEST_F(SalesTest, ATakenNumberNamesWhatWasRegisteredUnderIt)
{
    // Note 30 and invoice 31 are registered first in register 1, so both numbers are taken.
    VatDocument note = creditNote({{"Merci c/vendite", 100, "22", 22}}, 122,
                                  QStringLiteral("Alfa Srl"), QStringLiteral("30"));
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::CreditNote, note).registrationNumber);
    VatDocument invoice = document({{"Merci c/vendite", 100, "22", 22}}, 122,
                                   QStringLiteral("Alfa Srl"), QStringLiteral("31"));
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::Invoice, invoice).registrationNumber);

    const struct {
        SalesKind kind;
        const char *number;
        const char *told;
    } cases[] = {
        {SalesKind::CreditNote, "30", "Nota di credito già registrata"},
        {SalesKind::Invoice, "30", "Nota di credito già registrata"},
        {SalesKind::CreditNote, "31", "Fattura già registrata"},
        {SalesKind::Invoice, "31", "Fattura già registrata"},
    };
    // Each number is checked both as an invoice and as a note, on leaving the field and on saving,
    // and the message must name the document that holds the number.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.kind == SalesKind::Invoice ? " invoice" : " note"));
        // Returns the refusal when the number is taken.
        const CheckResult left =
            CheckDocumentNumberFree(session, QStringLiteral("1"), QString::fromLatin1(c.number));
        ASSERT_TRUE(left);
        EXPECT_EQ(left->text, QString::fromUtf8(c.told));
        VatDocument doc = c.kind == SalesKind::Invoice
            ? document({{"Merci c/vendite", 10, "22", 2.2}}, 12.2, QStringLiteral("Alfa Srl"),
                       QString::fromLatin1(c.number))
            : creditNote({{"Merci c/vendite", 10, "22", 2.2}}, 12.2, QStringLiteral("Alfa Srl"),
                         QString::fromLatin1(c.number));
        const SaveOutcome outcome = SaveSalesDocument(session, c.kind, doc);
        ASSERT_TRUE(outcome.refused());
        EXPECT_EQ(outcome.refusal.text, QString::fromUtf8(c.told));
    }
}

TEST_F(SalesTest, EachRegisterNumbersItsOwnDocumentsInvoicesAndCreditNotesAlike)
{
    VatDocument first = document({{"Merci c/vendite", 100, "22", 22}}, 122);
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::Invoice, first).registrationNumber);
    // A number matches whatever its leading zeros, and it is taken only in its own register.
    EXPECT_TRUE(DocumentNumberTaken(session, QStringLiteral("1"), QStringLiteral("12")));
    EXPECT_TRUE(DocumentNumberTaken(session, QStringLiteral("1"), QStringLiteral("00012")));
    EXPECT_FALSE(DocumentNumberTaken(session, QStringLiteral("2"), QStringLiteral("12")));
    EXPECT_FALSE(DocumentNumberTaken(session, QStringLiteral("1"), QStringLiteral("1")));
    const auto lines = journalLines();
    const qint32 mc = counterValue(QStringLiteral("mc"));

    // The same register and number, as an invoice or as a credit note: refused
    // with nothing written, and the journal's lock let go.
    VatDocument again = document({{"Merci c/vendite", 100, "22", 22}}, 122);
    VatDocument note = creditNote({{"Merci c/vendite", 100, "22", 22}}, 122,
                                  QStringLiteral("Alfa Srl"), QStringLiteral("12"));
    // Each pair holds its own copy of the document, so the loop saves each document once.
    for (auto [kind, doc] : {std::pair{SalesKind::Invoice, again},
                             std::pair{SalesKind::CreditNote, note}}) {
        dialogs().clear();
        const SaveOutcome outcome = SaveSalesDocument(session, kind, doc);
        if (outcome.refused())
            ShowRefusal(outcome.refusal);
        EXPECT_TRUE(outcome.refused());
        ASSERT_EQ(dialogs().boxes().size(), 1);
        // The holder is an invoice, so a note typed on the same number is also told "Fattura già
        // registrata", with no title.
        EXPECT_EQ(dialogs().boxes()[0].text, QStringLiteral("Fattura già registrata"));
        EXPECT_EQ(dialogs().boxes()[0].title, QString());
        EXPECT_EQ(journalLines().size(), lines.size());
        EXPECT_EQ(counterValue(QStringLiteral("mc")), mc);
    }

    // Register 2 has its own numbers.
    VatDocument second = document({{"Merci c/vendite", 100, "22", 22}}, 122,
                                  QStringLiteral("Alfa Srl"), QStringLiteral("12"),
                                  QStringLiteral("2"));
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::Invoice, second).registrationNumber);
    // Register 2's key starts with "2": "200012".
    EXPECT_EQ(vatRecords().last().registerDocumentKey, QStringLiteral("200012"));
    EXPECT_EQ(customerDues().last().documentRef, QStringLiteral("200012"));
}

TEST_F(SalesTest, InvoicesRememberTheFirstRowForTheCustomerAndCreditNotesDoNot)
{
    // The first row, Prestazioni at code 10, is what gets remembered for Alfa.
    VatDocument doc = document({{"Prestazioni", 100, "10", 10}, {"Merci c/vendite", 10, "22", 2.2}},
                               122.2);
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::Invoice, doc).registrationNumber);
    std::optional<EntryDefaultsRecord> defaults =
        ReadEntryDefaults(session, EntryDefaultsKind::SalesInvoice, Alfa);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->accountCode, Services);
    EXPECT_EQ(defaults->vatCode, QStringLiteral("10"));
    // Saving also stores the description, which completes from "Fat".
    EXPECT_EQ(DescriptionCompletion(session, QStringLiteral("Fat")), QStringLiteral("Fattura vendita"));

    VatDocument note = creditNote({{"Merci c/vendite", 100, "22", 22}}, 122);
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::CreditNote, note).registrationNumber);
    defaults = ReadEntryDefaults(session, EntryDefaultsKind::SalesInvoice, Alfa);
    ASSERT_TRUE(defaults);
    // The credit note left the invoice default in place.
    EXPECT_EQ(defaults->accountCode, Services);

    VatDocument next = document({{"Merci c/vendite", 100, "22", 22}}, 122,
                                QStringLiteral("Alfa Srl"), QStringLiteral("13"));
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::Invoice, next).registrationNumber);
    defaults = ReadEntryDefaults(session, EntryDefaultsKind::SalesInvoice, Alfa);
    // A later invoice replaces the default with its own first row.
    EXPECT_EQ(defaults->accountCode, Goods);
    EXPECT_EQ(defaults->vatCode, QStringLiteral("22"));
}

TEST_F(SalesTest, AnUntypedDocumentDateIsTheRegistrationDateEverywhere)
{
    VatDocument doc = document({{"Merci c/vendite", 100, "22", 22}}, 122);
    // "__/__/____" is the empty date mask. The save writes the registration date back into the
    // document.
    doc.header.documentDate = QStringLiteral("__/__/____");
    ASSERT_TRUE(SaveSalesDocument(session, SalesKind::Invoice, doc).registrationNumber);
    EXPECT_EQ(doc.header.documentDate, QStringLiteral("15/03/2024"));
    EXPECT_EQ(journalLines()[0].second.documentDate, QStringLiteral("20240315"));
    EXPECT_EQ(vatRecords()[0].documentDate, QStringLiteral("15/03/2024"));
    EXPECT_EQ(customerDues()[0].documentDate, QStringLiteral("20240315"));
}

// One refusal case. An empty `text` means a beep without a dialog. `focus` is the field, and the
// row when there is one, that the user is sent back to.
struct RefusalCase {
    const char *name;
    SalesKind kind;
    std::function<void(VatDocument &)> change;
    QString text;
    QString title;
    FieldRef focus;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class SalesRefusal : public SalesTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SalesRefusal, TellsWhyAndWritesNothing)
{
    const RefusalCase &c = GetParam();
    VatDocument doc = c.kind == SalesKind::Invoice
        ? document({{"Merci c/vendite", 100, "22", 22}}, 122)
        : creditNote({{"Merci c/vendite", 100, "22", 22}}, 122);
    c.change(doc);
    const SaveOutcome outcome = SaveSalesDocument(session, c.kind, doc);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.refusal.focus, c.focus);
    EXPECT_GE(dialogs().beeps(), 1);
    if (c.text.isEmpty()) {
        EXPECT_TRUE(dialogs().boxes().isEmpty());
    } else {
        ASSERT_FALSE(dialogs().boxes().isEmpty());
        // Only the start of the message is compared, since some messages go on past the part
        // given.
        EXPECT_EQ(dialogs().boxes().last().text.left(c.text.size()), c.text);
        EXPECT_EQ(dialogs().boxes().last().title, c.title);
    }
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
    EXPECT_TRUE(entryRows().isEmpty());
    EXPECT_TRUE(customerDues().isEmpty());
    // A default Totals for each account means that nothing reached any total.
    EXPECT_EQ(salesTotals(), QList<Totals>(salesTotals().size()));
}

using F = DocumentField;
const QString E = QStringLiteral("Errore");

INSTANTIATE_TEST_SUITE_P(
    Checks, SalesRefusal,
    ::testing::Values(
        RefusalCase{"DateOrder", SalesKind::Invoice,
                    [](VatDocument &d) { d.header.documentDate = "16/03/2024"; },
                    "La data di registrazione è precedente alla data del documento", "", {}},
        RefusalCase{"NoCustomer", SalesKind::Invoice, [](VatDocument &d) { d.header.party = ""; },
                    "NON E' STATO INSERITO IL CLIENTE", E, {F::Party}},
        RefusalCase{"SupplierIsNoCustomer", SalesKind::Invoice,
                    [](VatDocument &d) { d.header.party = "Rossi fornitore"; }, "", "",
                    {F::Party}},
        RefusalCase{"CreditNoteOfAnUnknownCustomer", SalesKind::CreditNote,
                    [](VatDocument &d) { d.header.party = "Nessuno"; }, "", "", {F::Party}},
        RefusalCase{"NoNumber", SalesKind::Invoice,
                    [](VatDocument &d) { d.header.documentNumber = "000"; },
                    "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO", E, {F::DocumentNumber}},
        RefusalCase{"NoTotal", SalesKind::Invoice, [](VatDocument &d) { d.header.total = 0; },
                    "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", E, {F::Total}},
        RefusalCase{"NoReferenceNumber", SalesKind::CreditNote,
                    [](VatDocument &d) { d.header.referenceNumber = "0"; },
                    "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)", E,
                    {F::ReferenceNumber}},
        RefusalCase{"NoReferenceDate", SalesKind::CreditNote,
                    [](VatDocument &d) { d.header.referenceDate = "__/__/____"; },
                    "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)", E,
                    {F::ReferenceDate}},
        RefusalCase{"InvalidReferenceDate", SalesKind::CreditNote,
                    [](VatDocument &d) { d.header.referenceDate = "31/02/2024"; },
                    "La data inserita non è valida", E, {F::ReferenceDate}},
        RefusalCase{"OneCentOut", SalesKind::Invoice, [](VatDocument &d) { d.header.total = 122.01; },
                    "0,01", "SBILANCIO", {}},
        RefusalCase{"NegativeTaxableWithoutAccount", SalesKind::Invoice,
                    [](VatDocument &d) {
                        // -10 - 2,2 brings the total to 109,8, so it still balances and only the
                        // missing account is refused, at row 1.
                        d.rows[1] = {"", -10, "22", -2.2};
                        d.header.total = 109.8;
                    },
                    "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ", E, {F::Account, 1}},
        RefusalCase{"NegativeVatAlone", SalesKind::CreditNote,
                    [](VatDocument &d) {
                        // A VAT of -2 alone brings the total to 120. It balances, so only the
                        // missing account is refused.
                        d.rows[1] = {"", 0, "", -2};
                        d.header.total = 120;
                    },
                    "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA", E,
                    {F::Account, 1}},
        RefusalCase{"CounterAccountGoneSinceTyped", SalesKind::Invoice,
                    [](VatDocument &d) { d.rows[0].account = "Merci vendute"; },
                    "La contropartita \"Merci vendute\" della riga 1", E, {F::Account, 0}},
        RefusalCase{"SupplierAsCounterAccount", SalesKind::CreditNote,
                    [](VatDocument &d) { d.rows[0].account = "Rossi fornitore"; },
                    "La contropartita \"Rossi fornitore\" della riga 1", E, {F::Account, 0}},
        RefusalCase{"RegistrationDateOutsideTheYear", SalesKind::Invoice,
                    [](VatDocument &d) {
                        // The document date moves too, so the date order still holds and only the
                        // year is refused.
                        d.header.registrationDate = "15/03/2023";
                        d.header.documentDate = "10/03/2023";
                    },
                    "La data inserita non è valida", E, {F::RegistrationDate}}));

TEST_F(SalesTest, NothingIsRegisteredOnADateTheJournalBookHasPrinted)
{
    // Counter "giornale" records the date the journal book is printed up to. The 15/03/2024
    // registration falls on that date, so it is refused at the registration date field.
    ASSERT_EQ(WriteRecord(session.counterFile, QStringLiteral("giornale"),
                          CounterRecord{0, QStringLiteral("20240315")}, Isam::PutMode::Write),
              Isam::StatusOk);
    VatDocument doc = document({{"Merci c/vendite", 100, "22", 22}}, 122);
    const SaveOutcome outcome = SaveSalesDocument(session, SalesKind::Invoice, doc);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.refusal.focus, FieldRef{F::RegistrationDate});
    EXPECT_TRUE(journalLines().isEmpty());
}

} // namespace
