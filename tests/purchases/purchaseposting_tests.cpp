/*
 * Checks what SavePurchaseInvoice writes and what it refuses. A table of invoices is posted one by
 * one, and every journal line, VAT record, entry row, due date and running total is compared with
 * the expected values. A second table makes one change to a good invoice and expects a refusal
 * with its message and focused field, with nothing written. The remaining tests cover exact sums,
 * case-insensitive lookups, protocol proposal and the counter, taken protocols, the
 * duplicate-invoice question, agents, and remembered defaults and descriptions. Questions are
 * answered through dialogs().scriptAnswer before the save that asks them.
 */
#include "purchasefixture.h"

#include "core/memories.h"
#include "purchases/purchaseinvoice.h"

using namespace Documents;
using namespace Purchases;

namespace {

// One expected journal line. The description defaults to the invoice's own, so only the lines for
// VAT posted as cost need to name another.
struct ExpectedLine {
    QString account;
    double debit;
    double credit;
    QString description = QStringLiteral("Fattura acquisto");
};

// One expected VAT record; rate is the record's text as stored, with a leading space, e.g. " 22".
struct ExpectedVat {
    QString code;
    double taxable;
    double vat;
    QString rate;
};

// One posting case: the rows, the header total, whether non-deductible VAT goes to cost, the
// expected lines and VAT records, and how many entry rows are written.
struct InvoiceCase {
    const char *name;
    QList<DocumentRow> rows;
    double total;
    bool vatAsCost;
    QList<ExpectedLine> lines;
    QList<ExpectedVat> vat;
    int entryRows;
};

// Lets gtest name each parameter by its case name instead of dumping its bytes.
void PrintTo(const InvoiceCase &c, std::ostream *os)
{
    *os << c.name;
}

// Same codes as the fixture's Goods, Services and Supplier, kept short so the table rows stay
// readable.
const QString G = QStringLiteral("00080");  // Merci c/acquisti
const QString S = QStringLiteral("00081");  // Servizi
const QString R = QStringLiteral("00070");  // Rossi Srl
// Codes expected on the deductible and the non-deductible VAT lines.
const QString Ded = QStringLiteral("00011");
const QString NonDed = QStringLiteral("00014");
// Description expected on a line where non-deductible VAT is posted as cost.
const QString Ind = QStringLiteral("Fattura acquisto (Iva ind.)");

class InvoicePosting : public PurchaseTest, public ::testing::WithParamInterface<InvoiceCase> {};

TEST_P(InvoicePosting, WritesLinesVatRecordsRowsDueDatesAndTotals)
{
    const InvoiceCase &c = GetParam();
    // "s" sends non-deductible VAT to cost; an empty value keeps it on its own account.
    session.parameters.nonDeductibleVatAsCost = c.vatAsCost ? QStringLiteral("s") : QString();
    // The registration counter stands at 100, so this registration is 101.
    setCounter(QStringLiteral("mc"), 100);
    // invoice takes an initializer list, so the case's rows are copied in afterwards.
    VatDocument doc = invoice({}, c.total);
    for (int i = 0; i < c.rows.size(); ++i)
        doc.rows[i] = c.rows[i];

    const SaveOutcome outcome = SavePurchaseInvoice(session, doc, true);
    // Showing the refusal records its message box, whose text the assertion below prints.
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    ASSERT_TRUE(outcome.registrationNumber) << dialogs().boxes().value(0).text.toStdString();
    EXPECT_EQ(*outcome.registrationNumber, 101);
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), c.lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const JournalLineRecord &line = lines[i].second;
        SCOPED_TRACE(i);
        // Line keys run on from 101, one per line in posting order.
        EXPECT_EQ(lines[i].first, JournalLineKey(101 + i));
        EXPECT_EQ(line.accountCode, c.lines[i].account);
        EXPECT_DOUBLE_EQ(line.debit, c.lines[i].debit);
        EXPECT_DOUBLE_EQ(line.credit, c.lines[i].credit);
        EXPECT_EQ(line.description, c.lines[i].description);
        EXPECT_EQ(line.registrationNumber, QStringLiteral("101"));
        EXPECT_EQ(line.entryKind, QStringLiteral("fa"));
        // The protocol is stored padded to five digits, "1" as "00001". The journal keeps the
        // document date as yyyymmdd, while the VAT record keeps it as dd/mm/yyyy.
        EXPECT_EQ(line.protocolNumber, QStringLiteral("00001"));
        EXPECT_EQ(line.documentDate, QStringLiteral("20240310"));
    }

    const auto vat = vatRecords();
    ASSERT_EQ(vat.size(), c.vat.size());
    for (int i = 0; i < vat.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vat[i].vatCode, c.vat[i].code);
        EXPECT_DOUBLE_EQ(vat[i].taxable, c.vat[i].taxable);
        EXPECT_DOUBLE_EQ(vat[i].vat, c.vat[i].vat);
        EXPECT_EQ(vat[i].rateText, c.vat[i].rate);
        // The register number "1" joined to the padded protocol.
        EXPECT_EQ(vat[i].registerProtocolKey, QStringLiteral("100001"));
        EXPECT_EQ(vat[i].supplierCode, R);
        EXPECT_EQ(vat[i].documentDate, QStringLiteral("10/03/2024"));
    }
    // Only non-empty rows are counted: the empty third slot of the first case is not written.
    EXPECT_EQ(entryRows().size(), c.entryRows);

    // The supplier's terms split the total in two, the remainder on the first.
    const auto dues = supplierDues();
    ASSERT_EQ(dues.size(), 2);
    EXPECT_DOUBLE_EQ(dues[0].amount + dues[1].amount, c.total);
    // The document number is padded to six digits. The first due falls on 30/04/2024, which is
    // 10/03/2024 plus 30 days taken to the end of the month.
    EXPECT_EQ(dues[0].documentRef, QStringLiteral("000077"));
    EXPECT_EQ(dues[0].documentDate, QStringLiteral("20240310"));
    EXPECT_EQ(dues[0].dueDate, QStringLiteral("20240430"));

    // Every line reached the running totals: the journal balances and so do they.
    double debits = 0, credits = 0;
    for (const auto &line : lines) {
        debits += line.second.debit;
        credits += line.second.credit;
    }
    // Debits and credits are compared within half a cent, allowing for floating-point error in the
    // sums.
    EXPECT_NEAR(debits, credits, 0.005);
    // The supplier and the suppliers' account are each credited with the whole total.
    EXPECT_NEAR(totals(R).credit, c.total, 1e-9);
    EXPECT_NEAR(totals(QString(SuppliersAccount)).credit, c.total, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Invoices, InvoicePosting,
    ::testing::Values(
        InvoiceCase{"SeveralCodesAndOneAccountTwice",
                    {{"Merci c/acquisti", 100, "22", 22},
                     {"Servizi", 50, "10", 5},
                     {},
                     {"Merci c/acquisti", 10.25, "10", 1.03}},
                    188.28,
                    false,
                    {{R, 0, 188.28}, {G, 110.25, 0}, {S, 50, 0}, {Ded, 28.03, 0}},
                    {{"22", 100, 22, " 22"}, {"10", 60.25, 6.03, " 10"}},
                    3},
        InvoiceCase{"NonDeductibleOnItsAccount",
                    {{"Merci c/acquisti", 100, "22", 22}, {"Servizi", 50, "I2", 11}},
                    183,
                    false,
                    {{R, 0, 183}, {G, 100, 0}, {S, 50, 0}, {Ded, 22, 0}, {NonDed, 11, 0}},
                    {{"22", 100, 22, " 22"}, {"I2", 50, 11, " 22"}},
                    2},
        InvoiceCase{"NonDeductibleAsCostOnEachRow",
                    {{"Merci c/acquisti", 100, "22", 22},
                     {"Servizi", 50, "I2", 11},
                     {"Servizi", 10, "I1", 1}},
                    194,
                    true,
                    {{R, 0, 194},
                     {G, 100, 0},
                     {S, 60, 0},
                     {Ded, 22, 0},
                     {S, 11, 0, Ind},
                     {S, 1, 0, Ind}},
                    {{"22", 100, 22, " 22"}, {"I2", 50, 11, " 22"}, {"I1", 10, 1, " 10"}},
                    3},
        InvoiceCase{"ZeroTaxableCodeWithVatKeepsItsRecord",
                    {{"Merci c/acquisti", 100, "22", 22}, {"Servizi", -100, "22", -20}, {"Merci c/acquisti", 40, "10", 4}},
                    46,
                    false,
                    {{R, 0, 46}, {G, 140, 0}, {S, 0, 100}, {Ded, 6, 0}},
                    {{"22", 0, 2, " 22"}, {"10", 40, 4, " 10"}},
                    3},
        InvoiceCase{"HalfCentRoundingAndAgreeingTotal",
                    {{"Merci c/acquisti", 33.33, "22", 7.33}, {"Servizi", 0.05, "10", 0.01}},
                    40.72,
                    false,
                    {{R, 0, 40.72}, {G, 33.33, 0}, {S, 0.05, 0}, {Ded, 7.34, 0}},
                    {{"22", 33.33, 7.33, " 22"}, {"10", 0.05, 0.01, " 10"}},
                    2}));

