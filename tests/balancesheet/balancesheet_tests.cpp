#include "balancesheet/BIL.h"
#include "balancesheet/balancesheetprint.h"
#include "balancesheet/balancesheettables.h"
#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "journal/posting.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "support/expectedpages.h"
#include "support/programfolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace BalanceSheet;

namespace {

// Company "AB" in 2024 with the chart of a fresh installation and a few
// accounts of its own:
//   "Crediti" > "Disponibilità liquide" > "Cassa", "Banca"
//   "Crediti clienti" > customer "Bianchi S.p.A."; "Agenti" > agent "Neri Mario"
//   "Costi diversi" > "Affitti passivi", "Consulenze"
//   "Ricavi diversi" > "Vendite merci"
class BalanceSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.setUpData(QStringLiteral("2024")));
        folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2024"));
        ASSERT_TRUE(folder.openCompanyFiles());
        session.today = QStringLiteral("31/12/2024");
        session.company.name = QStringLiteral("Rossi S.r.l.");
        session.company.address = QStringLiteral("Via Roma 1");
        session.company.city = QStringLiteral("37100 Verona");
        session.company.vatNumber = QStringLiteral("01234567897");
        Print::engine().setCurrentPrinter(Print::pdfPrinterName());

        const QString receivables(ReceivablesAccount);
        const QString payables(PayablesAccount);
        add("00060", "Disponibilità liquide", AccountKind::Account, receivables, "00060");
        add("00061", "Cassa", AccountKind::Subaccount, receivables, "00060");
        add("00062", "Banca", AccountKind::Subaccount, receivables, "00060");
        add("00070", "Bianchi S.p.A.", AccountKind::Customer, receivables, QString(CustomersAccount));
        add("00071", "Neri Mario", AccountKind::Agent, payables, QString(AgentsAccount));
        add("00080", "Affitti passivi", AccountKind::Subaccount, QString(CostsAccount),
            QString(SundryCostsAccount), AccountNature::Economic);
        add("00081", "Consulenze", AccountKind::Subaccount, QString(CostsAccount),
            QString(SundryCostsAccount), AccountNature::Economic);
        add("00090", "Vendite merci", AccountKind::Subaccount, QString(RevenuesAccount),
            QString(SundryRevenuesAccount), AccountNature::Economic);
    }

    void add(const QString &code, const char *description, QLatin1StringView kind,
             const QString &group, const QString &account,
             QLatin1StringView nature = AccountNature::Patrimonial)
    {
        AccountRecord r = AccountRecord::fields().blank();
        r.description = QString::fromUtf8(description);
        r.kind = kind;
        r.nature = nature;
        r.groupNumber = group;
        r.accountNumber = account;
        r.hierarchyCode = group + account + code;
        r.kindSearchKey = KindSearchKey(kind, r.description);
        r.partySearchKey = PartySearchKey(kind, r.description);
        ASSERT_EQ(WriteRecord(session.accountFile, code, r, Isam::PutMode::Insert), Isam::StatusOk);
    }

    struct Row {
        const char *account;
        double debit;
        double credit;
    };
    // A generic entry posted as the entry window posts it.
    void post(const char *date, std::initializer_list<Row> rows)
    {
        Journal::GenericEntry entry;
        entry.registrationDate = QString::fromLatin1(date);
        entry.documentDate = entry.registrationDate;
        entry.description = QStringLiteral("Movimento");
        int i = 0;
        for (const Row &row : rows)
            entry.rows[i++] = {QString::fromUtf8(row.account), QString(), row.debit, row.credit};
        ASSERT_TRUE(Journal::WriteGenericRegistration(session, entry,
                                                      Journal::PostingSites::GenericEntry)
                        .registrationNumber);
    }

    // A year of a small trading firm: a profit of 3.200,00.
    void postTheYear()
    {
        post("02/01/2024", {{"Cassa", 5000, 0}, {"Iva vendite", 0, 5000}});  // capital, say
        post("15/02/2024", {{"Bianchi S.p.A.", 12200, 0}, {"Vendite merci", 0, 10000},
                            {"Iva vendite", 0, 2200}});
        post("01/03/2024", {{"Affitti passivi", 4800, 0}, {"Banca", 0, 4800}});
        post("10/04/2024", {{"Banca", 12200, 0}, {"Bianchi S.p.A.", 0, 12200}});
        post("30/06/2024", {{"Consulenze", 1500, 0}, {"Neri Mario", 0, 1500}});
        post("30/09/2024", {{"Bianchi S.p.A.", 500, 0}, {"Vendite merci", 0, 500}});
        post("20/12/2024", {{"Consulenze", 1000, 0}, {"Cassa", 0, 1000}});
    }

    static QList<QStringList> printed() { return Print::engine().document().pages(); }

    PrintOptions options(Source source) const
    {
        PrintOptions o;
        o.source = source;
        o.firstDay = QStringLiteral("01/01/2024");
        o.lastDay = QStringLiteral("31/12/2024");
        o.printDate = QStringLiteral("31/12/2024");
        return o;
    }

    // Prints into the preview, which the scripted dialogs close unprinted.
    QList<QStringList> print(const PrintOptions &o)
    {
        EXPECT_FALSE(RunBalanceSheet(session, o, true));
        return printed();
    }

    static QMap<QString, double> nonZero(const Table &table)
    {
        QMap<QString, double> amounts;
        for (const Entry &e : table.entries) {
            if (e.amount != Currency())
                amounts.insert(e.accountCode, e.amount.value().toDouble());
        }
        return amounts;
    }

    TestProgramFolder folder;
    Session &session = folder.session;
};

} // namespace

