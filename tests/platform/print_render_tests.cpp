#include "print_testing.h"

#include "platform/os/fonts.h"
#include "platform/print/pagelayout.h"
#include "platform/print/printers.h"

#include <QFontInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace Print;

namespace {

class PrintRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ensureWidgetApplication())
            GTEST_SKIP() << "needs a QApplication";
        ASSERT_TRUE(dir.isValid());
    }

    QString pdfOf(const PrintDocument &doc)
    {
        const QString path = dir.filePath(QStringLiteral("stampa.pdf"));
        EXPECT_TRUE(printToPdf(doc, path));
        return path;
    }

    QTemporaryDir dir;
};

QString numbered(int page, int line)
{
    return QStringLiteral("Pagina %1 riga %2").arg(page).arg(line, 2, 10, QLatin1Char('0'));
}

} // namespace

TEST_F(PrintRenderTest, WindowsFontNamesResolveToLiberation)
{
    const PageLayout layout(Settings(), defaultPaper());
    const QFontInfo info(layout.font());
    EXPECT_TRUE(info.fixedPitch());
    EXPECT_TRUE(info.family().startsWith(QStringLiteral("Liberation Mono"))) << info.family().toStdString();
    EXPECT_TRUE(Os::printerOffersFont(QStringLiteral("Courier New")));
    EXPECT_TRUE(Os::printerOffersFont(QStringLiteral("courier new")));
    EXPECT_TRUE(Os::printerOffersFont(QStringLiteral("Arial")));
    EXPECT_FALSE(Os::printerOffersFont(QStringLiteral("Nessun carattere")));
}

TEST_F(PrintRenderTest, SheetHoldsTheUsualPageInPortraitNotInLandscape)
{
    Settings settings;
    settings.topMarginMm = 10;
    const PageLayout portrait(settings, defaultPaper());
    EXPECT_GE(portrait.linesPerSheet(), 65);
    settings.orientation = Orientation::Landscape;
    const PageLayout landscape(settings, defaultPaper());
    EXPECT_LT(landscape.linesPerSheet(), 65);
    EXPECT_GT(landscape.textRect().width(), portrait.textRect().width());
}

TEST_F(PrintRenderTest, LongLinesAreCutAtTheMargin)
{
    Settings settings;
    settings.leftMarginMm = 20;
    const PageLayout layout(settings, defaultPaper());
    const QString shortLine(40, QLatin1Char('X'));
    EXPECT_EQ(layout.fitLine(shortLine), shortLine);

    const QString longLine = QString(200, QLatin1Char('X')) + QStringLiteral("FINE");
    const QString cut = layout.fitLine(longLine);
    EXPECT_TRUE(longLine.startsWith(cut));
    // Every character of a fixed-pitch font is as wide as any other.
    const double charWidth = settings.fontSize * 0.6;
    EXPECT_NEAR(cut.size(), std::floor(layout.textRect().width() / charWidth), 1);
}

TEST_F(PrintRenderTest, PdfHoldsTheLinesInOrderOnTheirPages)
{
    PrintDocument doc;
    Settings settings;
    settings.leftMarginMm = 10;
    settings.topMarginMm = 10;
    doc.begin(settings, false);
    for (int page = 1; page <= 2; ++page) {
        if (page > 1)
            doc.newPage();
        for (int line = 1; line <= 20; ++line)
            doc.addLine(numbered(page, line));
        doc.addLine(QString());
        doc.addLine(QStringLiteral("Totale  1.234.567,89  ¯¯¯"));
    }
    doc.end();

    const QStringList pages = pdfPages(pdfOf(doc));
    ASSERT_EQ(pages.size(), 2);
    for (int page = 1; page <= 2; ++page) {
        const QStringList lines = textLines(pages.at(page - 1));
        ASSERT_EQ(lines.size(), 21);
        for (int line = 1; line <= 20; ++line)
            EXPECT_EQ(lines.at(line - 1).trimmed().toStdString(), numbered(page, line).toStdString());
        // pdftotext rebuilds runs of blanks only roughly.
        EXPECT_EQ(lines.at(20).simplified().toStdString(), "Totale 1.234.567,89 ¯¯¯");
    }
}

TEST_F(PrintRenderTest, OverFullPageContinuesOnANewSheetAndLongLinesDoNotWrap)
{
    PrintDocument doc;
    doc.begin(Settings(), false);
    const PageLayout layout(doc.settings(), defaultPaper());
    const int total = layout.linesPerSheet() + 10;
    for (int line = 1; line <= total; ++line)
        doc.addLine(line == 2 ? QString(300, QLatin1Char('W')) : numbered(1, line));
    doc.end();

    const QStringList pages = pdfPages(pdfOf(doc));
    ASSERT_EQ(pages.size(), 2);
    const QStringList first = textLines(pages.at(0));
    const QStringList second = textLines(pages.at(1));
    ASSERT_EQ(first.size(), layout.linesPerSheet());
    ASSERT_EQ(second.size(), 10);
    EXPECT_EQ(first.at(0).trimmed(), numbered(1, 1));
    EXPECT_EQ(first.at(1).trimmed(), layout.fitLine(QString(300, QLatin1Char('W'))));
    EXPECT_LT(first.at(1).trimmed().size(), 300);
    EXPECT_EQ(first.at(2).trimmed(), numbered(1, 3));
    EXPECT_EQ(second.at(0).trimmed(), numbered(1, layout.linesPerSheet() + 1));
    EXPECT_EQ(second.last().trimmed(), numbered(1, total));
}

TEST_F(PrintRenderTest, PdfNameComesFromTheCaptionAndTheDate)
{
    Settings settings;
    settings.documentName = QStringLiteral("Stampa Piano dei Conti: 2024/25");
    settings.tempFolder = dir.path();
    const QString path = proposedPdfPath(settings, QDateTime(QDate(2024, 5, 12), QTime(15, 30, 7)));
    EXPECT_EQ(path, dir.filePath(QStringLiteral("Stampa Piano dei Conti 202425 2024-05-12 15.30.07.pdf")));

    settings.documentName.clear();
    settings.tempFolder = dir.filePath(QStringLiteral("manca"));
    EXPECT_TRUE(proposedPdfPath(settings, QDateTime::currentDateTime())
                    .contains(QStringLiteral("/Stampa ")));
}

TEST_F(PrintRenderTest, PdfPrinterIsAlwaysThere)
{
    EXPECT_TRUE(availablePrinters().contains(pdfPrinterName()));
    EXPECT_TRUE(availablePrinters().contains(defaultPrinter()));
}