// A line that sums rows holds the sum made in the currency type, to the last
// bit: as doubles 0,10 + 0,20 would be stored as 0,30000000000000004.
TEST_F(PurchaseTest, SummedLinesAndVatRecordsHoldExactSums)
{
    // The total 2.6 is the 2.3 taxable plus the 0.3 VAT.
    VatDocument doc = invoice({}, 2.6);
    doc.rows[0] = {"Merci c/acquisti", 1.1, "22", 0.1};
    doc.rows[1] = {"Merci c/acquisti", 1.2, "22", 0.2};
    ASSERT_TRUE(SavePurchaseInvoice(session, doc, true).registrationNumber);
    QMap<QString, double> debits;
    for (const auto &[key, line] : journalLines())
        debits[line.accountCode] += line.debit;
    // EXPECT_EQ rather than EXPECT_DOUBLE_EQ, so a single bit off fails: as doubles, 1.1 + 1.2
    // gives 2.3000000000000003.
    EXPECT_EQ(debits.value(G), 2.3);
    EXPECT_EQ(debits.value(Ded), 0.3);
    const auto vat = vatRecords();
    ASSERT_EQ(vat.size(), 1);
    EXPECT_EQ(vat[0].taxable, 2.3);
    EXPECT_EQ(vat[0].vat, 0.3);
}