// Over the whole year, the chart's balances and the journal's lines are the
// same amounts: the two sheets list the same lines under the same headings.
TEST_F(BalanceSheetTest, BothSourcesGiveTheSameSheetForTheYear)
{
    postTheYear();
    const Period year{"20240101", "20241231"};
    for (const bool patrimonial : {true, false}) {
        SCOPED_TRACE(patrimonial ? "patrimonial" : "economic");
        const auto fill = patrimonial ? FillPatrimonialTable : FillEconomicTable;
        const Table chart = fill(session, Source::ChartBalances, year);
        const Table journal = fill(session, Source::JournalMovements, year);
        EXPECT_EQ(nonZero(chart), nonZero(journal));
        EXPECT_EQ(chart.positiveTotal, journal.positiveTotal);
        EXPECT_EQ(chart.negativeTotal, journal.negativeTotal);
    }

    QList<QStringList> fromChart = print(options(Source::ChartBalances));
    QList<QStringList> fromJournal = print(options(Source::JournalMovements));
    ASSERT_EQ(fromChart.size(), 4);
    ASSERT_EQ(fromJournal.size(), 4);
    // Only the page headings differ: the journal's name its period.
    for (int page = 0; page < 4; ++page) {
        EXPECT_TRUE(fromJournal[page][1].contains("(01/01/2024-31/12/2024)"));
        fromChart[page].removeAt(1);
        fromJournal[page].removeAt(1);
    }
    EXPECT_EQ(fromChart, fromJournal);
}

// The year's result is revenues minus costs, and assets minus liabilities.
TEST_F(BalanceSheetTest, ResultIsRevenuesMinusCosts)
{
    postTheYear();
    const Period year{"20240101", "20241231"};
    const Table economic = FillEconomicTable(session, Source::JournalMovements, year);
    EXPECT_EQ(economic.positiveTotal, Currency::fromDouble(4800 + 1500 + 1000));
    EXPECT_EQ(economic.negativeTotal, Currency::fromDouble(10500));
    EXPECT_DOUBLE_EQ(economic.difference().value().toDouble(), -3200);  // a profit
    const Table patrimonial = FillPatrimonialTable(session, Source::JournalMovements, year);
    EXPECT_DOUBLE_EQ(patrimonial.difference().value().toDouble(), 3200);  // the same profit
}

