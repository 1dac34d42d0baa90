/*
 * Tests how a PrintDocument is laid out on paper and written to PDF: font choice, lines per sheet,
 * font shrinking for wide lines, line order, PDF naming, file permissions and failed writes. A
 * test builds a document with begin, addLine, newPage and end, measures it with PageLayout, prints
 * it with printToPdf or printOn, and reads it back with pdfPages and textLines. Write failures are
 * made by lowering the process's file-size limit through FullDisc, by setPrintFileRoom, or by a
 * hook that puts a folder at the target path.
 */
#include "print_testing.h"

#include "platform/os/fonts.h"
#include "platform/print/pagelayout.h"
#include "platform/print/printers.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <csignal>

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

    // Always the same file name, so each call overwrites the last. A failed print is recorded, but
    // the path is still returned.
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
    // The default settings' font must resolve to a fixed-pitch Liberation Mono family.
    // printerOffersFont ignores case and rejects unknown names.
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
    // With a 10 mm top margin, portrait holds at least 65 lines. Landscape holds fewer but gives a
    // wider text area.
    Settings settings;
    settings.topMarginMm = 10;
    const PageLayout portrait(settings, defaultPaper());
    EXPECT_GE(portrait.linesPerSheet(), 65);
    settings.orientation = Orientation::Landscape;
    const PageLayout landscape(settings, defaultPaper());
    EXPECT_LT(landscape.linesPerSheet(), 65);
    EXPECT_GT(landscape.textRect().width(), portrait.textRect().width());
}