// Names and codes typed in other letters are found, and what is stored is
// the chart's and the VAT table's own text: the register never holds a code
// the table lacks.
TEST_F(PurchaseTest, CodesAndNamesAreStoredAsTheTablesHoldThem)
{
    // Account, VAT code and supplier are typed in other letter case. Taxable 100 + 50 with VAT 22
    // + 11 totals 183.
    VatDocument doc = invoice({{"merci C/ACQUISTI", 100, "i2", 22}, {"Servizi", 50, "22", 11}},
                              183, QStringLiteral("rossi srl"));
    ASSERT_TRUE(SavePurchaseInvoice(session, doc, true).registrationNumber)
        << dialogs().boxes().value(0).text.toStdString();

    const auto vat = vatRecords();
    ASSERT_EQ(vat.size(), 2);
    // The first record is for I2, stored upper-case as the table holds it.
    EXPECT_EQ(vat[0].vatCode, QStringLiteral("I2"));
    EXPECT_EQ(vat[0].supplierCode, Supplier);
    const auto rows = entryRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].second.cell1, QStringLiteral("Merci c/acquisti"));
    EXPECT_EQ(rows[0].second.cell3, QStringLiteral("I2"));
    // The defaults remembered for the supplier hold the first row's account and VAT code, both as
    // stored.
    const std::optional<EntryDefaultsRecord> defaults =
        ReadEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, Supplier);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->vatCode, QStringLiteral("I2"));
    EXPECT_EQ(defaults->accountCode, Goods);
    EXPECT_EQ(supplierDues().first().supplierCode, Supplier);
}

