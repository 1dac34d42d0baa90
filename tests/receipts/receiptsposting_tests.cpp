/*
 * Drives SaveDailyReceipts with documents from the fixture and checks every file it writes:
 * journal lines, receipts VAT records, entry rows, account totals, counters and the remembered
 * defaults. Most tests save one new document, read the files back in key order and compare by
 * position. A parameterized suite breaks one field of a valid document per case. It checks that
 * the save is refused, with the expected message and focus, and that nothing is written. The last
 * tests seed counters or journal keys first to check how numbers are chosen.
 */
#include "receiptsfixture.h"

#include "core/memories.h"
#include "core/records/counterrecord.h"
#include "receipts/dailyreceipts.h"

using namespace Documents;
using namespace Receipts;

namespace {

TEST_F(ReceiptsTest, ReceiptsPostOneLinePerCounterAccountTheirVatAndOneVatRecordPerCode)
{
    // Two rows of "Vendite negozio" under one code, one of "Vendite bar" under another.
    VatDocument doc = receipts({{"Vendite negozio", 100, "22", 22},
                                {"Vendite negozio", 50, "22", 11},
                                {},
                                {"Vendite bar", 30, "10", 3}},
                               216);
    // The counters are read before saving, so the test checks increments, not absolute values. Two
    // VAT codes must raise ic by 2, and three non-blank rows must raise dati by 3.
    const qint32 ic = counterValue(QStringLiteral("ic"));
    const qint32 rows = counterValue(QStringLiteral("dati"));
    const SaveOutcome outcome = SaveDailyReceipts(session, doc, SaveUse::NewReceipts);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    ASSERT_TRUE(outcome.registrationNumber);
    const QString number = QString::number(*outcome.registrationNumber);

    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 4);
    struct Expected {
        QString account;
        double debit;
        double credit;
    };
    // Cash takes the whole total, 216, in debit. The shop line sums its two rows, 100+50=150. The
    // VAT line sums 22+11+3=36. The lines balance: 216 = 150+30+36.
    const QList<Expected> expected{{Cash, 216, 0}, {Shop, 0, 150}, {Bar, 0, 30},
                                   {QString(ReceiptsVatAccount), 0, 36}};
    for (int i = 0; i < 4; ++i) {
        const JournalLineRecord &line = lines[i].second;
        EXPECT_EQ(line.accountCode, expected[i].account) << i;
        EXPECT_DOUBLE_EQ(line.debit, expected[i].debit) << i;
        EXPECT_DOUBLE_EQ(line.credit, expected[i].credit) << i;
        EXPECT_EQ(line.registrationNumber, number);
        EXPECT_EQ(line.entryKind, QStringLiteral("co"));
        // Dates are stored as yyyyMMdd; the fixture sets no document date, yet each line carries
        // 20240315 as its document date.
        EXPECT_EQ(line.registrationDate, QStringLiteral("20240315"));
        // The document number "15" is stored zero-padded to six digits on journal lines, but to
        // five in the VAT records below.
        EXPECT_EQ(line.documentNumber, QStringLiteral("000015"));
        EXPECT_EQ(line.documentDate, QStringLiteral("20240315"));
        EXPECT_EQ(line.registerNumber, QStringLiteral("1"));
        EXPECT_EQ(line.description, QStringLiteral("Corrispettivo"));
    }
    EXPECT_EQ(lines[0].first, JournalLineKey(*outcome.registrationNumber));

    const QList<ReceiptsVatRecord> vat = vatRecords();
    ASSERT_EQ(vat.size(), 2);
    // The two rows under code 22 merge into one record: taxable 100+50=150, VAT 22+11=33.
    EXPECT_EQ(vat[0].vatCode, QStringLiteral("22"));
    EXPECT_DOUBLE_EQ(vat[0].taxable, 150);
    EXPECT_DOUBLE_EQ(vat[0].vat, 33);
    // The rate text carries a leading space before the rate.
    EXPECT_EQ(vat[0].rateText, QStringLiteral(" 22"));
    EXPECT_EQ(vat[1].vatCode, QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(vat[1].taxable, 30);
    EXPECT_DOUBLE_EQ(vat[1].vat, 3);
    EXPECT_EQ(vat[1].rateText, QStringLiteral(" 10"));
    for (const ReceiptsVatRecord &record : vat) {
        EXPECT_EQ(record.month, QStringLiteral("03"));
        EXPECT_EQ(record.documentNumber, QStringLiteral("00015"));
        EXPECT_EQ(record.documentDate, QStringLiteral("20240315"));
        EXPECT_EQ(record.registerNumber, QStringLiteral("1"));
        // The key is the register number "1" followed by the five-digit document number "00015".
        EXPECT_EQ(record.registerDocumentKey, QStringLiteral("100015"));
    }
    EXPECT_EQ(counterValue(QStringLiteral("ic")), ic + 2);

    // One entry row per row with an account, blank rows left out.
    const auto stored = entryRows();
    // Four rows were given and the {} one is blank, so three are stored; the bar row is third.
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[2].second.cell1, QStringLiteral("Vendite bar"));
    EXPECT_EQ(stored[2].second.registrationNumber, number);
    EXPECT_EQ(counterValue(QStringLiteral("dati")), rows + 3);