// Whole pages, checked by hand: a table of small charts and settings.
TEST_F(BalanceSheetTest, WholePages)
{
    struct Case {
        const char *expected;
        Source source;
        const char *firstDay;
        const char *lastDay;
        int linesPerPage;
        bool companyBlock;
        bool sheetNumbering;
        bool yearAndNumber;
        qint64 firstSheet;
    };
    const Case cases[] = {
        // A profit; customers and agents under their own accounts' names.
        {"sheet-chart-company", Source::ChartBalances, "01/01/2024", "31/12/2024", 65, true, false,
         false, 1},
        // Sheets numbered from 5 as "2024/5"; pages broken inside the sections.
        {"sheet-journal-sheets-short-pages", Source::JournalMovements, "01/01/2024", "31/12/2024", 8,
         false, true, true, 5},
        // March to June: a loss, the customers in credit among the liabilities,
        // plain sheet numbers.
        {"sheet-journal-loss", Source::JournalMovements, "01/03/2024", "30/06/2024", 65, true, true,
         false, 12},
    };
    postTheYear();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        session.print.linesPerPage = c.linesPerPage;
        PrintOptions o = options(c.source);
        o.firstDay = QString::fromLatin1(c.firstDay);
        o.lastDay = QString::fromLatin1(c.lastDay);
        o.companyBlock = c.companyBlock;
        o.sheetNumbering = c.sheetNumbering;
        o.yearAndNumber = c.yearAndNumber;
        o.firstSheet = c.firstSheet;
        EXPECT_PAGES(print(o), "balancesheet", c.expected);
    }
}

TEST_F(BalanceSheetTest, EmptyChartPrintsEmptySections)
{
    PrintOptions o = options(Source::ChartBalances);
    o.companyBlock = false;
    EXPECT_PAGES(print(o), "balancesheet", "sheet-empty");
}

// The print reaches paper whole at 12 points.
TEST_F(BalanceSheetTest, PdfShowsEveryLineWhole)
{
    postTheYear();
    session.print.fontSize = 12;
    const QString path = folder.filePath(QStringLiteral("bilancio.pdf"));
    folder.dialogs->scriptSaveFile(path);
    EXPECT_TRUE(RunBalanceSheet(session, options(Source::JournalMovements), false));
    EXPECT_TRUE(PdfShowsLinesWhole(path, printed()));
}

// The chart's balances include the agents' account, as the journal's lines do.
TEST_F(BalanceSheetTest, ChartBalancesIncludeTheAgents)
{
    post("30/06/2024", {{"Consulenze", 1500, 0}, {"Neri Mario", 0, 1500}});
    const Table table = FillPatrimonialTable(session, Source::ChartBalances, {"20240101", "20241231"});
    ASSERT_GE(table.entries.size(), 3);
    EXPECT_EQ(table.entries[2], (Entry{"00007", AgentsSortKey, Currency::fromDouble(-1500)}));
    EXPECT_EQ(table.negativeTotal, Currency::fromDouble(1500));
}

