/*
 * Tests the print settings helpers and the PrintDocument that gathers lines onto caller pages.
 * normalized swaps unusable values for defaults, and the text readers turn margin and zoom fields
 * into numbers with fallbacks and bounds. PrintDocument is driven through begin, addLine, newPage
 * and end before its pages, line count and settings are checked. sheets cuts each caller page into
 * pieces of a fixed number of lines for printing.
 */
#include "platform/print/printdocument.h"
#include "platform/print/printsettings.h"

#include <gtest/gtest.h>

using namespace Print;

// A font size or page length of 0 is replaced by the default, a negative margin becomes 0, and an
// all-blank font name is replaced too.
TEST(PrintSettingsTest, UnusableSizesTakeTheStoredDefaults)
{
    Settings s;
    s.fontSize = 0;
    s.linesPerPage = 0;
    s.leftMarginMm = -4;
    s.fontName = QStringLiteral("   ");
    const Settings n = normalized(s);
    EXPECT_EQ(n.fontSize, 10);
    EXPECT_EQ(n.linesPerPage, 65);
    EXPECT_EQ(n.leftMarginMm, 0);
    EXPECT_EQ(n.fontName, QStringLiteral("Courier New"));

    // Usable values pass unchanged, fractional font sizes included.
    s.fontSize = 8.5;
    s.linesPerPage = 70;
    EXPECT_EQ(normalized(s).fontSize, 8.5);
    EXPECT_EQ(normalized(s).linesPerPage, 70);
}

TEST(PrintSettingsTest, MarginTexts)
{
    // Comma or point is the decimal mark, and "mm" and leading blanks are optional. Empty,
    // unreadable and negative texts all read as 0.
    const struct { const char *text; double mm; } cases[] = {
        {"12mm", 12}, {"0mm", 0}, {"7,5mm", 7.5}, {"7.5 mm", 7.5}, {" 20", 20},
        {"", 0}, {"mm", 0}, {"abc", 0}, {"-3mm", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(millimetresFromText(QString::fromUtf8(c.text)), c.mm) << c.text;
}

TEST(PrintSettingsTest, ZoomTextIsReadAndHeldInRange)
{
    // Empty text, unreadable text, a percent sign, inf and nan fall back to 100. Readable values
    // are held to the range 10 to 500, so 5 gives 10 and 1000 gives 500.
    const struct { const char *text; double zoom; } cases[] = {
        {"80", 80}, {" 150 ", 150}, {"75,5", 75.5}, {"", 100}, {"abc", 100}, {"80%", 100},
        {"0", 10}, {"5", 10}, {"-40", 10}, {"1000", 500}, {"inf", 100}, {"nan", 100},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(zoomFromText(QString::fromUtf8(c.text)), c.zoom) << c.text;
}

TEST(PrintSettingsTest, HashMask)
{
    // A value of 0 gives an empty mask, and fractions round to the nearest whole number: 12.6
    // gives "13".
    EXPECT_EQ(formatHashes(0), QString());
    EXPECT_EQ(formatHashes(95), QStringLiteral("95"));
    EXPECT_EQ(formatHashes(12.6), QStringLiteral("13"));
    EXPECT_EQ(formatHashes(1234), QStringLiteral("1234"));
}

TEST(PrintDocumentTest, LinesGoOnTheCallersPages)
{
    PrintDocument doc;
    EXPECT_EQ(doc.pageCount(), 0);
    // begin opens the first page at once, so the count is 1 before any line.
    doc.begin(Settings(), false);
    EXPECT_TRUE(doc.isOpen());
    EXPECT_EQ(doc.pageCount(), 1);
    doc.addLine(QStringLiteral("uno"));
    // An empty string is kept as a line of its own on the page.
    doc.addLine(QString());
    doc.newPage();
    doc.addLine(QStringLiteral("due"));
    doc.end();
    EXPECT_FALSE(doc.isOpen());
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.page(0), QStringList({QStringLiteral("uno"), QString()}));
    EXPECT_EQ(doc.page(1), QStringList({QStringLiteral("due")}));
    // The line count covers all pages: 2 on the first plus 1 on the second.
    EXPECT_EQ(doc.lineCount(), 3);
}

TEST(PrintDocumentTest, BeginForgetsAnAbortedDocument)
{
    PrintDocument doc;
    Settings settings;
    settings.fontSize = 0;
    // This document is begun but never ended, and its font size of 0 is unusable.
    doc.begin(settings, true);
    doc.addLine(QStringLiteral("interrotta"));
    doc.newPage();

    // A second begin throws away the unfinished pages and the preview flag and takes the new
    // settings.
    doc.begin(Settings(), false);
    EXPECT_FALSE(doc.preview());
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.page(0).isEmpty());
    EXPECT_EQ(doc.settings().fontSize, 10);
}

TEST(PrintDocumentTest, OverFullPagesGoOnOverFurtherSheets)
{
    // Each case gives line counts per caller page, lines per sheet, and the expected sheets as
    // page, first line and line count. A 12-line page on 5-line sheets gives sheets starting at 0,
    // 5 and 10 with 5, 5 and 2 lines. An empty page still gets one empty sheet, and 0 lines per
    // sheet is taken as one line a sheet.
    const struct { QList<int> pageLines; int perSheet; QList<Sheet> sheets; } cases[] = {
        {{3}, 5, {{0, 0, 3}}},
        {{5}, 5, {{0, 0, 5}}},
        {{0}, 5, {{0, 0, 0}}},
        {{12, 2}, 5, {{0, 0, 5}, {0, 5, 5}, {0, 10, 2}, {1, 0, 2}}},
        {{2, 0, 1}, 5, {{0, 0, 2}, {1, 0, 0}, {2, 0, 1}}},
        {{3}, 0, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}}},
    };
    for (const auto &c : cases) {
        PrintDocument doc;
        doc.begin(Settings(), true);
        for (int p = 0; p < c.pageLines.size(); ++p) {
            if (p > 0)
                doc.newPage();
            for (int i = 0; i < c.pageLines.at(p); ++i)
                doc.addLine(QString::number(i));
        }
        const QList<Sheet> sheets = doc.sheets(c.perSheet);
        ASSERT_EQ(sheets.size(), c.sheets.size());
        for (int i = 0; i < sheets.size(); ++i) {
            EXPECT_EQ(sheets.at(i).page, c.sheets.at(i).page);
            EXPECT_EQ(sheets.at(i).firstLine, c.sheets.at(i).firstLine);
            EXPECT_EQ(sheets.at(i).lineCount, c.sheets.at(i).lineCount);
        }
    }
}