    // The running totals follow the lines, the register's counter the number.
    EXPECT_EQ(totals(Cash), (Totals{216, 0, 216}));
    EXPECT_EQ(totals(QString(ReceiptsVatAccount)).credit, 36);
    // The counter of register 1, co1, ends at the document number 15, not at a count of saved
    // receipts.
    EXPECT_EQ(counterValue(QStringLiteral("co1")), 15);

    // The defaults and the description are remembered.
    const std::optional<ReceiptsDefaults> defaults = LoadReceiptsDefaults(session);
    ASSERT_TRUE(defaults);
    // The defaults come from the header party and the first row's account and VAT code.
    EXPECT_EQ(defaults->account, QStringLiteral("Cassa"));
    EXPECT_EQ(defaults->counterAccount, QStringLiteral("Vendite negozio"));
    EXPECT_EQ(defaults->vatCode, QStringLiteral("22"));
}

// Names and codes typed in other letters are stored as the chart and the VAT
// table hold them.
TEST_F(ReceiptsTest, CodesAndNamesAreStoredAsTheTablesHoldThem)
{
    VatDocument doc = receipts({{"vendite NEGOZIO", 100, "es", 0}}, 100);
    doc.header.party = QStringLiteral("CASSA");
    // If the save fails, the first message box is printed to show why.
    ASSERT_TRUE(SaveDailyReceipts(session, doc, SaveUse::NewReceipts).registrationNumber)
        << dialogs().boxes().value(0).text.toStdString();
    const auto vat = vatRecords();
    ASSERT_EQ(vat.size(), 1);
    EXPECT_EQ(vat[0].vatCode, QStringLiteral("ES"));
    const auto rows = entryRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].second.cell1, QStringLiteral("Vendite negozio"));
    EXPECT_EQ(rows[0].second.cell3, QStringLiteral("ES"));
}

TEST_F(ReceiptsTest, ExemptRowsWriteTheirVatRecordButNoVatLine)
{
    // An exempt row gives only the cash line and the counter-account line, 2 in all, yet its VAT
    // record is still written with VAT 0 and rate text " 0".
    VatDocument doc = receipts({{"Vendite negozio", 80, "ES", 0}}, 80);
    ASSERT_TRUE(SaveDailyReceipts(session, doc, SaveUse::NewReceipts).registrationNumber);
    EXPECT_EQ(journalLines().size(), 2);
    const QList<ReceiptsVatRecord> vat = vatRecords();
    ASSERT_EQ(vat.size(), 1);
    EXPECT_DOUBLE_EQ(vat[0].vat, 0);
    EXPECT_EQ(vat[0].rateText, QStringLiteral(" 0"));
}

// A counter-account whose rows cancel out still gets its line, with 0: the
// day's lines name every counter-account typed.
TEST_F(ReceiptsTest, ACounterAccountWhoseRowsCancelGetsALineWithZero)
{
    // The total is 100+22+30+3-100-22=33. The shop rows net to 0 but still get a line. The VAT
    // nets to 22+3-22=3.
    VatDocument doc = receipts({{"Vendite negozio", 100, "22", 22},
                                {"Vendite bar", 30, "10", 3},
                                {"Vendite negozio", -100, "22", -22}},
                               33);
    ASSERT_TRUE(SaveDailyReceipts(session, doc, SaveUse::NewReceipts).registrationNumber);
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 4);
    const struct {
        QString account;
        double debit;
        double credit;
    } expected[] = {{Cash, 33, 0}, {Shop, 0, 0}, {Bar, 0, 30}, {QString(ReceiptsVatAccount), 0, 3}};
    for (int i = 0; i < 4; ++i) {
        const JournalLineRecord &line = lines[i].second;
        EXPECT_EQ(line.accountCode, expected[i].account) << i;
        EXPECT_DOUBLE_EQ(line.debit, expected[i].debit) << i;
        EXPECT_DOUBLE_EQ(line.credit, expected[i].credit) << i;
    }
}

