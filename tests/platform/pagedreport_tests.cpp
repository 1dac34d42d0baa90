/*
 * Tests the paged report that writes through a PrintEngine, and the text helpers it relies on.
 * Each fixture test points the engine at the PDF printer and installs scripted dialogs, so a
 * preview or save-file request gets the script's answer instead of a user's. The paging test calls
 * startPage, line, lines, uncountedLines, breakPageIfFull and finish in order, then compares the
 * engine document's pages line by line. The other tests give fixed inputs to the page-number,
 * right-alignment and printable-text helpers and expect exact strings.
 */
#include "print_testing.h"

#include "support/scripteddialogs.h"

#include "platform/print/pagedreport.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Print;

namespace {

class PagedReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a widget application no dialog can be made, so the test is skipped rather than
        // failed.
        if (!ensureWidgetApplication())
            GTEST_SKIP() << "needs a QApplication";
        // With the PDF printer current, a print from these tests goes to a file and not to a
        // printer of the machine.
        engine.setCurrentPrinter(pdfPrinterName());
    }

    // Only the page length changes; with 4 the two heading lines leave room before the break, and
    // the expected pages show the break comes after c.
    Settings settings(int linesPerPage)
    {
        Settings s;
        s.linesPerPage = linesPerPage;
        return s;
    }

    // Two heading lines per page, which is why lineCount is 2 right after startPage.
    static QStringList heading(int page) { return {QStringLiteral("Titolo Pag. %1").arg(page), "---"}; }

    // Members are destroyed in reverse order, so the engine goes before the scripted dialogs it
    // may call.
    ScopedDialogs dialogs;
    PrintEngine engine;
};

} // namespace

// Headings count, a full page closes with the footer and the next opens with
// its heading and number; uncounted lines never break a page; a page closed
// by choice gets no footer.
TEST_F(PagedReportTest, CountsBreaksAndNumbersPages)
{
    // The third argument turns on the preview, which is why finish later waits on the scripted
    // modal dialog.
    PagedReport report(engine, settings(4), true);
    report.setHeading(heading);
    report.setFooter("===");
    // The page numbers start from 7, so the pages read 7, 8 and 9, while pageIndex still counts 0,
    // 1, 2.
    report.setFirstPageNumber(7);
    report.startPage();
    EXPECT_EQ(report.lineCount(), 2);
    // After c the count has passed the limit, so breakPageIfFull closes page 7 with the footer and
    // opens page 8 with its heading.
    for (const char *text : {"a", "b", "c"}) {
        report.line(text);
        report.breakPageIfFull();
    }
    // These lines go onto page 8 but leave the count at the heading's 2, so the next check does
    // not break.
    report.uncountedLines({"x", "y", "z"});
    EXPECT_FALSE(report.breakPageIfFull());
    // The counted lines bring the count to 5, so the page reports full, but lines does not break
    // it by itself.
    report.lines({"d", "e", "f"});
    EXPECT_TRUE(report.isFull());
    // Starting a page by hand closes page 8 without a footer, as the second expected page shows.
    report.startPage();
    report.line("g");
    EXPECT_EQ(report.pageNumber(), 9);
    EXPECT_EQ(report.pageIndex(), 2);
    // The script's result of 0 leaves the preview not accepted, so nothing is printed.
    dialogs->scriptModal([](QDialog &) { return 0; });
    EXPECT_FALSE(report.finish());  // the preview closed without printing

    const QList<QStringList> expected = {
        {"Titolo Pag. 7", "---", "a", "b", "c", "==="},
        {"Titolo Pag. 8", "---", "x", "y", "z", "d", "e", "f"},
        {"Titolo Pag. 9", "---", "g"},
    };
    EXPECT_EQ(engine.document().pages(), expected);
}