TEST_F(PurchaseTest, ProtocolIsProposedFromTheCounterAndTheCounterOnlyRises)
{
    setCounter(QStringLiteral("prot1"), 41);
    // With the counter at 41 the proposal is 42, read from the counter prot1.
    const ProtocolProposal proposal = ProposeProtocol(session, QStringLiteral("1"));
    EXPECT_EQ(proposal.counterKey, QStringLiteral("prot1"));
    EXPECT_EQ(proposal.inUse, 42);

    VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122, "Rossi Srl", "50");
    // A protocol typed above the counter, 50, raises the counter to it. Passing false as the last
    // argument writes no due dates, as the last test of this file shows.
    ASSERT_TRUE(SavePurchaseInvoice(session, doc, false).registrationNumber);
    EXPECT_EQ(counterValue(QStringLiteral("prot1")), 50);

    // A lower protocol, free in the register, is used as typed and lowers nothing.
    doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122, "Rossi Srl", "7");
    // A different document number keeps the duplicate-invoice question from being asked.
    doc.header.documentNumber = QStringLiteral("78");
    ASSERT_TRUE(SavePurchaseInvoice(session, doc, false).registrationNumber);
    EXPECT_EQ(counterValue(QStringLiteral("prot1")), 50);
    // A protocol is taken per register: 7 is taken in register 1 only.
    EXPECT_TRUE(ProtocolTaken(session, QStringLiteral("1"), QStringLiteral("7")));
    EXPECT_FALSE(ProtocolTaken(session, QStringLiteral("2"), QStringLiteral("7")));
    // CheckProtocolFree returns a refusal when the protocol is taken, and none when it is free.
    ASSERT_TRUE(CheckProtocolFree(session, QStringLiteral("1"), QStringLiteral("50")));
    EXPECT_EQ(CheckProtocolFree(session, QStringLiteral("1"), QStringLiteral("50"))->text,
              QStringLiteral("Protocollo già registrato"));
}

TEST_F(PurchaseTest, ACounterRaisedElsewhereSinceTheProposalIsNotLowered)
{
    setCounter(QStringLiteral("prot1"), 41);
    const ProtocolProposal proposal = ProposeProtocol(session, QStringLiteral("1"));
    // Another workstation posts protocols up to 60 meanwhile.
    setCounter(QStringLiteral("prot1"), 60);
    VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122, "Rossi Srl",
                              QString::number(proposal.inUse));
    ASSERT_TRUE(SavePurchaseInvoice(session, doc, false).registrationNumber);
    // Saving 42 leaves the counter at 60, because the counter only rises.
    EXPECT_EQ(counterValue(QStringLiteral("prot1")), 60);
}

TEST_F(PurchaseTest, TakenProtocolOffersTheFirstFreeNumberAboveTheTypedOne)
{
    VatDocument first = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122, "Rossi Srl", "5");
    ASSERT_TRUE(SavePurchaseInvoice(session, first, false).registrationNumber);
    // Protocols 5 and 6 are now taken, the second with another document number.
    first.header.protocolNumber = QStringLiteral("6");
    first.header.documentNumber = QStringLiteral("78");
    ASSERT_TRUE(SavePurchaseInvoice(session, first, false).registrationNumber);
    const int linesBefore = journalLines().size();

    // No: nothing is written and the protocol field takes the focus.
    VatDocument doc = invoice({{"Servizi", 10, "22", 2.2}}, 12.2, "Rossi Srl", "5");
    doc.header.documentNumber = QStringLiteral("90");
    dialogs().scriptAnswer(Ui::Answer::No);
    SaveOutcome outcome = SavePurchaseInvoice(session, doc, false);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.refusal.focus.as<DocumentField>(), DocumentField::Protocol);
    EXPECT_EQ(journalLines().size(), linesBefore);
    ASSERT_EQ(dialogs().boxes().size(), 1);
    // The protocol question defaults to Yes.
    EXPECT_EQ(dialogs().boxes()[0].defaultAnswer, Ui::Answer::Yes);

    dialogs().scriptAnswer(Ui::Answer::Yes);
    outcome = SavePurchaseInvoice(session, doc, false);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    ASSERT_TRUE(outcome.registrationNumber);
    // The save writes the offered protocol back into doc: with 5 and 6 taken, the first free
    // number above 5 is 7.
    EXPECT_EQ(doc.header.protocolNumber, QStringLiteral("7"));
    EXPECT_EQ(journalLines().last().second.protocolNumber, QStringLiteral("00007"));
    EXPECT_EQ(vatRecords().last().registerProtocolKey, QStringLiteral("100007"));
}

