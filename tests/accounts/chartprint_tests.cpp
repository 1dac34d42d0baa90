#include "chartfixture.h"

#include "accounts/chartprint.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "support/expectedpages.h"

#include <QFileInfo>

namespace {

const QString Date = QStringLiteral("05/03/2024");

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

// The two orders as whole pages, checked by hand: the heading block on every
// page, the blank line before each group, the economic section after its own
// blank line, and a break after the entry that passes the page length, with
// the rule closing every page.
TEST_F(ChartPrintTest, WholePages)
{
    struct Case {
        const char *expected;
        ChartPrintOptions options;
        int linesPerPage;
    };
    const Case cases[] = {
        {"chart-by-group-suppliers", {ChartPrintOrder::ByGroup, false, true}, 65},
        {"chart-alphabetical-customers-7-lines", {ChartPrintOrder::Alphabetical, true, false}, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        session().print.linesPerPage = c.linesPerPage;
        EXPECT_FALSE(PrintChart(session(), c.options, true, Date));  // the preview closed unprinted
        EXPECT_PAGES(Print::engine().document().pages(), "accounts", c.expected);
    }
}

// A description as long as its column, amounts as wide as theirs: a blank
// still parts every column.
TEST_F(ChartPrintTest, ColumnsNeverTouch)
{
    AccountRecord r = AccountRecord::fields().blank();
    r.description = QString(30, 'D');
    r.kind = "s";
    r.openingBalance = -1234567890.12;
    r.progressiveDebit = 9876543210.98;
    r.progressiveCredit = 1234567890.12;
    r.balance = -9876543210.98;
    const QString line = ChartPrintEntryLine(r, ChartPrintOrder::ByGroup);
    EXPECT_EQ(line.split(' ', Qt::SkipEmptyParts),
              QStringList({QString(30, 'D'), "-1.234.567.890,12", "9.876.543.210,98",
                           "1.234.567.890,12", "-9.876.543.210,98"}));
}

// The print reaches paper whole: at 10 points without margins and at 12
// points, every line of the PDF reads as printed, amounts and rules included.
TEST_F(ChartPrintTest, PdfShowsEveryLineWhole)
{
    setTotals("00070", 0, 987654321.5, 1234567.891);
    Print::engine().setCurrentPrinter(Print::pdfPrinterName());
    for (const int size : {10, 12}) {
        SCOPED_TRACE(size);
        session().print.fontSize = size;
        session().print.leftMargin = "0mm";
        session().print.topMargin = "0mm";
        const QString path = folder.filePath(QStringLiteral("piano%1.pdf").arg(size));
        dialogs().scriptSaveFile(path);
        EXPECT_TRUE(PrintChart(session(), {ChartPrintOrder::ByGroup, true, true}, false, Date));
        EXPECT_TRUE(PdfShowsLinesWhole(path, Print::engine().document().pages()));
        // Proposed in the program's folder under what it holds, and the user's alone.
        EXPECT_TRUE(dialogs().requests().last().folder.startsWith(
            session().programFolder + QStringLiteral("Temp/Piano dei conti ")))
            << dialogs().requests().last().folder.toStdString();
        EXPECT_EQ(QFileInfo(path).permissions() & 0x7077,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}