// Each refusal names its field, and nothing at all is written.
struct RefusalCase {
    // The name becomes the test's name through the suite's name generator.
    const char *name;
    // Applied to a document that would otherwise be saved, so only this change can cause the
    // refusal.
    std::function<void(VatDocument &)> change;
    // The start of the last message box; empty means no message is checked, as for NoRegister.
    QString text;
    DocumentField focus;
};

class ReceiptsRefusalTest : public ReceiptsTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ReceiptsRefusalTest, RefusesAndWritesNothing)
{
    const RefusalCase &c = GetParam();
    VatDocument doc = receipts({{"Vendite negozio", 100, "22", 22}}, 122);
    c.change(doc);
    // The totals are read after the change but before the save, so an equal list afterwards shows
    // that no posting reached any of these accounts.
    const QList<Totals> before = receiptsTotals();
    const SaveOutcome outcome = SaveDailyReceipts(session, doc, SaveUse::NewReceipts);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.refusal.focus.as<DocumentField>(), c.focus);
    if (!c.text.isEmpty()) {
        ASSERT_FALSE(dialogs().boxes().isEmpty());
        EXPECT_TRUE(dialogs().boxes().last().text.startsWith(c.text))
            << dialogs().boxes().last().text.toStdString();
    }
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
    EXPECT_TRUE(entryRows().isEmpty());
    EXPECT_EQ(receiptsTotals(), before);
    // The counter of register 1 stays at 0, so no number was consumed by the refused save.
    EXPECT_EQ(counterValue(QStringLiteral("co1")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptsRefusalTest,
    ::testing::Values(
        RefusalCase{"NoNumber", [](VatDocument &d) { d.header.documentNumber = "0"; },
                    "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO",
                    DocumentField::DocumentNumber},
        RefusalCase{"NoAccount", [](VatDocument &d) { d.header.party.clear(); },
                    "NON E' STATO INSERITO IL CONTO", DocumentField::Party},
        RefusalCase{"NoTotal", [](VatDocument &d) { d.header.total = 0; },
                    "NON E' STATO INSERITO L'IMPORTO ", DocumentField::Total},
        RefusalCase{"Imbalance", [](VatDocument &d) { d.header.total = 122.006; }, "0,01",
                    DocumentField::None},
        RefusalCase{"DocumentAfterRegistration",
                    [](VatDocument &d) { d.header.documentDate = "16/03/2024"; },
                    "La data di registrazione è precedente", DocumentField::None},
        RefusalCase{"TaxableWithoutCode", [](VatDocument &d) { d.rows[0].vatCode.clear(); },
                    "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA",
                    DocumentField::VatCode},
        // A name that is no sub-account is refused before any lock, with
        // its message, instead of being posted under a stale code.
        RefusalCase{"AccountNotSubaccount",
                    [](VatDocument &d) { d.header.party = "Neri cliente"; },
                    "Il sottoconto \"Neri cliente\" non risulta registrato",
                    DocumentField::Party},
        RefusalCase{"CounterAccountGone",
                    [](VatDocument &d) { d.rows[0].account = "Vendite sparite"; },
                    "La contropartita \"Vendite sparite\" della riga 1",
                    DocumentField::Account},
        RefusalCase{"VatCodeGone", [](VatDocument &d) { d.rows[0].vatCode = "Q9"; },
                    "Il codice iva \"Q9\" della riga 1", DocumentField::VatCode},
        RefusalCase{"NoRegister", [](VatDocument &d) { d.header.registerNumber.clear(); }, "",
                    DocumentField::Register}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ReceiptsTest, ADateTheJournalBookPrintedIsRefused)
{
    // The journal book counter is set to 15/03/2024, the document's own registration date. The
    // save is refused with focus on that date, while 16/03/2024 is accepted.
    ASSERT_EQ(WriteRecord(session.counterFile, QString(CounterName::JournalBook),
                          CounterRecord{0, QStringLiteral("20240315")}, Isam::PutMode::Write),
              Isam::StatusOk);
    VatDocument doc = receipts({{"Vendite negozio", 100, "22", 22}}, 122);
    const SaveOutcome outcome = SaveDailyReceipts(session, doc, SaveUse::NewReceipts);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.refusal.focus.as<DocumentField>(), DocumentField::RegistrationDate);
    EXPECT_TRUE(journalLines().isEmpty());
    doc.header.registrationDate = QStringLiteral("16/03/2024");
    EXPECT_TRUE(SaveDailyReceipts(session, doc, SaveUse::NewReceipts).registrationNumber);
}

TEST_F(ReceiptsTest, ANumberTakenInTheRegisterIsRefusedButFreeInAnother)
{
    // Number 7 taken in register 1 is refused there with "Documento già registrato". The same
    // document saved in register 2 is accepted and raises co2 to 7.
    VatDocument first = receipts({{"Vendite negozio", 100, "22", 22}}, 122, "7");
    ASSERT_TRUE(SaveDailyReceipts(session, first, SaveUse::NewReceipts).registrationNumber);
    VatDocument again = receipts({{"Vendite negozio", 10, "22", 2.2}}, 12.2, "7");
    const SaveOutcome refused = SaveDailyReceipts(session, again, SaveUse::NewReceipts);
    if (refused.refused())
        ShowRefusal(refused.refusal);
    EXPECT_TRUE(refused.refused());
    EXPECT_EQ(dialogs().boxes().last().text, QStringLiteral("Documento già registrato"));
    again.header.registerNumber = QStringLiteral("2");
    EXPECT_TRUE(SaveDailyReceipts(session, again, SaveUse::NewReceipts).registrationNumber);
    EXPECT_EQ(counterValue(QStringLiteral("co2")), 7);
}

// The register's counter is read again under its lock: a number below it,
// even one the number field proposed from an older value, never lowers it.
TEST_F(ReceiptsTest, TheReceiptsCounterOnlyRises)
{
    // The counter is set to 50, so saving number 12 leaves it at 50, and saving 60 raises it to
    // 60. The proposal for register 1 is then 61, one past the counter.
    setCounter(QStringLiteral("co1"), 50);
    VatDocument low = receipts({{"Vendite negozio", 100, "22", 22}}, 122, "12");
    ASSERT_TRUE(SaveDailyReceipts(session, low, SaveUse::NewReceipts).registrationNumber);
    EXPECT_EQ(counterValue(QStringLiteral("co1")), 50);
    VatDocument high = receipts({{"Vendite negozio", 100, "22", 22}}, 122, "60");
    ASSERT_TRUE(SaveDailyReceipts(session, high, SaveUse::NewReceipts).registrationNumber);
    EXPECT_EQ(counterValue(QStringLiteral("co1")), 60);
    EXPECT_EQ(ProposeReceiptsNumber(session, QStringLiteral("1")).inUse, 61);
}

// The journal key the counter names is taken (a line written past the
// counter): the first line goes to the next free key, and that key is the
// registration number every line and entry row carries.
TEST_F(ReceiptsTest, TheRegistrationNumberIsTheKeyTheFirstLineGot)
{
    // next is the key the journal counter mc would give the first line; a stray line is inserted
    // there beforehand with registration number "999".
    const qint32 next = counterValue(QStringLiteral("mc")) + 1;
    Isam::File journal;
    ASSERT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
    JournalLineRecord stray = JournalLineRecord::fields().blank();
    stray.registrationNumber = QStringLiteral("999");
    ASSERT_EQ(WriteRecord(journal, JournalLineKey(next), stray, Isam::PutMode::Insert),
              Isam::StatusOk);
    CloseJournalFile(session, journal);

    VatDocument doc = receipts({{"Vendite negozio", 100, "22", 22}}, 122);
    const SaveOutcome outcome = SaveDailyReceipts(session, doc, SaveUse::NewReceipts);
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    ASSERT_TRUE(outcome.registrationNumber);
    // The save skips the taken key and gets next + 1. Of the 4 lines read, the stray is the first,
    // then cash, shop and VAT follow, so the check starts at index 1.
    EXPECT_EQ(*outcome.registrationNumber, next + 1);
    const QString number = QString::number(next + 1);
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].first, JournalLineKey(next + 1));
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].second.registrationNumber, number);
    EXPECT_EQ(entryRows().first().second.registrationNumber, number);
}

} // namespace