TEST_F(PagedReportTest, FinishPrintsWithoutPreview)
{
    // The file lives in the shared temporary folder and is removed once its pages have been
    // counted.
    const QString path = QDir::temp().filePath(QStringLiteral("ledrano-pagedreport-test.pdf"));
    // The next save-file request gets this path, so the PDF printer writes here.
    dialogs->scriptSaveFile(path);
    {
        PagedReport report(engine, settings(65), false);
        report.startPage();
        report.line("Totale");
        EXPECT_TRUE(report.finish());
        // A finished report is closed, so a second finish prints nothing and returns false.
        EXPECT_FALSE(report.finish());  // once only
    }
    EXPECT_EQ(pdfPages(path).size(), 1);
    QFile::remove(path);

    // A report left unfinished is dropped, not printed.
    {
        // This report goes out of scope without finish: the engine's document ends up closed and
        // no dialog is asked for.
        PagedReport report(engine, settings(65), false);
        report.startPage();
        report.line("Mai stampato");
    }
    EXPECT_FALSE(engine.document().isOpen());
    EXPECT_EQ(dialogs->pending(), 0);
}

// Plain pads to two characters (5 gives " 5"; -5 already has two). YearAndPage joins year and page
// with a slash, and page 0 leaves only "2024/". LineEndingWith pads a five-character text with
// three blanks to width 8 before " 5". A text longer than 8 is not cut, and the number follows
// right after it.
TEST(PageNumberText, FormsOfThePrints)
{
    EXPECT_EQ(PageNumberText(PageNumbering::None, "2024", 5), "");
    EXPECT_EQ(PageNumberText(PageNumbering::Plain, "2024", 5), " 5");
    EXPECT_EQ(PageNumberText(PageNumbering::Plain, "2024", -5), "-5");
    EXPECT_EQ(PageNumberText(PageNumbering::YearAndPage, "2024", 12), "2024/12");
    EXPECT_EQ(PageNumberText(PageNumbering::YearAndPage, "2024", 0), "2024/");
    EXPECT_EQ(LineEndingWith("Rossi", 8, " 5"), "Rossi    5");
    EXPECT_EQ(LineEndingWith("Rossi S.r.l.", 8, " 5"), "Rossi S.r.l. 5");
}

TEST(AppendRightAligned, FillsTheColumnAndNeverTouchesTheFigureBefore)
{
    // The text is right-aligned in a column of the given width added after the line. With "Alfa  "
    // and "12,50" that gives 6 + 8 = 14 characters. A text as wide as the column or wider is
    // appended as it stands. Only when the line ends in a non-blank does one blank go between
    // them. An empty text still adds the full column of blanks.
    const struct {
        const char *line;
        const char *text;
        int width;
        const char *result;
    } cases[] = {
        {"Alfa  ", "12,50", 8, "Alfa     12,50"},
        {"Alfa  ", "12345,50", 8, "Alfa  12345,50"},      // fills its column after a blank
        {"1234,50", "12345,50", 8, "1234,50 12345,50"},   // would touch: one blank, line grows
        {"1234,50", "123456789,50", 8, "1234,50 123456789,50"},
        {"Alfa  ", "123456789,50", 8, "Alfa  123456789,50"},
        {"", "12345,50", 8, "12345,50"},
        {"1234,50", "", 8, "1234,50        "},
    };
    for (const auto &c : cases) {
        QString line = QString::fromLatin1(c.line);
        AppendRightAligned(line, QString::fromLatin1(c.text), c.width);
        EXPECT_EQ(line, QString::fromLatin1(c.result)) << c.line << " + " << c.text;
    }
}

TEST(PrintableText, DropsControlCharactersAndDirectionOverrides)
{
    // Tab, CR, LF, escape, direction overrides and isolates, DEL and NEL are dropped. The
    // printable characters left over from an escape sequence stay.
    EXPECT_EQ(PrintableText(QStringLiteral("Alfa\tS.r.l.\r\n\x1b[2J\u202E\u2066\x7f\u0085")),
              QStringLiteral("AlfaS.r.l.[2J"));
    // Accented letters, dashes, guillemets and the euro sign are printable and pass unchanged.
    EXPECT_EQ(PrintableText(QStringLiteral("Società – «Più» €")), QStringLiteral("Società – «Più» €"));
    PrintDocument doc;
    doc.begin(Settings{}, true);
    // addLine filters its text too: the bell character never reaches the page.
    doc.addLine(QStringLiteral("Rossi\x07 Spa"));
    EXPECT_EQ(doc.page(0).value(0), QStringLiteral("Rossi Spa"));
}
