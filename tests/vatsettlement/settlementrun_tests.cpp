/*
 * Drives the settlement through the company's data files inside a test program folder. SetUp
 * writes the shared data set into the purchase, sales, receipts and deferred-VAT registers and the
 * carried balances. Tests then call ComputeSettlement, RunSettlement or RunAnnualSettlement and
 * check the totals, the pages held by the print engine, the boxes recorded by the folder's
 * dialogs, and the balances stored in the "si" record. Fixture helpers rewrite registers, reset
 * balances and mark the engine's document so that a run printing nothing can be detected. The
 * later tests cover failures to open, read and store, sums beyond the currency type, both option
 * windows and the purchase lines' column layout.
 */
#include "settlementdata.h"

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/memories.h"
#include "core/session.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "support/expectedpages.h"
#include "support/printedfigures.h"
#include "support/printfilefault.h"
#include "support/programfolder.h"
#include "tables/tablewidgets.h"
#include "vatsettlement/LIQIVA.h"
#include "vatsettlement/LIQIVA1.h"
#include "vatsettlement/settlementrun.h"
#include "vatsettlement/vatrecordreading.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

using namespace VatSettlement;
using namespace SettlementData;

namespace {

// Company "AB" in 2024 with the data set of settlementdata.h in its files,
// the carried balances 150 (previous year), 40, -10, 0, 25,50 and a minimum
// payment of 25,82.
class SettlementRunTest : public ::testing::Test {
protected:
    // Opens the 2024 data folder, the company files and the VAT code file before anything is read,
    // then writes the whole data set through the same file layer the settlement reads from.
    void SetUp() override
    {
        ASSERT_TRUE(folder.setUpData(QStringLiteral("2024")));
        folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2024"));
        ASSERT_TRUE(folder.openCompanyFiles());
        // Every computation in these tests reads its code table from this file.
        ASSERT_EQ(session.vatCodeFile.open(folder.filePath("civa")), Isam::StatusOk);
        session.company.name = QStringLiteral("Rossi S.r.l.");
        session.company.address = QStringLiteral("Via Roma 1");
        session.company.city = QStringLiteral("37100 Verona");
        session.company.vatNumber = QStringLiteral("01234567897");
        // The minimum that stored balances are judged against: a debt below it is carried, one
        // from it upward is paid.
        session.parameters.minimumVatPayable = 25.82;
        // Prints go to the PDF printer, so a direct print is saved as a file whose name comes from
        // the save dialog.
        Print::engine().setCurrentPrinter(Print::pdfPrinterName());

        fill("ia", Purchases());
        fill("iv", Sales());
        fill("ic", Receipts());
        // The deferred VAT records go through OpenDeferredVatFile and are inserted under keys 1 to
        // 4 in the data set's order.
        Isam::File deferred;
        ASSERT_EQ(OpenDeferredVatFile(session, deferred), Isam::StatusOk);
        int n = 0;
        for (const DeferredVatRecord &r : DeferredInvoices())
            ASSERT_EQ(WriteRecord(deferred, VatRecordKey(++n), r, Isam::PutMode::Insert), Isam::StatusOk);
        deferred.close();

        // Element 3 is left at the record's default, the zero that April's runs start from.
        VatBalancesRecord b;
        b.previousYearCredit = 150;
        b.periodBalance1 = 40;
        b.periodBalance2 = -10;
        b.periodBalance4 = 25.50;
        writeBalances(b);
    }

    // Writes the records under keys 1 to n with PutMode::Write in one transaction, asserting each
    // step. It removes nothing, so tests that need a register holding only their own records call
    // emptyRegisters first.
    template <class R>
    void fill(const char *code, const QList<R> &records)
    {
        Isam::File file;
        ASSERT_EQ(file.open(DataFileName(session, QString::fromLatin1(code))), Isam::StatusOk);
        // One commit for the whole register.
        Isam::Transaction writing;
        ASSERT_EQ(writing.enlist(file), Isam::StatusOk);
        int n = 0;
        for (const R &r : records)
            ASSERT_EQ(WriteRecord(file, VatRecordKey(++n), r, Isam::PutMode::Write), Isam::StatusOk);
        ASSERT_EQ(writing.commit(), Isam::StatusOk);
    }

    // Every record of the data set removed from the registers and the
    // deferred-VAT memory.
    void emptyRegisters()
    {
        // Removes keys 1 to 20 from each register, since no test writes more than 20 records to
        // one register. The removal's status is not checked because most of these keys are absent.
        for (const char *code : {"ia", "iv", "ic", "is"}) {
            Isam::File file;
            ASSERT_EQ(file.open(DataFileName(session, QString::fromLatin1(code))), Isam::StatusOk);
            for (int n = 1; n <= 20; ++n)
                file.remove(VatRecordKey(n));
        }
    }

    // The balances live in one record of the "si" file under VatBalancesKey, so every element is
    // written at once.
    void writeBalances(const VatBalancesRecord &b)
    {
        Isam::File file;
        ASSERT_EQ(file.open(DataFileName(session, "si")), Isam::StatusOk);
        ASSERT_EQ(WriteRecord(file, QString(VatBalancesKey), b, Isam::PutMode::Write), Isam::StatusOk);
    }

    // No balance stored, no box shown and no print file yet: where each
    // definitive run of a table starts; the print file's path.
    QString freshPrintRun()
    {
        // An empty record, which the tests read as 0 for every element. February then starts from
        // 0 and its balance is its own 50 of purchase VAT.
        writeBalances(VatBalancesRecord{});
        folder.dialogs->clear();
        const QString path = folder.filePath("liquidazione.pdf");
        // Removed so that PrintFilesLeft sees only the file this run writes.
        QFile::remove(path);
        return path;
    }

    // Reads the balances record back. A failed read is reported through EXPECT_EQ and the default
    // record is returned.
    VatBalancesRecord balances()
    {
        Isam::File file;
        file.open(DataFileName(session, "si"));
        VatBalancesRecord b;
        EXPECT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             QString(VatBalancesKey), b),
                  Isam::StatusOk);
        return b;
    }

    // Previewed by default, so no save dialog is needed unless a test turns preview off.
    static SettlementOptions monthly(int month)
    {
        SettlementOptions o;
        o.kind = PeriodKind::Monthly;
        o.month = month;
        o.preview = true;  // the scripted dialogs close the preview unprinted
        return o;
    }
    // Built on monthly(1), so the month stays 1, which a quarterly run ignores, as the window test
    // shows.
    static SettlementOptions quarterly(int quarter)
    {
        SettlementOptions o = monthly(1);
        o.kind = PeriodKind::Quarterly;
        o.quarter = quarter;
        return o;
    }

    // The pages of the print engine's current document, which stays the last one printed until
    // another begins.
    static QList<QStringList> printed() { return Print::engine().document().pages(); }
    // A document of the test's own in the print engine, whatever ran before
    // in this program: a run that prints nothing leaves it there.
    static QList<QStringList> markPrinted()
    {
        // Prints a one-line document of the test's own. If a later run prints nothing, printed()
        // still equals the pages returned here.
        Print::PrintEngine &engine = Print::engine();
        engine.beginDocument(Print::Settings{}, true);
        engine.printLine(QStringLiteral("Nessuna liquidazione stampata"));
        engine.closeDocument();
        engine.windowClosed();  // as no preview window is open
        return printed();
    }

    TestProgramFolder folder;
    // Bound to the folder's session; it is declared after folder so the folder is built before the
    // reference is taken.
    Session &session = folder.session;
};

// Compares each of the SlotCount slots' taxable and VAT as doubles; a failure names the register
// and the slot index.
void ExpectSameTotals(const CodeTotals &run, const CodeTotals &whole, const char *what)
{
    for (int n = 0; n < SlotCount; ++n) {
        EXPECT_EQ(run[size_t(n)].taxable.value().toDouble(), whole[size_t(n)].taxable.value().toDouble()) << what << n;
        EXPECT_EQ(run[size_t(n)].vat.value().toDouble(), whole[size_t(n)].vat.value().toDouble()) << what << n;
    }
}

