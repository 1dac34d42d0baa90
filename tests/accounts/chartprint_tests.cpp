#include "chartfixture.h"

#include "accounts/chartprint.h"
#include "platform/print/printengine.h"

namespace {

const QString Date = QStringLiteral("05/03/2024");

QString rule()
{
    return QString(95, QChar(0x00AF));
}

} // namespace

class ChartPrintTest : public EmptyChartTest {
protected:
    void SetUp() override
    {
        EmptyChartTest::SetUp();
        session().company.name = QStringLiteral("Rossi Srl");
        put("00001", "m", "Crediti", "p");
        put("00005", "cc", "Crediti clienti", "p", "00001", "00005");
        put("00060", "c", "Bianchi & C.", "p", "00001", "00005");
        put("00003", "m", "Ricavi", "e");
        put("00009", "cc", "Ricavi diversi", "e", "00003", "00009");
        put("00070", "s", "Vendite", "e", "00003", "00009");
        put("00080", "f", "Verdi Spa", "p", "00002", "00006");
        setTotals("00070", 0, 0, 1234567.891);
        setTotals("00001", -0.5, 0, 0);
    }

    QStringList heading(int page) const
    {
        return {rule(), ChartPrintHeading(Date, page), "Rossi Srl", rule(),
                ChartPrintColumnHeading()};
    }
};

TEST_F(ChartPrintTest, HeadingAndLineTexts)
{
    EXPECT_EQ(ChartPrintHeading(Date, 1),
              "Data: 05/03/2024" + QString(24, ' ') + "PIANO DEI CONTI" + QString(31, ' ')
                  + "Pag.  1");
    EXPECT_EQ(ChartPrintColumnHeading().size(), 94);

    AccountRecord r = AccountRecord::fields().blank();
    r.description = "Ricavi";
    r.kind = "m";
    r.openingBalance = -0.5;
    r.progressiveCredit = 1234567.891;
    r.balance = -1234568.39;
    const QString amounts = "           -0,50           0,00   1.234.567,89   -1.234.568,39";
    EXPECT_EQ(ChartPrintEntryLine(r, ChartPrintOrder::Alphabetical),
              "*Ricavi" + QString(24, ' ') + amounts);
    EXPECT_EQ(ChartPrintEntryLine(r, ChartPrintOrder::ByGroup), "Ricavi  " + QString(24, ' ') + amounts);
    r.kind = "cc";
    EXPECT_EQ(ChartPrintEntryLine(r, ChartPrintOrder::ByGroup), " Ricavi " + QString(24, ' ') + amounts);
    EXPECT_EQ(ChartPrintEntryLine(r, ChartPrintOrder::Alphabetical), " Ricavi" + QString(24, ' ') + amounts);
    r.kind = "s";
    EXPECT_EQ(ChartPrintEntryLine(r, ChartPrintOrder::ByGroup), "  Ricavi" + QString(24, ' ') + amounts);
}

TEST_F(ChartPrintTest, ByGroupListsPatrimonialThenEconomicWithBlankLines)
{
    const QList<QStringList> pages =
        BuildChartPrint(session(), {ChartPrintOrder::ByGroup, false, true}, Date);
    ASSERT_EQ(pages.size(), 1);
    QStringList expected = heading(1);
    const auto line = [](const char *d, const char *k, double opening = 0, double credit = 0) {
        AccountRecord r = AccountRecord::fields().blank();
        r.description = d;
        r.kind = k;
        r.openingBalance = opening;
        r.progressiveCredit = credit;
        r.balance = opening - credit;
        return ChartPrintEntryLine(r, ChartPrintOrder::ByGroup);
    };
    expected << " " << line("Crediti", "m", -0.5) << line("Crediti clienti", "cc")
             << " " << line("Verdi Spa", "f")  // customers left out, suppliers asked for
             << " "  // the economic section's own blank line
             << " " << line("Ricavi", "m") << line("Ricavi diversi", "cc")
             << line("Vendite", "s", 0, 1234567.891) << rule();
    EXPECT_EQ(pages.first(), expected);
}

TEST_F(ChartPrintTest, PageBreaksAfterTheEntryThatPassesThePageLength)
{
    session().print.linesPerPage = 7;
    const QList<QStringList> pages =
        BuildChartPrint(session(), {ChartPrintOrder::Alphabetical, true, false}, Date);
    // Printed: Bianchi, Crediti, Crediti clienti, Ricavi, Ricavi diversi, Vendite.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages.at(0).mid(0, 5), heading(1));
    EXPECT_EQ(pages.at(0).size(), 5 + 3 + 1);
    EXPECT_TRUE(pages.at(0).at(5).startsWith(" Bianchi & C."));
    EXPECT_TRUE(pages.at(0).at(6).startsWith("*Crediti "));
    EXPECT_EQ(pages.at(0).last(), rule());
    EXPECT_EQ(pages.at(1).mid(0, 5), heading(2));
    EXPECT_TRUE(pages.at(1).at(5).startsWith("*Ricavi "));
    EXPECT_TRUE(pages.at(1).at(7).startsWith(" Vendite "));
    EXPECT_EQ(pages.at(1).size(), 5 + 3 + 1);
    // The last entry filled page 2: page 3 is its heading and the closing rule.
    EXPECT_EQ(pages.at(2), heading(3) << rule());
}

TEST_F(ChartPrintTest, PrintGoesThroughTheEngine)
{
    PrintChart(session(), {ChartPrintOrder::Alphabetical, false, false}, true);
    ASSERT_EQ(dialogs().requests().size(), 1);  // the preview, shown modally
    const Print::PrintDocument &document = Print::engine().document();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.page(0).size(), 5 + 5 + 1);  // Verdi and Bianchi left out
}