// The numbers offered run up to the register's last one, 99999, and none past
// it: typed 99998 when taken, 99999 is offered; typed 99999 when taken, none is.
TEST_F(PurchaseTest, TakenProtocolOffersNumbersUpToTheLastOne)
{
    VatDocument first = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122, "Rossi Srl", "99998");
    ASSERT_TRUE(SavePurchaseInvoice(session, first, false).registrationNumber);

    struct Case {
        const char *typed;    // taken
        const char *offered;  // nullptr: none is left
    };
    // Order matters: the first case posts 99999, which makes it taken for the second.
    const Case cases[] = {{"99998", "99999"}, {"99999", nullptr}};
    int documentNumber = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const int linesBefore = journalLines().size();
        VatDocument doc = invoice({{"Servizi", 10, "22", 2.2}}, 12.2, "Rossi Srl", c.typed);
        // A new document number for each case keeps the duplicate-invoice question out of the way.
        doc.header.documentNumber = QString::number(++documentNumber);
        dialogs().scriptAnswer(Ui::Answer::Yes);
        const SaveOutcome outcome = SavePurchaseInvoice(session, doc, false);
        if (c.offered) {
            ASSERT_TRUE(outcome.registrationNumber);
            EXPECT_EQ(doc.header.protocolNumber, QString::fromLatin1(c.offered));
            EXPECT_EQ(vatRecords().last().registerProtocolKey,
                      QStringLiteral("1") + QString::fromLatin1(c.offered));
        } else {
            ASSERT_TRUE(outcome.refused());
            EXPECT_EQ(outcome.refusal.text,
                      "Non ci sono numeri di protocollo liberi dopo quello inserito.");
            EXPECT_EQ(outcome.refusal.focus.as<DocumentField>(), DocumentField::Protocol);
            EXPECT_EQ(journalLines().size(), linesBefore);
        }
    }
}

TEST_F(PurchaseTest, DuplicateInvoiceIsAskedEvenWhenAnotherKindStandsFirstOnItsKey)
{
    VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122, "Rossi Srl", "1");
    // A payment of the same document, written earlier, comes first on the key.
    writeRegistration(QStringLiteral("pf"), QDate(2024, 3, 12), {{Supplier, 10, 0, false}}, 0,
                      QStringLiteral("77"));
    {
        Isam::File journal;
        OpenJournalFile(session, journal);
        JournalLineRecord line;
        QString key;
        journal.beforeFirst(Isam::PrimaryKey);
        ReadRecord(journal, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), line, &key);
        // Its first journal line is given the invoice's open item key (supplier, 10/03/2024, 77),
        // so it stands first on that key, ahead of any invoice.
        line.openItemKey = OpenItemKey(Supplier, QDate(2024, 3, 10), QStringLiteral("77"));
        WriteRecord(journal, key, line, Isam::PutMode::Update);
        CloseJournalFile(session, journal);
    }
    ASSERT_TRUE(SavePurchaseInvoice(session, doc, false).registrationNumber);
    // The first invoice posts without a question; the pf line on the key does not count as an
    // invoice.
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    const int linesBefore = journalLines().size();
    doc.header.protocolNumber = QStringLiteral("2");
    // No answer is scripted, so the question takes its default, No.
    const SaveOutcome declined = SavePurchaseInvoice(session, doc, false);  // default No
    EXPECT_TRUE(declined.refused());
    if (declined.refused())
        ShowRefusal(declined.refusal);
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text,
              QStringLiteral("Una fattura con lo stesso numero e data risulta già registrata. "
                             "Procedere ugualmente con la registrazione ?"));
    EXPECT_EQ(dialogs().boxes()[0].defaultAnswer, Ui::Answer::No);
    EXPECT_EQ(journalLines().size(), linesBefore);

    dialogs().scriptAnswer(Ui::Answer::Yes);
    EXPECT_TRUE(SavePurchaseInvoice(session, doc, false).registrationNumber);
}