// The run reads only the months a period needs, and sums purchases and
// receipts in the files' own order: its totals must be those of the whole
// registers. An invoice whose rows straddle two months, with VAT due later,
// counts once, as the register's order tells, whichever month is settled.
TEST_F(SettlementRunTest, TotalsOfEveryPeriodAreThoseOfTheWholeRegisters)
{
    // Invoice 00006 of 31 March has its 22 row in March and its 10 row in April: 700/154 + 300/30,
    // which matches the open deferred record of 1.000/184 added below.
    QList<SalesVatRecord> sales = Sales();
    sales << Sale("03", "1", "00006", "31/03/2024", "22", 700, 154)
          << Sale("04", "1", "00006", "31/03/2024", "10", 300, 30);
    fill("iv", sales);
    QList<DeferredVatRecord> deferred = DeferredInvoices();
    deferred << Deferred("10000620240331", "", 1000, 184);
    fill("is", deferred);

    using namespace VatRegisterReading;
    // The reference totals come from every record of each register read in key order, not only the
    // months a period needs.
    const VatCodeTable table = ReadVatCodeTable(session, VatCodePositions{});
    const QList<PurchaseVatRecord> purchases = ReadPurchases(session, {}, Order::Key).records;
    const QList<SalesVatRecord> allSales = ReadSales(session, {}, Order::Key).records;
    const QList<DeferredVatRecord> allDeferred = ReadDeferredVat(session).records;
    const QList<ReceiptsVatRecord> receipts = ReadReceipts(session, {}, Order::Key).records;
    // Guards against the reference itself missing a sale.
    ASSERT_EQ(allSales.size(), sales.size());

    QList<SettlementOptions> periods;
    for (int month = 1; month <= 12; ++month)
        periods << monthly(month);
    for (int quarter = 1; quarter <= 4; ++quarter)
        periods << quarterly(quarter);
    // Twelve months and four quarters; the trace shows the month, or 100 plus the quarter.
    for (const SettlementOptions &options : periods) {
        SCOPED_TRACE(options.kind == PeriodKind::Monthly ? options.month : 100 + options.quarter);
        const Computation computation = ComputeSettlement(session, options);
        ASSERT_TRUE(computation.settlement);
        const Settlement &s = *computation.settlement;
        // Each run total must equal the pure total over the whole registers for the same period.
        ExpectSameTotals(s.purchases, TotalPurchases(s.period, table, purchases), "purchases ");
        const SalesTotals whole = TotalSales(s.period, table, allSales, allDeferred);
        ExpectSameTotals(s.sales.codes, whole.codes, "sales ");
        EXPECT_EQ(s.sales.deferred.dueLaterTaxable.value().toDouble(), whole.deferred.dueLaterTaxable.value().toDouble());
        EXPECT_EQ(s.sales.deferred.dueLaterVat.value().toDouble(), whole.deferred.dueLaterVat.value().toDouble());
        EXPECT_EQ(s.sales.deferred.dueNowVat.value().toDouble(), whole.deferred.dueNowVat.value().toDouble());
        ExpectSameTotals(s.receipts, TotalReceipts(s.period, table, receipts), "receipts ");
    }
    // The straddling invoice is due later in the first quarter only: its
    // April row follows its own March row.
    SettlementOptions second = quarterly(2);
    const Computation q2 = ComputeSettlement(session, second);
    ASSERT_TRUE(q2.settlement);
    // Only the two open May invoices, 176 + 100: invoice 00006 is not counted as due later a
    // second time through its April row.
    EXPECT_EQ(q2.settlement->sales.deferred.dueLaterVat.value().toDouble(), 176 + 100);
}

// Whole pages, checked by hand against settlementdata.h and the figures of
// the computation tests.
TEST_F(SettlementRunTest, PrintsEachKindOfSettlementAsWholePages)
{
    // February with a free note; its page shows the credit of 40 + 50 = 90.
    SettlementOptions feb = monthly(2);
    feb.note1 = QStringLiteral("Versamento non dovuto");
    ASSERT_TRUE(RunSettlement(session, feb).ran);
    EXPECT_PAGES(printed(), "vatsettlement", "month-february");

    // The first quarter is a debt of 451,42 above the minimum, so 1% interest is printed. The
    // layout options add two blank lines and drop the company heading.
    SettlementOptions q1 = quarterly(1);
    q1.interest = true;
    q1.interestRate = 1;
    q1.emptyLinesBefore = 2;
    q1.companyHeading = false;
    ASSERT_TRUE(RunSettlement(session, q1).ran);
    EXPECT_PAGES(printed(), "vatsettlement", "quarter1-interest");

    // April ventilates takings of 1.000, the case of the computation tests, whose receipts VAT is
    // 137,93.
    SettlementOptions apr = monthly(4);
    apr.ventilate = true;
    apr.takings = 1000;
    ASSERT_TRUE(RunSettlement(session, apr).ran);
    EXPECT_PAGES(printed(), "vatsettlement", "month-april-ventilation");

    AnnualOptions year;
    year.preview = true;
    ASSERT_TRUE(RunAnnualSettlement(session, year).ran);
    EXPECT_PAGES(printed(), "vatsettlement", "year");
    // The purchase of code "es" is not in the code file as typed: its look-up
    // for the ventilation is reported, once.
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    // The box names the VAT code file. Boxes are not cleared between the four runs, so a single
    // box over all of them means the look-up was reported once.
    EXPECT_TRUE(folder.dialogs->boxes()[0].text.contains("codici iva"));
    EXPECT_TRUE(folder.dialogs->boxes()[0].text.contains("995"));
}

// A definitive February run stores only element 2. A rerun after a register change overwrites that
// element, and a January debt to be paid stores 0 in element 1.
TEST_F(SettlementRunTest, DefinitiveRunStoresOnlyItsOwnPeriodAndARerunReplacesIt)
{
    // 40 carried + 50 purchase VAT = 90; the other elements stay as SetUp wrote them.
    SettlementOptions feb = monthly(2);
    feb.definitive = true;
    RunOutcome outcome = RunSettlement(session, feb);
    ASSERT_TRUE(outcome.stored);
    VatBalancesRecord b = balances();
    EXPECT_DOUBLE_EQ(b.periodBalance2, 90);        // 40 + 50
    EXPECT_DOUBLE_EQ(b.periodBalance1, 40);
    EXPECT_DOUBLE_EQ(b.periodBalance4, 25.50);
    EXPECT_DOUBLE_EQ(b.previousYearCredit, 150);

    // A later sale of February: the re-run replaces the same element.
    fill("iv", QList<SalesVatRecord>{Sale("01", "1", "00001", "10/01/2024", "22", 3000, 660),
                                     Sale("02", "1", "00008", "28/02/2024", "22", 100, 22)});
    // Keys 1 and 2 of the sales now hold the January sale and a new February sale with VAT 22. So
    // February becomes 40 + 50 - 22 = 68, replacing 90 in the same element.
    ASSERT_TRUE(RunSettlement(session, feb).stored);
    EXPECT_DOUBLE_EQ(balances().periodBalance2, 68);  // 40 + 50 - 22

    // January is a debt to pay (-501,42): its element holds 0 afterwards, not
    // the stale 40 a later period would carry.
    SettlementOptions jan = monthly(1);
    jan.definitive = true;
    // January: 150 + 220 - 682 - 189,42 = -501,42, a debt above the 25,82 minimum that is paid, so
    // 0 is stored.
    ASSERT_TRUE(RunSettlement(session, jan).stored);
    EXPECT_DOUBLE_EQ(balances().periodBalance1, 0);
    // January's run leaves February's element alone.
    EXPECT_DOUBLE_EQ(balances().periodBalance2, 68);
}

// A balance stored after another write to the balances record keeps that write: only the period's
// own element changes.
TEST_F(SettlementRunTest, StorageKeepsWhatAnotherWorkstationStoredMeanwhile)
{
    // The computation reads the balances before the other workstation writes below.
    const Computation c = ComputeSettlement(session, monthly(2));
    ASSERT_TRUE(c.settlement);
    // Another workstation corrects May's balance between the read and the store.
    VatBalancesRecord other = balances();
    other.periodBalance5 = 321;
    writeBalances(other);
    // Stores February's 90. May's 321, written after the computation read the record, must survive
    // the store.
    ASSERT_TRUE(StoreCarriedBalance(session, c.settlement->period, c.settlement->result.balance.value().toDouble()));
    EXPECT_DOUBLE_EQ(balances().periodBalance5, 321);
    EXPECT_DOUBLE_EQ(balances().periodBalance2, 90);
}