// Journal lines outside the period or the working year are left out; a line
// whose account cannot be read is left out and reported once, not summed
// into whatever account was read before it.
TEST_F(BalanceSheetTest, JournalLinesOutsideThePeriodOrUnreadableAreLeftOut)
{
    post("01/03/2024", {{"Affitti passivi", 100, 0}, {"Cassa", 0, 100}});
    post("01/04/2024", {{"Affitti passivi", 40, 0}, {"Cassa", 0, 40}});
    Isam::File journal;
    ASSERT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
    JournalRegistration other;
    other.kind = QString(EntryKind::GenericEntry);
    other.registrationNumber = 90;
    other.registrationDate = QDate(2023, 12, 31);
    ASSERT_EQ(WriteRecord(journal, JournalLineKey(90), JournalLine(other, "00080", 7, 0, "2023"),
                          Isam::PutMode::Insert),
              Isam::StatusOk);
    other.registrationDate = QDate(2024, 3, 2);
    for (const int key : {91, 92}) {
        ASSERT_EQ(WriteRecord(journal, JournalLineKey(key), JournalLine(other, "99999", 5, 0, "perso"),
                              Isam::PutMode::Insert),
                  Isam::StatusOk);
    }
    CloseJournalFile(session, journal);

    const Table table = FillEconomicTable(session, Source::JournalMovements, {"20231201", "20240331"});
    EXPECT_EQ(nonZero(table), (QMap<QString, double>{{"00080", 100}}));
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_TRUE(folder.dialogs->boxes()[0].text.contains("Posizione:  1037"))
        << folder.dialogs->boxes()[0].text.toStdString();
}

TEST(BalanceSheetSort, ByKeyEmptyKeysLastStable)
{
    QList<Entry> entries{{"a", "000020000600000", {}}, {"b", "", {}},
                         {"c", "000010000500000", {}}, {"d", "00001", {}},
                         {"e", "000020000600000", {}}, {"f", "", {}}};
    SortBalanceSheetEntries(entries);
    QStringList order;
    for (const Entry &e : entries)
        order << e.accountCode;
    EXPECT_EQ(order, QStringList({"d", "c", "a", "e", "b", "f"}));
}

// The window as it opens, its dependencies and the checks before a run.
TEST_F(BalanceSheetTest, WindowOpensWithItsDefaultsAndChecksBeforeARun)
{
    BIL window(session);
    EXPECT_TRUE(window.Option1->isChecked());
    EXPECT_EQ(window.Text1->text(), "01/01/2024");
    EXPECT_EQ(window.text2->text(), "31/12/2024");
    EXPECT_EQ(window.text3->text(), "31/12/2024");
    EXPECT_EQ(window.text10->text(), "1");
    EXPECT_EQ(window.Check5->text(), "Stampa: 2024/numero");
    EXPECT_TRUE(window.Check3->isChecked());
    EXPECT_FALSE(window.text10->isEnabled());

    window.Check4->click();
    window.Check5->click();
    EXPECT_TRUE(window.text10->isEnabled());
    window.Check3->click();  // no company heading: no sheet numbers either
    EXPECT_FALSE(window.Check4->isChecked());
    EXPECT_FALSE(window.Check4->isEnabled());
    EXPECT_FALSE(window.Check5->isChecked());
    EXPECT_FALSE(window.text10->isEnabled());
    window.Check3->click();
    EXPECT_TRUE(window.Check4->isEnabled());
    EXPECT_FALSE(window.Check4->isChecked());

    // A period ending before it starts: a beep, no box, nothing printed.
    Print::engine().beginDocument(Print::Settings(), true);
    Print::engine().endDocument();
    window.text2->setText("31/12/2023");
    window.command1->click();
    EXPECT_EQ(folder.dialogs->beeps(), 1);
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
    EXPECT_EQ(Print::engine().document().pageCount(), 1);

    // Sheet 0 is refused only while sheets are numbered.
    window.text2->setText("31/12/2024");
    window.text10->setText("0");
    window.Check4->click();
    window.command1->click();
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_EQ(folder.dialogs->boxes()[0].text, "Il numero di pagina iniziale non può essere zero");
    window.Check4->click();
    window.Check2->setChecked(true);
    window.command1->click();
    EXPECT_EQ(Print::engine().document().pageCount(), 4);

    // An invalid start date stops a run from the chart too.
    window.Text1->setText("31/02/2024");
    window.command1->click();
    EXPECT_EQ(folder.dialogs->boxes().last().text, "La data inserita non è valida");
}