struct RefusalCase {
    const char *name;
    std::function<void(VatDocument &)> change;
    QString message;
    DocumentField focus;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class InvoiceRefusal : public PurchaseTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(InvoiceRefusal, WritesNothingAndSaysWhy)
{
    const RefusalCase &c = GetParam();
    VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
    // Each case changes one field of an otherwise good invoice.
    c.change(doc);
    const SaveOutcome outcome = SavePurchaseInvoice(session, doc, true);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.refusal.focus.as<DocumentField>(), c.focus);
    // Every refusal beeps; a case with an empty message expects the beep alone, with no box.
    EXPECT_GE(dialogs().beeps(), 1);
    if (c.message.isEmpty())
        EXPECT_TRUE(dialogs().boxes().isEmpty());
    else
        EXPECT_EQ(dialogs().boxes().value(0).text, c.message);
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
    EXPECT_TRUE(supplierDues().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvoiceRefusal,
    ::testing::Values(
        RefusalCase{"NoSupplier", [](VatDocument &d) { d.header.party.clear(); },
                    "NON E' STATO INSERITO IL FORNITORE", DocumentField::Party},
        RefusalCase{"CustomerAsSupplier",
                    [](VatDocument &d) { d.header.party = QStringLiteral("Neri cliente"); }, "",
                    DocumentField::Party},
        RefusalCase{"NoProtocol", [](VatDocument &d) { d.header.protocolNumber.clear(); },
                    "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO", DocumentField::Protocol},
        RefusalCase{"NoTotal", [](VatDocument &d) { d.header.total = 0; },
                    "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", DocumentField::Total},
        RefusalCase{"Imbalance", [](VatDocument &d) { d.header.total = 122.01; }, "0,01",
                    DocumentField::None},
        RefusalCase{"DocumentAfterRegistration",
                    [](VatDocument &d) { d.header.documentDate = QStringLiteral("16/03/2024"); },
                    "La data di registrazione è precedente alla data del documento",
                    DocumentField::None},
        RefusalCase{"DateOutsideTheYear",
                    [](VatDocument &d) { d.header.registrationDate = QStringLiteral("15/03/2023"); },
                    "La data inserita non è valida", DocumentField::RegistrationDate},
        // A counter-account that no longer exists is refused before any lock,
        // rather than posted under a stale code.
        RefusalCase{"AccountGoneSinceTyped",
                    [](VatDocument &d) { d.rows[0].account = QStringLiteral("Merci sparite"); },
                    "La contropartita \"Merci sparite\" della riga 1 non risulta registrata: la "
                    "registrazione non è stata effettuata.",
                    DocumentField::Account},
        RefusalCase{"CustomerAsCounterAccount",
                    [](VatDocument &d) { d.rows[0].account = QStringLiteral("Neri cliente"); },
                    "La contropartita \"Neri cliente\" della riga 1 non risulta registrata: la "
                    "registrazione non è stata effettuata.",
                    DocumentField::Account}));

TEST_F(PurchaseTest, AgentIsAcceptedAndDefaultsAndDescriptionAreRemembered)
{
    VatDocument doc = invoice({{"Servizi", 100, "10", 10}}, 110, "Verdi agente");
    doc.header.description = QStringLiteral("Provvigioni marzo");
    ASSERT_TRUE(SavePurchaseInvoice(session, doc, true).registrationNumber);
    // No terms on the agent's card: no due dates.
    EXPECT_TRUE(supplierDues().isEmpty());
    const std::optional<EntryDefaultsRecord> defaults =
        ReadEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, AgentCode);
    ASSERT_TRUE(defaults);
    // The defaults are stored under the agent's code, taken from the single row.
    EXPECT_EQ(defaults->accountCode, Services);
    EXPECT_EQ(defaults->vatCode, QStringLiteral("10"));
    // The description typed for the invoice is remembered and completed from the prefix "Pro".
    EXPECT_EQ(DescriptionCompletion(session, QStringLiteral("Pro")),
              QStringLiteral("Provvigioni marzo"));
}

TEST_F(PurchaseTest, NoPaymentTermsSelectedWritesNoDueDates)
{
    VatDocument doc = invoice({{"Servizi", 100, "10", 10}}, 110);
    // Passing false writes no due dates even for a supplier with terms. If the save is refused,
    // the beep count and the first box are printed.
    ASSERT_TRUE(SavePurchaseInvoice(session, doc, false).registrationNumber)
        << dialogs().beeps() << " " << dialogs().boxes().value(0).text.toStdString();
    EXPECT_TRUE(supplierDues().isEmpty());
}

} // namespace