// A definitive February run with a single sale at key 1, whose VAT places the balance below, at or
// above the minimum debt, or makes it a credit.
TEST_F(SettlementRunTest, DebtOfTheMinimumAndAroundItIsStoredOrNot)
{
    // Only a February sale: 40 carried + 50 purchase VAT - sale VAT.
    struct Case {
        double saleVat;
        double stored;
    } cases[] = {{115.81, -25.81}, {115.82, 0}, {115.83, 0}, {80, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saleVat);
        // Each round rewrites key 1 with its own sale.
        fill("iv", QList<SalesVatRecord>{Sale("02", "1", "00009", "16/02/2024", "22", 500, c.saleVat)});
        SettlementOptions feb = monthly(2);
        feb.definitive = true;
        feb.preview = false;
        // A direct print, so each round answers the save dialog with the PDF path.
        folder.dialogs->scriptSaveFile(folder.filePath("liquidazione.pdf"));
        ASSERT_TRUE(RunSettlement(session, feb).stored);
        EXPECT_DOUBLE_EQ(balances().periodBalance2, c.stored);
    }
}

// Printed at once, the settlement stores its balance only once the print
// reached its file: a cancelled save, a full disc or a folder at the file's
// name stores nothing.
TEST_F(SettlementRunTest, DirectDefinitiveRunStoresNothingWhenNotPrinted)
{
    // Each case states whether the save dialog is answered, which print-file fault is injected,
    // and whether the balance must be stored.
    const struct {
        const char *name;
        bool answerSave;
        std::optional<PrintFileFault> fault;
        bool stored;
    } cases[] = {
        {"printed", true, std::nullopt, true},
        {"save cancelled", false, std::nullopt, false},
        {"disc full", true, PrintFileFault::DiscFull, false},
        {"a folder at its name", true, PrintFileFault::FolderAtItsName, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = freshPrintRun();
        if (c.answerSave)
            folder.dialogs->scriptSaveFile(path);
        SettlementOptions feb = monthly(2);
        feb.definitive = true;
        feb.preview = false;
        RunOutcome outcome;
        {
            // The fault guard lives only in this block, so it is gone before the balances and
            // files are checked.
            std::optional<ScopedPrintFileFault> failing;
            if (c.fault)
                failing.emplace(*c.fault);
            outcome = RunSettlement(session, feb);
        }
        EXPECT_EQ(outcome.stored, c.stored);
        // freshPrintRun emptied the balances, so February starts from 0 and stores 50 only when
        // printed; otherwise element 2 stays 0.
        EXPECT_DOUBLE_EQ(balances().periodBalance2, c.stored ? 50 : 0);
        // Only a print that reached its file leaves liquidazione.pdf behind; a failed one leaves
        // no file at all.
        EXPECT_EQ(PrintFilesLeft(path),
                  c.stored ? QStringList{QStringLiteral("liquidazione.pdf")} : QStringList());
        int saved = 0;
        int failed = 0;
        // Counts the save confirmation and the write-failure report among all boxes; a cancelled
        // save shows neither.
        for (const ShownBox &box : folder.dialogs->boxes()) {
            saved += box.text.startsWith("La stampa è stata salvata");
            failed += box.text == "Impossibile scrivere il file " + QDir::toNativeSeparators(path)
                                      + ": la stampa non è stata salvata.";
        }
        EXPECT_EQ(saved, c.stored ? 1 : 0);
        EXPECT_EQ(failed, c.fault ? 1 : 0);
    }
}

// A definitive settlement whose balance cannot be stored once its print was
// saved (or before its preview) is no definitive settlement: after the
// failure's own report the user is told so, and to run it again.
TEST_F(SettlementRunTest, ADefinitiveRunWhoseBalanceIsNotStoredSaysItMustBeRepeated)
{
    // Each case gives the options, whether to preview, and the phrase the closing box uses for the
    // period.
    const struct {
        const char *name;
        SettlementOptions options;
        bool preview;
        const char *period;
    } cases[] = {
        {"printed", monthly(2), false, "del mese di Febbraio"},
        {"previewed", monthly(2), true, "del mese di Febbraio"},
        {"a quarter", quarterly(1), false, "del 1° trimestre"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = freshPrintRun();
        if (!c.preview)
            folder.dialogs->scriptSaveFile(path);
        SettlementOptions options = c.options;
        options.definitive = true;
        options.preview = c.preview;
        // The next commit on the balances file fails with a disk error. The injection is cleared
        // right after the run so that balances() can read.
        Isam::FaultInjection::failNext(QStringLiteral("si"),
                                       Isam::FaultInjection::Operation::Commit,
                                       Isam::StatusDiskError);
        const RunOutcome outcome = RunSettlement(session, options);
        Isam::FaultInjection::clear();
        EXPECT_TRUE(outcome.ran);
        EXPECT_FALSE(outcome.stored);
        // Nothing reached element 2, which freshPrintRun left empty.
        EXPECT_DOUBLE_EQ(balances().periodBalance2, 0);
        const QList<ShownBox> &boxes = folder.dialogs->boxes();
        ASSERT_FALSE(boxes.isEmpty());
        // The closing box names the period the way the run describes it, as a month or as a
        // quarter.
        EXPECT_EQ(boxes.last().text,
                  QStringLiteral("Non è stato possibile memorizzare la liquidazione %1: la "
                                 "liquidazione non risulta eseguita in definitivo e il suo saldo "
                                 "non è stato riportato.\rRipetere la liquidazione definitiva.")
                      .arg(QString::fromUtf8(c.period)));
        EXPECT_EQ(boxes.last().title, "ATTENZIONE");
        // The failure itself was reported first.
        ASSERT_GE(boxes.size(), 2);
        EXPECT_TRUE(boxes[boxes.size() - 2].text.contains("Archivio: saldi iva"));
    }
}

// A missing balances record makes the previous balance 0, flagged on the settlement, reported, and
// noted on the print. A definitive run then stores nothing.
TEST_F(SettlementRunTest, UnreadableBalancesCountAsZeroAndThePrintSaysSo)
{
    Isam::File file;
    ASSERT_EQ(file.open(DataFileName(session, "si")), Isam::StatusOk);
    // Removes the balances record itself, so the previous balance cannot be read.
    ASSERT_EQ(file.remove(QString(VatBalancesKey)), Isam::StatusOk);
    file.close();
    // An earlier read must not lend its amounts.
    const Computation feb = ComputeSettlement(session, monthly(2));
    ASSERT_TRUE(feb.settlement);
    EXPECT_TRUE(feb.settlement->previousBalanceUnread);
    EXPECT_DOUBLE_EQ(feb.settlement->result.previousBalance.value().toDouble(), 0);
    // With the previous balance taken as 0, February's balance is only its 50 of purchase VAT.
    EXPECT_DOUBLE_EQ(feb.settlement->result.balance.value().toDouble(), 50);
    ASSERT_FALSE(folder.dialogs->boxes().isEmpty());
    EXPECT_TRUE(folder.dialogs->boxes()[0].text.contains("saldi iva"));
    EXPECT_TRUE(folder.dialogs->boxes()[0].text.contains(" 994"))
        << folder.dialogs->boxes()[0].text.toStdString();

    // The print itself tells that the previous balance was taken as zero.
    const QStringList lines = SettlementLines(*feb.settlement, PrintOptions{});
    EXPECT_TRUE(lines.contains("(saldo precedente non leggibile: considerato zero)"));

    // A definitive run then stores nothing and says why.
    folder.dialogs->clear();
    SettlementOptions definitive = monthly(2);
    definitive.definitive = true;
    // A balance built on an unread previous balance is not stored.
    EXPECT_FALSE(RunSettlement(session, definitive).stored);
    const QList<ShownBox> &boxes = folder.dialogs->boxes();
    ASSERT_GE(boxes.size(), 2);
    // The box before the last is the storing failure's own report; the last one says February's
    // settlement was not stored.
    EXPECT_TRUE(boxes[boxes.size() - 2].text.contains(" 1000"));
    EXPECT_TRUE(boxes.last().text.startsWith("Non è stato possibile memorizzare la liquidazione "
                                             "del mese di Febbraio"));
}

// A register file that cannot be opened stops the run as a failed read does:
// the open is reported, the run says why it stopped, nothing is printed and
// nothing stored.
TEST_F(SettlementRunTest, ARegisterFileThatDoesNotOpenStopsTheRun)
{
    // Each register's file code, the name the final box gives it, and the figure its open report
    // must end with.
    const struct {
        const char *code;
        const char *name;
        int openPosition;
    } registers[] = {{"ia", "iva acquisti", 23}, {"iv", "iva vendite", 25}, {"ic", "iva corrispettivi", 24}};
    SettlementOptions q1 = quarterly(1);
    q1.definitive = true;
    q1.preview = false;
    for (const auto &r : registers) {
        SCOPED_TRACE(r.code);
        folder.dialogs->clear();
        const QString base = DataFileName(session, QString::fromLatin1(r.code));
        QStringList diskFiles;
        // Renaming the register's three disk files away makes opening it fail.
        for (const char *extension : {".ISD", ".ISM", ".ISF"}) {
            diskFiles.append(Isam::diskFileName(base, QString::fromLatin1(extension)));
            ASSERT_TRUE(QFile::rename(diskFiles.last(), diskFiles.last() + ".via"));
        }
        // A document of the test's own: printed() being unchanged afterwards proves that the run
        // printed nothing.
        const QList<QStringList> before = markPrinted();
        const RunOutcome outcome = RunSettlement(session, q1);
        // Restored right after the run, before any check that could end the test, so the next
        // register and the final run find their files.
        for (const QString &diskFile : diskFiles)
            ASSERT_TRUE(QFile::rename(diskFile + ".via", diskFile));
        EXPECT_FALSE(outcome.ran);
        EXPECT_FALSE(outcome.stored);
        // The first quarter would store into element 1, which keeps SetUp's 40.
        EXPECT_DOUBLE_EQ(balances().periodBalance1, 40);
        EXPECT_EQ(printed(), before);
        const QList<ShownBox> boxes = folder.dialogs->boxes();
        // The open's own report, then why the run stopped.
        ASSERT_GE(boxes.size(), 2);
        const QString &openReport = boxes[boxes.size() - 2].text;
        EXPECT_TRUE(openReport.contains(QStringLiteral("apertura file"))
                    && openReport.endsWith(QStringLiteral(" %1").arg(r.openPosition)))
            << openReport.toStdString();
        EXPECT_EQ(boxes.last().text, QStringLiteral("Non è stato possibile leggere per intero l'archivio ")
                                     + QString::fromUtf8(r.name)
                                     + QStringLiteral(": la liquidazione non è stata stampata e "
                                                      "nulla è stato memorizzato."));
    }
    // With every file back, the same definitive first quarter, previewed, does store.
    q1.preview = true;
    EXPECT_TRUE(RunSettlement(session, q1).stored);
}

// The settlement matches a record's code to its row as the registers do: the
// blanks around it do not count.
TEST_F(SettlementRunTest, ACodeWithBlanksAroundItCountsAsInTheRegisters)
{
    // A purchase coded "22 " and a sale coded " 22" in January, 100/22 each, must land in slot 0
    // with the plain codes: purchases 1.000 + 100 and 220 + 22, sales 3.000 + 100 and 660 + 22.
    QList<PurchaseVatRecord> purchases = Purchases();
    purchases << Purchase("01", "22 ", 100, 22);
    fill("ia", purchases);
    QList<SalesVatRecord> sales = Sales();
    sales << Sale("01", "1", "00007", "20/01/2024", " 22", 100, 22);
    fill("iv", sales);
    const Computation jan = ComputeSettlement(session, monthly(1));
    ASSERT_TRUE(jan.settlement);
    EXPECT_EQ(jan.settlement->purchases[0].taxable.value().toDouble(), 1100);
    EXPECT_EQ(jan.settlement->purchases[0].vat.value().toDouble(), 242);
    EXPECT_EQ(jan.settlement->sales.codes[0].taxable.value().toDouble(), 3100);
    EXPECT_EQ(jan.settlement->sales.codes[0].vat.value().toDouble(), 682);
}

// A code row missing from the table is a free row, never the next row read
// in its place (row "0" is the start of row "01"'s key).
TEST_F(SettlementRunTest, AMissingCodeRowIsFreeNotTheNextRowOverAgain)
{
    // Removes code row "0" from the code file, leaving slot 0 without a row.
    ASSERT_EQ(session.vatCodeFile.remove(QStringLiteral("0")), Isam::StatusOk);
    const Computation feb = ComputeSettlement(session, monthly(2));
    ASSERT_TRUE(feb.settlement);
    const Settlement &s = *feb.settlement;
    // Slot 0 is empty and sums nothing, while slot 1 keeps February's 500 and the purchase VAT
    // stays 50, so slot 0 did not take the next row's code.
    EXPECT_TRUE(s.table[0].isEmpty());
    EXPECT_TRUE(s.purchases[0].isZero());
    EXPECT_EQ(s.purchases[1].taxable.value().toDouble(), 500);
    EXPECT_DOUBLE_EQ(s.result.purchaseVat.value().toDouble(), 50);
}

QString Stars(int width)
{
    // A column of asterisks: 14 wide for a register amount and 15 for a result figure, as the
    // expected lines below show.
    return QString(width, QLatin1Char('*'));
}

// A sum the currency type cannot hold, of whatever part of the settlement,
// is told once and printed as asterisks filling its column; the sums that
// fit keep their figures to the cent, and no clipped figure is printed.
TEST_F(SettlementRunTest, EverySumTooLargeForTheCurrencyTypeIsToldAndPrintedAsAsterisks)
{
    // b17 is the blank description of a totals row, and "22" + b15 fills the same 17 columns.
    // credit40 is the result line of a 40,00 credit in its 15-column field.
    const QString b15(15, ' ');
    const QString b17(17, ' ');
    const QString stars14 = Stars(14);
    const QString stars15 = Stars(15);
    const QString credit40 = "Iva a credito:     " + QString(10, ' ') + "40,00";
    // The non-monthly cases use April ventilated, the second quarter with 999,99% interest, and
    // February rounded to the euro.
    SettlementOptions ventilated = monthly(4);
    ventilated.ventilate = true;
    ventilated.takings = 1000;
    SettlementOptions interest = quarterly(2);
    interest.interest = true;
    interest.interestRate = 999.99;
    SettlementOptions euro = monthly(2);
    euro.roundToEuro = true;
    const struct {
        const char *name;
        QList<PurchaseVatRecord> purchases;
        QList<SalesVatRecord> sales;
        QList<ReceiptsVatRecord> receipts;
        QList<DeferredVatRecord> deferred;
        SettlementOptions options;
        double previous;  // the carried balance the period starts from
        // Lines the print must contain; other lines are free, apart from the clipped-figure check
        // below.
        QStringList lines;
    } cases[] = {
        {"purchase VAT of one code over three records",
         {Purchase("02", "22", 1, Half), Purchase("02", "22", 1, Half), Purchase("02", "22", 1, Half)},
         {}, {}, {}, monthly(2), 40,
         {"22" + b15 + "          3,00 " + stars14, b17 + "          3,00 " + stars14,
          "Iva acquisti:      " + stars15, "Saldo iva:         " + stars15}},
        {"taxable of two codes in one section, each code's sum fitting",
         {Purchase("02", "22", Half, 0), Purchase("02", "22", Half, 0), Purchase("02", "10", Half, 0)},
         {}, {}, {}, monthly(2), 40,
         {"22" + b15 + "922.337.203.685.477,50          0,00",
          "10" + b15 + "461.168.601.842.738,75          0,00", b17 + stars14 + "          0,00",
          credit40}},
        {"sales VAT with the deferred VAT collected in the period",
         {},
         {Sale("02", "1", "00001", "01/02/2024", "22", 1, Half),
          Sale("02", "1", "00002", "02/02/2024", "22", 1, Half)},
         {}, {Deferred("10009920231120", "20240215", 1, Half)}, monthly(2), 40,
         {"22" + b15 + "          2,00 922.337.203.685.477,50",
          "corrente periodo           1,00 461.168.601.842.738,75", b17 + "          3,00 " + stars14,
          "Iva vendite:       " + stars15, "Saldo iva:         " + stars15}},
        {"deferred VAT due in later periods",
         {},
         {Sale("02", "1", "00001", "01/02/2024", "22", 1, Half),
          Sale("02", "1", "00002", "02/02/2024", "22", 1, Half),
          Sale("02", "1", "00003", "03/02/2024", "22", 1, Half)},
         {},
         {Deferred("10000120240201", "", 1, Half), Deferred("10000220240202", "", 1, Half),
          Deferred("10000320240203", "", 1, Half)},
         monthly(2), 40, {"periodi successivi             3,00 " + stars14, credit40}},
        {"exempt sales",
         {},
         {Sale("02", "1", "00001", "01/02/2024", "N8", Half, 0),
          Sale("02", "1", "00002", "02/02/2024", "N8", Half, 0),
          Sale("02", "1", "00003", "03/02/2024", "N8", Half, 0)},
         {}, {}, monthly(2), 40, {"Non imponibile " + stars14, b15 + stars14, credit40}},
        {"daily receipts",
         {}, {},
         {Receipt("02", "22", 1, Half), Receipt("02", "22", 1, Half), Receipt("02", "22", 1, Half)},
         {}, monthly(2), 40,
         {"22" + b15 + "          3,00 " + stars14, "Iva corrispettivi: " + stars15,
          "Saldo iva:         " + stars15}},
        {"gross of the purchases to ventilate",
         {Purchase("04", "22", Half, Half), Purchase("04", "10", Half, 0)}, {}, {}, {}, ventilated, 0,
         {b17 + stars14 + " " + stars14, "Iva corrispettivi: " + stars15,
          "Saldo iva:         " + stars15}},
        {"balance: the previous credit and a purchase VAT that fits",
         {Purchase("02", "22", 1, Half), Purchase("02", "22", 1, Half)}, {}, {}, {}, monthly(2), 40,
         {"Credito precedente:          40,00", "Iva acquisti:      922.337.203.685.477,50",
          "Saldo iva:         " + stars15}},
        {"previous balance beyond the type", {}, {}, {}, {}, monthly(2), 1e16,
         {"Saldo precedente:  " + stars15, "Saldo iva:         " + stars15}},
        {"interest on a quarterly debt",
         {}, {Sale("04", "1", "00001", "01/04/2024", "22", 1, 2e14)}, {}, {}, interest, 40,
         {"Iva a debito:      199.999.999.999.960,00", "Interessi:         " + stars15,
          "Totale a debito:   " + stars15}},
        {"purchase VAT rounded to the euro beyond the largest",
         {Purchase("02", "22", 1, Half), Purchase("02", "22", 1, Half)}, {}, {}, {}, euro, 0,
         {"22" + b15 + "          2,00 922.337.203.685.477,50", "Iva acquisti:      " + stars15}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty registers holding only its own records.
        emptyRegisters();
        fill("ia", c.purchases);
        fill("iv", c.sales);
        fill("ic", c.receipts);
        fill("is", c.deferred);
        VatBalancesRecord b;
        // Element 1 is what February and the second quarter start from, so the interest case's
        // debt is 2e14 - 40. April reads element 3, left at 0, which is why the ventilated case
        // lists 0.
        b.periodBalance1 = c.previous;
        writeBalances(b);
        folder.dialogs->clear();

        // A run with an overflowed sum still prints.
        ASSERT_TRUE(RunSettlement(session, c.options).ran);
        QStringList lines;
        for (const QStringList &page : printed())
            lines << page;
        for (const QString &line : c.lines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        for (const QString &line : lines) {
            // Neither the type's clipped top in cents nor its euro rounding may appear anywhere.
            EXPECT_FALSE(line.contains("922.337.203.685.477,58") || line.contains("922.337.203.685.478"))
                << line.toStdString();
        }
        const QList<ShownBox> boxes = folder.dialogs->boxes();
        // Exactly one box and one beep per run, however many sums overflowed.
        EXPECT_EQ(boxes.size(), 1);
        // Keeps the checks below from indexing an empty list after the count check failed.
        if (boxes.isEmpty())
            continue;
        EXPECT_EQ(boxes[0].text, "Un totale supera 922.337.203.685.477,58, l'importo più alto che il programma gestisce: al "
                                 "suo posto sono stampati asterischi. Stampare un periodo più breve o "
                                 "controllare gli importi registrati.\rLa liquidazione non sarà "
                                 "stampata correttamente.");
        EXPECT_EQ(boxes[0].title, "Errore");
        EXPECT_EQ(folder.dialogs->beeps(), 1);
    }
}

// The annual settlement tells and prints the same way.
TEST_F(SettlementRunTest, AnnualSumTooLargeIsToldAndPrintedAsAsterisks)
{
    // Three non-deductible purchases with VAT of Half in March, July and November: each month
    // fits, but the year's sum does not.
    emptyRegisters();
    fill("ia", QList<PurchaseVatRecord>{Purchase("03", "I2", 1, Half), Purchase("07", "I2", 1, Half),
                                        Purchase("11", "I2", 1, Half)});
    AnnualOptions year;
    year.preview = true;
    ASSERT_TRUE(RunAnnualSettlement(session, year).ran);
    const QStringList lines = printed().value(0);
    EXPECT_TRUE(lines.contains("22" + QString(15, ' ') + "          3,00 " + Stars(14)));
    // The year starts from the previous year's credit of 150.
    EXPECT_TRUE(lines.contains("Credito precedente:         150,00"));
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    // The annual box closes with the same sentence as a periodic run's.
    EXPECT_TRUE(folder.dialogs->boxes()[0].text.endsWith(
        "\rLa liquidazione non sarà stampata correttamente."));
}

// A settlement with a sum it cannot hold has no balance to keep: printed at
// once or previewed, the definitive run stores nothing and says so, whether
// the balance itself or another sum overflowed.
TEST_F(SettlementRunTest, ADefinitiveRunWithASumTooLargeStoresNothing)
{
    const struct {
        const char *name;
        QList<PurchaseVatRecord> purchases;
        QList<SalesVatRecord> sales;
        bool preview;
    } cases[] = {
        {"the balance", {Purchase("02", "22", 1, Half), Purchase("02", "22", 1, Half)}, {}, false},
        {"the exempt sales alone",
         {},
         {Sale("02", "1", "00001", "01/02/2024", "N8", Half, 0),
          Sale("02", "1", "00002", "02/02/2024", "N8", Half, 0),
          Sale("02", "1", "00003", "03/02/2024", "N8", Half, 0)},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the case's records; February starts from element 1, which is 40.
        emptyRegisters();
        fill("ia", c.purchases);
        fill("iv", c.sales);
        VatBalancesRecord b;
        b.periodBalance1 = 40;
        // -10 in element 2 shows whether anything was written there.
        b.periodBalance2 = -10;
        writeBalances(b);
        folder.dialogs->clear();
        const QString path = folder.filePath("liquidazione.pdf");
        QFile::remove(path);
        if (!c.preview)
            folder.dialogs->scriptSaveFile(path);
        SettlementOptions feb = monthly(2);
        feb.definitive = true;
        feb.preview = c.preview;

        const RunOutcome outcome = RunSettlement(session, feb);
        EXPECT_TRUE(outcome.ran);
        EXPECT_FALSE(outcome.stored);
        // Element 2 keeps its -10 whether the print was direct or previewed.
        EXPECT_DOUBLE_EQ(balances().periodBalance2, -10);
        ASSERT_FALSE(folder.dialogs->boxes().isEmpty());
        // The overflow box comes first, and its last sentence adds that nothing will be stored.
        EXPECT_EQ(folder.dialogs->boxes()[0].text,
                  "Un totale supera 922.337.203.685.477,58, l'importo più alto che il programma "
                  "gestisce: al suo posto sono stampati asterischi. Stampare un periodo più breve "
                  "o controllare gli importi registrati.\rLa liquidazione non sarà stampata "
                  "correttamente e nulla sarà memorizzato.");
    }
}

// The largest sums the type holds are printed to the cent in every place,
// the result lines included, of either sign, and nothing is said.
TEST_F(SettlementRunTest, TheLargestSumsThatFitArePrintedToTheCent)
{
    emptyRegisters();
    // Largest + 101,57 = 922.337.203.685.477,57 at code 22, cancelled by the same amounts negated
    // at the non-deductible I2, which purchase VAT leaves out. The two sales give the same sum.
    fill("ia", QList<PurchaseVatRecord>{Purchase("04", "22", Largest, Largest),
                                        Purchase("04", "22", 101.57, 101.57),
                                        Purchase("04", "I2", -Largest, -Largest),
                                        Purchase("04", "I2", -101.57, -101.57)});
    fill("iv", QList<SalesVatRecord>{Sale("04", "1", "00001", "05/04/2024", "22", Largest, Largest),
                                     Sale("04", "1", "00002", "06/04/2024", "22", 101.57, 101.57)});
    SettlementOptions apr = monthly(4);
    apr.definitive = true;
    // April starts from element 3, which is 0. Purchase and sales VAT are equal, so the balance is
    // 0 and is stored as such.
    const RunOutcome outcome = RunSettlement(session, apr);
    ASSERT_TRUE(outcome.ran);
    EXPECT_TRUE(outcome.stored);
    const QStringList lines = printed().value(0);
    const QString b17(17, ' ');
    const QString largest = "922.337.203.685.477,57";
    const QString rate22 = "22" + QString(15, ' ');
    // The rate row and the totals row each appear once for purchases and once for sales.
    EXPECT_EQ(lines.count(rate22 + largest + " " + largest), 2);  // purchases and sales
    EXPECT_EQ(lines.count(b17 + largest + " " + largest), 2);
    // Negative amounts carry their sign inside their column, still one blank apart.
    EXPECT_EQ(lines.count(rate22 + "-" + largest + " -" + largest), 1);  // non-deductible
    EXPECT_EQ(lines.count(b17 + "-" + largest + " -" + largest), 1);
    EXPECT_TRUE(lines.contains("Iva acquisti:      " + largest));
    EXPECT_TRUE(lines.contains("Iva vendite:       " + largest));
    EXPECT_TRUE(lines.contains("Iva a credito:                0,00"));
    // No asterisk anywhere, since every one of these sums fits.
    EXPECT_FALSE(lines.join('\n').contains('*'));
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
    EXPECT_DOUBLE_EQ(balances().periodBalance4, 0);
}

// A settlement's print read back: in every part the line under a rule adds
// the rows above it (back to the part's column heading, or to the total a
// short rule continues), and the result lines are the balance of what they
// name, all in integer cents.
struct SettledVat {
    qint64 previous = 0;  // the carried balance, a credit above 0
    qint64 purchases = 0;
    qint64 sales = 0;
    qint64 receipts = 0;
};

// Walks the printed lines of the register parts, then checks the result lines, comparing every
// amount as integer cents read through FiguresFrom.
void ExpectSettlementTotals(const QStringList &lines, const SettledVat &expected)
{
    // A rule line starts, after its blanks, with the macron character the print draws rules with.
    const auto isRule = [](const QString &line) {
        return line.trimmed().startsWith(QChar(0x00AF));
    };
    // The figure rows since the part's column heading or since the last total.
    QList<QList<PrintedFigure>> above;
    qsizetype i = 0;
    int totals = 0;
    for (; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // The result part starts at the previous-balance line, credit or debt; the loop leaves i
        // there.
        if (line.startsWith(QStringLiteral("Credito precedente:"))
            || line.startsWith(QStringLiteral("Debito precedente :")))
            break;
        // A column heading opens a new part, whose rows start empty.
        if (line.startsWith(QStringLiteral("Aliquota")) || line.startsWith(QStringLiteral("Articolo"))) {
            above.clear();
            continue;
        }
        // A rule followed by a line that is not itself a rule marks a total.
        if (isRule(line) && i + 1 < lines.size() && !isRule(lines[i + 1])) {
            const QList<PrintedFigure> total = FiguresFrom(lines[i + 1]);
            // A rule with no figures under it gives nothing to check.
            if (total.isEmpty())
                continue;
            ++totals;
            for (qsizetype column = 0; column < total.size(); ++column) {
                QList<PrintedFigure> figures;
                for (const QList<PrintedFigure> &row : std::as_const(above))
                    figures << row.value(column, PrintedFigure::exact(0));
                EXPECT_EQ(total[column], SumOf(figures)) << lines[i + 1].toStdString();
            }
            // The total becomes the only row above, so a short rule under it continues the sum
            // from there.
            above = {total};
            // Skips the total line so it is not read again as a row.
            ++i;
            continue;
        }
        const QList<PrintedFigure> figures = FiguresFrom(line);
        if (!figures.isEmpty())
            above << figures;
    }
    EXPECT_GE(totals, 6);  // the purchases' three parts, the sales' two, the receipts
    const QStringList result = lines.mid(i);
    // A debt's previous balance is printed without a sign and negated here, so previous is a
    // credit above 0, as in SettledVat.
    const qint64 previous = result.value(0).startsWith(QStringLiteral("Credito"))
        ? FigureAfter(result, QStringLiteral("precedente:")).value_or(PrintedFigure{}).cents
        : -FigureAfter(result, QStringLiteral("precedente :")).value_or(PrintedFigure{}).cents;
    EXPECT_EQ(previous, expected.previous);
    const auto shown = [&](const char *label) {
        // A missing label counts as asterisks, which never equal the exact expected figure, so the
        // check fails.
        return FigureAfter(result, QString::fromUtf8(label)).value_or(PrintedFigure::asterisks());
    };
    EXPECT_EQ(shown("Iva acquisti:"), PrintedFigure::exact(expected.purchases));
    EXPECT_EQ(shown("Iva vendite:"), PrintedFigure::exact(expected.sales));
    EXPECT_EQ(shown("Iva corrispettivi:"), PrintedFigure::exact(expected.receipts));
    // The balance worked from the printed figures must be the one worked from the expected cents;
    // its sign chooses the credit line or the debt line.
    const qint64 balance = previous + shown("Iva acquisti:").cents - shown("Iva vendite:").cents
        - shown("Iva corrispettivi:").cents;
    EXPECT_EQ(balance, expected.previous + expected.purchases - expected.sales - expected.receipts);
    if (balance >= 0)
        EXPECT_EQ(shown("Iva a credito:"), PrintedFigure::exact(balance));
    else
        EXPECT_EQ(shown("Iva a debito:"), PrintedFigure::exact(-balance));
}

// Every settlement of registers of 13-digit amounts held as doubles with
// residues (7.777.777.777.777,77 as ...,76953125): a month, a quarter and the
// year, each total the sum of the lines printed above it and the sum in
// integer cents, the balance that of the lines; nothing is said.
TEST_F(SettlementRunTest, EveryTotalOfThirteenDigitAmountsIsTheSumOfItsLines)
{
    // 7.777.777.777.777,77 in cents.
    const qint64 sevens = 777777777777777;
    const struct {
        const char *name;
        QList<QPair<qint64, qint64>> records;  // taxable and VAT of each register's records
    } sets[] = {
        {"twenty of 7.777.777.777.777,77", QList<QPair<qint64, qint64>>(20, {sevens, sevens})},
        {"either sign",
         {{999999999999999, 219999999999999}, {-123456789012345, -27160493582716},
          {sevens, 171111111111111}, {-333333333333333, -73333333333333},
          {555555555555555, 122222222222222}, {444444444444444, 97777777777777}}},
    };
    const struct {
        const char *name;
        std::function<RunOutcome()> run;
        qint64 previous;  // the fixture's carried balance of the period
    } periods[] = {
        {"February", [this] { return RunSettlement(session, monthly(2)); }, 4000},
        {"first quarter", [this] { return RunSettlement(session, quarterly(1)); }, 15000},
        {"year",
         [this] {
             AnnualOptions year;
             year.preview = true;
             return RunAnnualSettlement(session, year);
         },
         15000},
    };
    for (const auto &set : sets) {
        SCOPED_TRACE(set.name);
        emptyRegisters();
        QList<PurchaseVatRecord> purchases;
        QList<SalesVatRecord> sales;
        QList<ReceiptsVatRecord> receipts;
        SettledVat vat;
        int n = 0;
        // Each pair becomes one purchase, one sale and one receipt of February at code 22, with
        // amounts of cents / 100 as doubles, while the expected sums add exact cents. For example,
        // twenty of 7.777.777.777.777,77 give 155.555.555.555.555,40 per register.
        for (const auto &[taxable, tax] : set.records) {
            // Document numbers 00001, 00002 and so on keep the sales distinct.
            const QByteArray number = QByteArray::number(++n).rightJustified(5, '0');
            purchases << Purchase("02", "22", double(taxable) / 100, double(tax) / 100);
            sales << Sale("02", "1", number.constData(), "05/02/2024", "22", double(taxable) / 100,
                          double(tax) / 100);
            receipts << Receipt("02", "22", double(taxable) / 100, double(tax) / 100);
            vat.purchases += tax;
            vat.sales += tax;
            vat.receipts += tax;
        }
        // The registers were emptied and hold no deferred records, so every sale counts fully in
        // February.
        fill("ia", purchases);
        fill("iv", sales);
        fill("ic", receipts);
        for (const auto &period : periods) {
            SCOPED_TRACE(period.name);
            folder.dialogs->clear();
            ASSERT_TRUE(period.run().ran);
            QStringList lines;
            for (const QStringList &page : printed())
                lines << page;
            // February starts from element 1, 40,00; the quarter and the year start from the
            // previous year's credit, 150,00.
            vat.previous = period.previous;
            ExpectSettlementTotals(lines, vat);
            EXPECT_TRUE(folder.dialogs->boxes().isEmpty()) << folder.dialogs->boxes().value(0).text.toStdString();
            // On any failure so far, the whole print is shown and the test stops.
            if (::testing::Test::HasFailure())
                FAIL() << lines.join('\n').toStdString();
        }
    }
}

// Two annual runs with ventilation must leave every .ISD and .ISM file byte for byte as it was,
// and both runs must reach the same balance.
TEST_F(SettlementRunTest, TwoAnnualRunsLeaveEveryFileUnchanged)
{
    // The name and SHA-1 of every .ISD and .ISM file in the folder, in name order.
    const auto digest = [&] {
        QStringList sums;
        const QDir dir(folder.path());
        for (const QString &name : dir.entryList({"*.ISD", "*.ISM"}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::ReadOnly);
            sums << name + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        }
        return sums;
    };
    const QStringList before = digest();
    AnnualOptions year;
    year.ventilate = true;
    year.takings = 5000;
    const RunOutcome first = RunAnnualSettlement(session, year);
    const RunOutcome second = RunAnnualSettlement(session, year);
    ASSERT_TRUE(first.settlement && second.settlement);
    EXPECT_EQ(first.settlement->result.balance, second.settlement->result.balance);
    EXPECT_EQ(digest(), before);
}

// Every figure of two settlements alike.
void ExpectSameSettlement(const Settlement &run, const Settlement &expected)
{
    // Compares the register totals by slot, the deferred VAT, the ventilation rows and the four
    // result figures one by one.
    ExpectSameTotals(run.purchases, expected.purchases, "purchases ");
    ExpectSameTotals(run.sales.codes, expected.sales.codes, "sales ");
    EXPECT_EQ(run.sales.deferred.dueLaterVat, expected.sales.deferred.dueLaterVat);
    EXPECT_EQ(run.sales.deferred.dueNowVat, expected.sales.deferred.dueNowVat);
    ExpectSameTotals(run.receipts, expected.receipts, "receipts ");
    ExpectSameTotals(run.ventilation.purchases, expected.ventilation.purchases, "ventilated ");
    // Rows are compared in order, so their counts must match first.
    ASSERT_EQ(run.ventilation.rows.size(), expected.ventilation.rows.size());
    for (qsizetype n = 0; n < run.ventilation.rows.size(); ++n) {
        EXPECT_EQ(run.ventilation.rows[n].base, expected.ventilation.rows[n].base) << n;
        EXPECT_EQ(run.ventilation.rows[n].vat, expected.ventilation.rows[n].vat) << n;
    }
    EXPECT_EQ(run.result.purchaseVat, expected.result.purchaseVat);
    EXPECT_EQ(run.result.salesVat, expected.result.salesVat);
    EXPECT_EQ(run.result.receiptsVat, expected.result.receiptsVat);
    EXPECT_EQ(run.result.balance, expected.result.balance);
}

// The settlement counts what the registers print: a record of no month
// ("13", "", "1"), which no month's register prints, is counted in no period,
// the year's included, with or without the ventilation; each of its
// documents is named once, as the registers name it.
TEST_F(SettlementRunTest, RecordsOfNoMonthAreNamedOnceAndCountedInNoPeriod)
{
    struct Run {
        const char *name;
        // A computation of one period, without printing, and whether it ventilates.
        std::function<Computation()> compute;
        bool ventilated;
    };
    // Ventilates takings of 1.000 when asked; the options are captured by value, so each lambda
    // keeps its own copy.
    const auto periodic = [&](SettlementOptions o, bool ventilate) {
        o.ventilate = ventilate;
        o.takings = 1000;
        return [this, o] { return ComputeSettlement(session, o); };
    };
    // The same for the year, with takings of 5.000.
    const auto annual = [&](bool ventilate) {
        AnnualOptions o;
        o.ventilate = ventilate;
        o.takings = 5000;
        return [this, o] { return ComputeAnnualSettlement(session, o); };
    };
    const QList<Run> runs{
        {"January", periodic(monthly(1), false), false},
        {"April", periodic(monthly(4), false), false},
        {"December", periodic(monthly(12), false), false},
        {"quarter 1", periodic(quarterly(1), false), false},
        {"quarter 4", periodic(quarterly(4), false), false},
        {"January ventilated", periodic(monthly(1), true), true},
        {"April ventilated", periodic(monthly(4), true), true},
        {"quarter 1 ventilated", periodic(quarterly(1), true), true},
        {"quarter 4 ventilated", periodic(quarterly(4), true), true},
        {"year", annual(false), false},
        {"year ventilated", annual(true), true},
    };
    // Each run's settlement on the plain data set, which has no record of no month; the same runs
    // later must match it.
    QList<Settlement> without;
    for (const Run &run : runs) {
        const Computation c = run.compute();
        ASSERT_TRUE(c.settlement) << run.name;
        EXPECT_TRUE(c.settlement->recordsOfNoMonth.isEmpty()) << run.name;
        without << *c.settlement;
    }

    // One purchase of two rows of month "13", one of no month and one of
    // month "1"; a sale of month "13"; a day's receipts of no month.
    const auto purchase = [](const char *month, const char *protocol, const char *code, double taxable,
                             double vat) {
        // A purchase with a protocol number, which is how the report names it.
        PurchaseVatRecord r = Purchase(month, code, taxable, vat);
        r.protocolNumber = QString::fromLatin1(protocol);
        return r;
    };
    QList<PurchaseVatRecord> purchases = Purchases();
    // Protocol 00090 has two rows of month "13" and is named once; the others add one record each,
    // of month "" and of month "1".
    purchases << purchase("13", "00090", "22", 10000, 2200) << purchase("13", "00090", "10", 1000, 100)
              << purchase("", "00091", "22", 500, 110) << purchase("1", "00092", "4", 700, 28);
    fill("ia", purchases);
    QList<SalesVatRecord> sales = Sales();
    sales << Sale("13", "1", "00090", "01/12/2024", "22", 3000, 660);
    fill("iv", sales);
    QList<ReceiptsVatRecord> receipts = Receipts();
    ReceiptsVatRecord day = Receipt("", "22", 409.84, 90.16);
    // The receipts' date in yyyymmdd is what the report shows as 05/03/2024.
    day.documentDate = QStringLiteral("20240305");
    receipts << day;
    fill("ic", receipts);

    const QStringList purchaseAndSaleNames{
        "La registrazione iva (protocollo 90) ha il mese \"13\": non compare nel registro di nessun mese.",
        "La registrazione iva (protocollo 91) ha il mese \"\": non compare nel registro di nessun mese.",
        "La registrazione iva (protocollo 92) ha il mese \"1\": non compare nel registro di nessun mese.",
        "La registrazione iva (fattura n. 90 del 01/12/2024) ha il mese \"13\": non compare nel "
        "registro di nessun mese."};
    const QString receiptsName = "La registrazione iva (corrispettivi del 05/03/2024) ha il mese "
                                 "\"\": non compare nel registro di nessun mese.";
    for (qsizetype n = 0; n < runs.size(); ++n) {
        SCOPED_TRACE(runs[n].name);
        const Computation c = runs[n].compute();
        ASSERT_TRUE(c.settlement);
        // Adding these records must change no figure of any run.
        ExpectSameSettlement(*c.settlement, without[n]);
        // The daily receipts are not read when the takings are ventilated.
        EXPECT_EQ(c.settlement->recordsOfNoMonth,
                  runs[n].ventilated ? purchaseAndSaleNames
                                     : purchaseAndSaleNames + QStringList{receiptsName});
    }

    // A run tells them once, as a register print does, and prints the same.
    folder.dialogs->clear();
    SettlementOptions feb = monthly(2);
    feb.note1 = QStringLiteral("Versamento non dovuto");
    // The February print must equal the page the print test expects, despite the added records.
    ASSERT_TRUE(RunSettlement(session, feb).ran);
    EXPECT_PAGES(printed(), "vatsettlement", "month-february");
    EXPECT_EQ(folder.dialogs->beeps(), 1);
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    // One box lists every record of no month, purchases and sales first, joined by carriage
    // returns and closed by one sentence.
    EXPECT_EQ(folder.dialogs->boxes()[0].text,
              (purchaseAndSaleNames + QStringList{receiptsName}).join('\r')
                  + "\rLe registrazioni non sono comprese nella liquidazione.");
    EXPECT_EQ(folder.dialogs->boxes()[0].title, "Errore");
}

// With ventilation ticked, zero or negative takings stop the run with a box; with it unticked, the
// takings are ignored.
TEST_F(SettlementRunTest, TakingsToVentilateMustBeTyped)
{
    for (double takings : {0.0, -5.0}) {
        folder.dialogs->clear();
        SettlementOptions o = monthly(4);
        o.ventilate = true;
        o.takings = takings;
        // Zero and negative takings both count as not typed.
        EXPECT_FALSE(RunSettlement(session, o).ran);
        ASSERT_EQ(folder.dialogs->boxes().size(), 1);
        EXPECT_EQ(folder.dialogs->boxes()[0].text, "Non è stato inserito l'importo");
        EXPECT_EQ(folder.dialogs->boxes()[0].title, "Errore");
    }
    // Ticked off, the takings are ignored.
    SettlementOptions o = monthly(4);
    o.takings = 0;
    // Without ventilate, takings of 0 do not stop the run.
    EXPECT_TRUE(RunSettlement(session, o).ran);
}

// The periodic window's presets for a date, how its controls enable one another, its refusal of
// empty takings, and the options it hands back.
TEST_F(SettlementRunTest, PeriodicWindowPresetsAndOptionRules)
{
    // Opened as on 15 March 2024, the window presets month index 2 and quarter index 0.
    LIQIVA window(session, nullptr, QDate(2024, 3, 15));
    EXPECT_TRUE(window.Option1->isChecked());
    EXPECT_TRUE(window.mese[2]->isChecked());
    EXPECT_TRUE(window.trim[0]->isChecked());
    EXPECT_TRUE(window.Check4->isChecked());
    EXPECT_FALSE(window.Check5->isEnabled());
    EXPECT_FALSE(window.text600->isEnabled());
    EXPECT_TRUE(window.text3->isHidden());

    // Option2 enables Check5, and Check5 in turn enables text600.
    window.Option2->click();
    EXPECT_TRUE(window.Check5->isEnabled());
    EXPECT_FALSE(window.text600->isEnabled());
    window.Check5->click();
    EXPECT_TRUE(window.text600->isEnabled());
    window.text600->setValue(2.5);
    // Clicking Option1 again unticks and disables Check5 and sets text600 back to 0.
    window.Option1->click();
    EXPECT_FALSE(window.Check5->isChecked());
    EXPECT_FALSE(window.Check5->isEnabled());
    EXPECT_DOUBLE_EQ(window.text600->value(), 0);

    // Check2 shows text3 and Text8; command1 with them empty gives the takings box.
    window.Check2->click();
    EXPECT_FALSE(window.text3->isHidden());
    EXPECT_FALSE(window.Text8->isHidden());
    window.command1->click();  // takings empty
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_EQ(folder.dialogs->boxes()[0].text, "Non è stato inserito l'importo");

    // A quarterly run takes the quarter whatever month is chosen.
    window.Check2->click();
    window.Option2->click();
    window.trim[1]->click();
    // options() reads the window: Option2 with trim[1] gives a quarterly run of quarter 2 while
    // mese[2] stays ticked.
    const SettlementOptions o = window.options();
    EXPECT_EQ(o.kind, PeriodKind::Quarterly);
    EXPECT_EQ(o.quarter, 2);
}

// The annual window takes its heading's year from the session and refuses to run with empty
// takings.
TEST_F(SettlementRunTest, AnnualWindowShowsTheYearAndRefusesEmptyTakings)
{
    LIQIVA1 window(session);
    EXPECT_EQ(window.Label1->text(), "Dati riepilogativi Iva 2024");
    EXPECT_TRUE(window.Check3->isChecked());
    EXPECT_TRUE(window.text3->isHidden());
    // Check2 shows text3; command1 with it empty gives the takings box.
    window.Check2->click();
    EXPECT_FALSE(window.text3->isHidden());
    window.command1->click();
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_EQ(folder.dialogs->boxes()[0].text, "Non è stato inserito l'importo");
}

} // namespace

namespace {

// Amounts stand right-aligned in their 14 columns; one that fills its column
// or is wider keeps a blank from the figure before it and the line grows;
// descriptions are cut to their column and lose control characters.
TEST(SettlementPrint, AmountsNeverTouchAndDescriptionsStayInTheirColumns)
{
    // A settlement built in memory with three code rows; only PurchaseLines is exercised.
    Settlement s;
    s.table[1] = {QStringLiteral("22"), 22, 0, QStringLiteral("Aliquota ordinaria 22%")};
    s.table[2] = {QStringLiteral("ES"), 0, 0, QStringLiteral("Esente art. 10 DPR 633/72")};
    // The tab and the escape character must not reach the print, so the description prints as
    // "Nonimp. art. 8".
    s.table[3] = {QStringLiteral("N8"), 0, 0, QStringLiteral("Non\timp.\x1b art. 8")};
    const auto money = [](double amount) { return Currency::fromDouble(amount); };
    const QString b17(17, ' ');
    const struct {
        const char *name;
        double taxable;
        double vat;
        QString rateRow;
        QString totalsRow;
    } cases[] = {
        {"ordinary", 1000, 220, "22" + QString(15, ' ') + "      1.000,00        220,00",
         b17 + "      1.000,00        220,00"},
        {"filling the columns", 999999999.99, -99999999.99,
         "22" + QString(15, ' ') + "999.999.999,99 -99.999.999,99",
         b17 + "999.999.999,99 -99.999.999,99"},
        {"wider than the columns", 22222224663753.40, 2222222466375.39,
         "22" + QString(15, ' ') + "22.222.224.663.753,40 2.222.222.466.375,39",
         b17 + "22.222.224.663.753,40 2.222.222.466.375,39"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Slot 1 takes the case's amounts; slots 2 and 3, in the exempt section, keep the same
        // rows in every case.
        s.purchases[1] = {money(c.taxable), money(c.vat)};
        s.purchases[2] = {money(300), Currency()};
        s.purchases[3] = {money(99999999999.99), Currency()};
        const QStringList lines = PurchaseLines(s);
        const int normal = int(lines.indexOf(QStringLiteral("IVA NORMALE")));
        ASSERT_GE(normal, 0);
        // The rate row is two lines under the section heading and its totals row four lines under
        // it.
        EXPECT_EQ(lines.value(normal + 2), c.rateRow);
        EXPECT_EQ(lines.value(normal + 4), c.totalsRow);
        const int exempt = int(lines.indexOf(QStringLiteral("ESENTE - NON SOGGETTO")));
        ASSERT_GE(exempt, 0);
        // "Esente art. 10 DPR 633/72" is cut to its first 15 characters, and 300,00 stands
        // right-aligned in 14 columns.
        EXPECT_EQ(lines.value(exempt + 2), "Esente art. 10 " + QString(8, ' ') + "300,00");
        EXPECT_EQ(lines.value(exempt + 3), "Nonimp. art. 8 99.999.999.999,99");
        EXPECT_EQ(lines.value(exempt + 5), QString(15, ' ') + "100.000.000.299,99");
    }
}

} // namespace