// A line is never cut: the widest line of a document sets one smaller font
// size for the whole document, so that every line fits and columns stay aligned.
TEST_F(PrintRenderTest, WidestLineSetsTheFontOfTheWholeDocument)
{
    struct Case {
        const char *name;
        double fontSize;
        double leftMarginMm;
        int widest;          // characters of the widest line
        bool reduced;
    };
    const Case cases[] = {
        {"fits at 10 pt", 10, 0, 90, false},
        {"99 columns at 10 pt, no margin", 10, 0, 99, true},
        {"99 columns at 12 pt", 12, 0, 99, true},
        {"95 columns at 10 pt, 20 mm margin", 10, 20, 95, true},
        {"300 columns", 10, 0, 300, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.fontSize = c.fontSize;
        settings.leftMarginMm = c.leftMarginMm;
        PrintDocument doc;
        doc.begin(settings, false);
        // The widest line is nines ending in FINE, exactly c.widest characters: 99 gives 95 nines
        // plus FINE. It sits on the second page, so the font must be chosen from every page, not
        // only the first.
        const QString widest = QString(c.widest - 4, QLatin1Char('9')) + QStringLiteral("FINE");
        doc.addLine(QStringLiteral("Totale"));
        doc.newPage();
        doc.addLine(widest);
        doc.end();

        // The layout is built from the whole document, so its font is the one used for every page.
        const PageLayout layout(doc, defaultPaper());
        EXPECT_TRUE(layout.fits(widest));
        EXPECT_EQ(layout.font().pointSizeF() < c.fontSize, c.reduced);
        // Reduced no more than needed: a tenth of a point larger would not fit.
        if (c.reduced) {
            // Checks that the reduction is minimal: 0.1 pt more makes the same line too wide.
            Settings larger = settings;
            larger.fontSize = layout.font().pointSizeF() + 0.1;
            EXPECT_FALSE(PageLayout(larger, defaultPaper()).fits(widest));
        }

        const QStringList pages = pdfPages(pdfOf(doc));
        ASSERT_EQ(pages.size(), 2);
        // The wide line comes back whole on the PDF's second page, not cut or wrapped.
        EXPECT_EQ(textLines(pages.at(1)).value(0).trimmed(), widest);
    }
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
        // Each page adds 22 lines, but textLines yields 21, so the blank line is not among the
        // lines read back.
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

TEST_F(PrintRenderTest, OverFullPageContinuesOnANewSheetAndLinesDoNotWrap)
{
    PrintDocument doc;
    doc.begin(Settings(), false);
    const PageLayout layout(doc.settings(), defaultPaper());
    // One caller page with ten lines more than a sheet holds, so exactly ten spill onto a second
    // sheet.
    const int total = layout.linesPerSheet() + 10;
    const QString wide(90, QLatin1Char('W'));
    for (int line = 1; line <= total; ++line)
        doc.addLine(line == 2 ? wide : numbered(1, line));
    doc.end();

    const QStringList pages = pdfPages(pdfOf(doc));
    ASSERT_EQ(pages.size(), 2);
    const QStringList first = textLines(pages.at(0));
    const QStringList second = textLines(pages.at(1));
    ASSERT_EQ(first.size(), layout.linesPerSheet());
    ASSERT_EQ(second.size(), 10);
    EXPECT_EQ(first.at(0).trimmed(), numbered(1, 1));
    EXPECT_EQ(first.at(1).trimmed(), wide);
    EXPECT_EQ(first.at(2).trimmed(), numbered(1, 3));
    EXPECT_EQ(second.at(0).trimmed(), numbered(1, layout.linesPerSheet() + 1));
    EXPECT_EQ(second.last().trimmed(), numbered(1, total));
}

TEST_F(PrintRenderTest, PdfNameComesFromTheCaptionAndTheDate)
{
    Settings settings;
    settings.documentName = QStringLiteral("Stampa Piano dei Conti: 2024/25");
    settings.tempFolder = dir.path();
    // The colon and slash of the caption are dropped. The date and time are appended as yyyy-MM-dd
    // hh.mm.ss before ".pdf".
    const QString path = proposedPdfPath(settings, QDateTime(QDate(2024, 5, 12), QTime(15, 30, 7)));
    EXPECT_EQ(path, dir.filePath(QStringLiteral("Stampa Piano dei Conti 202425 2024-05-12 15.30.07.pdf")));

    // A folder of the program's that went missing is made again; never the
    // temporary folder every user shares.
    settings.documentName.clear();
    // With no document name the file starts with "Stampa ", and the missing folder is created.
    settings.tempFolder = dir.filePath(QStringLiteral("manca"));
    const QString proposed = proposedPdfPath(settings, QDateTime::currentDateTime());
    EXPECT_TRUE(proposed.startsWith(dir.filePath(QStringLiteral("manca/Stampa "))))
        << proposed.toStdString();
    EXPECT_TRUE(QFileInfo(settings.tempFolder).isDir());
    // With no folder set, the proposed path never lies directly in the system temporary folder.
    settings.tempFolder.clear();
    EXPECT_FALSE(proposedPdfPath(settings, QDateTime::currentDateTime())
                     .startsWith(QDir::tempPath() + QLatin1Char('/')));
}

namespace {

PrintDocument oneLineDocument()
{
    PrintDocument doc;
    doc.begin(Settings{}, false);
    doc.addLine(QStringLiteral("Rossi S.r.l.  P.IVA 01234567897  saldo 1.234,56"));
    doc.end();
    return doc;
}

// The disc fills once `bytes` more have been written: writes beyond fail with
// EFBIG, as they fail with ENOSPC on a full disc.
class FullDisc {
public:
    // Only the soft limit is lowered, so the destructor can restore the saved one.
    explicit FullDisc(rlim_t bytes)
    {
        // SIGXFSZ would end the process when a write passes the limit; ignoring it makes the write
        // fail with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisc() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

// Hidden files are listed too, so a leftover temporary file with a leading dot is caught.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST_F(PrintRenderTest, PdfFileIsItsUsersAlone)
{
    // The earlier file is readable by group and others; the new print must not inherit that.
    const QString path = dir.filePath(QStringLiteral("saldi.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                   | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    ASSERT_TRUE(printToPdf(oneLineDocument(), path));
    // The mask covers the owner, group and other bits, so only the owner's read and write may
    // remain. A size over 1000 bytes shows the old content was replaced, and the folder holds no
    // other file.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_GT(QFileInfo(path).size(), 1000);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("saldi.pdf")});
}

// A print that could not be written whole, or not put in its place, is never
// reported as saved, and leaves what stands at its path as it was (nothing,
// an earlier print, a folder).
TEST_F(PrintRenderTest, PdfNotWrittenWholeIsReportedOnceAndLeavesNothing)
{
    // A fault for as long as it is held.
    using Fault = std::shared_ptr<void>;
    // A Fault is a shared_ptr<void> whose deleter undoes the fault. make_shared keeps FullDisc's
    // destructor, so the limit is restored when the last Fault goes.
    const auto fullDisc = [](rlim_t bytes) {
        return [bytes](const QString &) -> Fault { return std::make_shared<FullDisc>(bytes); };
    };
    // A folder with a file in it comes to stand at the path while the print is
    // written, so that it cannot be renamed into its place.
    const auto folderMeanwhile = [](const QString &) -> Fault {
        // The hook runs with the target path and creates a folder with an entry in it there.
        setBeforePrintFilePlaced([](const QString &path) {
            EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/dentro")));
        });
        // A shared_ptr made from nullptr with a deleter still calls that deleter, which removes
        // the hook when the Fault is released.
        return Fault(nullptr, [](void *) { setBeforePrintFilePlaced({}); });
    };
    enum class Before { Nothing, EarlierPrint, Folder };
    struct Case {
        const char *name;
        const char *file;
        Before before;  // what stands at the path once the print failed
        std::function<Fault(const QString &path)> fault;
    };
    // Cases cover a disc full from the start, one full after 600 bytes, the same over an earlier
    // print, a missing folder, and a folder appearing at the path.
    const Case cases[] = {
        {"disc full at once", "piano.pdf", Before::Nothing, fullDisc(0)},
        {"disc full halfway", "piano.pdf", Before::Nothing, fullDisc(600)},
        {"disc full over an earlier print", "vecchia.pdf", Before::EarlierPrint, fullDisc(600)},
        {"folder missing", "manca/piano.pdf", Before::Nothing, [](const QString &) { return Fault(); }},
        {"a folder at its name by the time it is written", "cartella.pdf", Before::Folder,
         folderMeanwhile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        if (c.before == Before::EarlierPrint) {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier print");
        }
        ScopedDialogs dialogs;
        dialogs->scriptSaveFile(path);
        bool printed = true;
        {
            // The fault is held only around printOn, so the checks below write and remove files
            // without the limit.
            const Fault fault = c.fault(path);
            printed = printOn(pdfPrinterName(), oneLineDocument());
        }
        EXPECT_FALSE(printed);
        // Exactly one exclamation box names the path in native separators.
        ASSERT_EQ(dialogs->boxes().size(), 1);
        EXPECT_EQ(dialogs->boxes()[0].text,
                  QStringLiteral("Impossibile scrivere il file %1: la stampa non è stata salvata.")
                      .arg(QDir::toNativeSeparators(path)));
        EXPECT_EQ(dialogs->boxes()[0].icon, Ui::Icon::Exclamation);
        switch (c.before) {
        case Before::EarlierPrint: {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
            EXPECT_EQ(earlier.readAll(), QByteArray("earlier print"));
            earlier.close();
            earlier.remove();
            break;
        }
        case Before::Folder:
            EXPECT_EQ(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("dentro")});
            ASSERT_TRUE(QDir(path).removeRecursively());
            break;
        case Before::Nothing:
            EXPECT_FALSE(QFileInfo::exists(path));
            break;
        }
        // Nothing else remains in the folder: no partial or temporary file.
        EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(' ').toStdString();
    }
}

TEST_F(PrintRenderTest, PrintFileRoomOfTheTestsFailsLikeAFullDisc)
{
    const QString path = dir.filePath(QStringLiteral("giornale.pdf"));
    // A room of 500 bytes makes the print fail as a full disc does. Clearing it with nullopt lets
    // the same path print afterwards.
    setPrintFileRoom(500);
    EXPECT_FALSE(printToPdf(oneLineDocument(), path));
    setPrintFileRoom(std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
    EXPECT_TRUE(printToPdf(oneLineDocument(), path));
}

TEST_F(PrintRenderTest, PdfPrinterIsAlwaysThere)
{
    // The PDF printer is always listed, and the default printer is one of the available ones.
    EXPECT_TRUE(availablePrinters().contains(pdfPrinterName()));
    EXPECT_TRUE(availablePrinters().contains(defaultPrinter()));
}
