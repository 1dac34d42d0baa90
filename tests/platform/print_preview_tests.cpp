/*
 * Drives the print preview dialog through the engine and checks what gets printed, which printer
 * is used and what the controls show. Each test builds a document with build, ends it, then
 * scripts the modal dialog that showPreview opens. The script finds child widgets by object name,
 * clicks or steps them, and returns the dialog's result. Save-file answers send the PDF printer's
 * output into a temporary folder, and the recorded requests and message boxes are checked
 * afterwards. FixedChooser stands in for the printer choice, so the Command2 button can be tested
 * without a user.
 */
#include "print_testing.h"

#include "support/scripteddialogs.h"

#include "platform/print/ANTEP.h"
#include "platform/print/previewpane.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "platform/print/spinbutton.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Print;

namespace {

// Answers the printer choice with a fixed printer, or cancels.
class FixedChooser final : public PrinterChooser {
public:
    // Every call returns the same answer, and nullopt acts as a cancelled choice.
    explicit FixedChooser(std::optional<QString> answer) : m_answer(std::move(answer)) {}
    std::optional<QString> choose(const QStringList &, const QString &) override
    {
        // Counts calls so a test can check the chooser was asked.
        ++asked;
        return m_answer;
    }
    int asked = 0;

private:
    std::optional<QString> m_answer;
};

// Looks a child up by object name and records a test failure naming the widget when it is not
// found.
template<typename T>
T *child(QDialog &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QString label(QDialog &dialog, const char *name)
{
    return child<QLabel>(dialog, name)->text();
}

void click(QDialog &dialog, const char *name)
{
    child<QPushButton>(dialog, name)->click();
}

class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ensureWidgetApplication())
            GTEST_SKIP() << "needs a QApplication";
        ASSERT_TRUE(dir.isValid());
        // Never a real printer, whatever the machine has.
        engine.setCurrentPrinter(pdfPrinterName());
    }

    // Removes the installed chooser after each test, so a FixedChooser does not carry over into
    // later tests.
    void TearDown() override { installPrinterChooser(nullptr); }

    // The stored zoom is kept as text so tests can pass unreadable values. The document name and
    // temporary folder shape the proposed PDF path.
    Settings settings(const QString &zoom = QStringLiteral("100"))
    {
        Settings s;
        s.previewZoom = zoom;
        s.documentName = QStringLiteral("Stampa di prova");
        s.tempFolder = dir.path();
        return s;
    }

    // A document of `pages` caller pages of `lines` lines each.
    void build(bool preview, int pages, int lines = 3, const QString &zoom = QStringLiteral("100"))
    {
        // Pages are separated by newPage and hold lines "Pagina p riga i", so build(true, 2) makes
        // two pages of three lines.
        engine.beginDocument(settings(zoom), preview);
        for (int p = 1; p <= pages; ++p) {
            if (p > 1)
                engine.newPage();
            for (int i = 1; i <= lines; ++i)
                engine.printLine(QStringLiteral("Pagina %1 riga %2").arg(p).arg(i));
        }
    }

    // The path that scripted save-file answers point to; it lies inside the temporary folder.
    QString pdfPath() const { return dir.filePath(QStringLiteral("anteprima.pdf")); }

    // Declared first, the folder is removed last, after the engine.
    QTemporaryDir dir;
    ScopedDialogs dialogs;
    PrintEngine engine;
};

} // namespace

TEST_F(PrintPreviewTest, StampaPrintsTheDocumentAndCloses)
{
    // With a preview, endDocument prints nothing and returns false; printing waits for the dialog.
    build(true, 2);
    EXPECT_FALSE(engine.endDocument());
    EXPECT_FALSE(QFileInfo::exists(pdfPath()));

    dialogs->scriptSaveFile(pdfPath());
    // Label5 shows the current page over the total. command1 prints, and the dialog's result after
    // the click becomes the modal result.
    dialogs->scriptModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Anteprima di stampa"));
        EXPECT_EQ(label(d, "Label5"), QStringLiteral("1/2"));
        click(d, "command1");
        return d.result();
    });
    EXPECT_TRUE(engine.showPreview());

    const QStringList pages = pdfPages(pdfPath());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Pagina 2 riga 3")));
    // The first recorded request has the caption ANTEP. The second is the save-file one, proposed
    // in the temporary folder under the document name.
    ASSERT_EQ(dialogs->requests().size(), 2);
    EXPECT_EQ(dialogs->requests().at(0).caption, QStringLiteral("ANTEP"));
    EXPECT_TRUE(dialogs->requests().at(1).folder.startsWith(dir.filePath(QStringLiteral("Stampa di prova "))));
    // One information box reports the written path.
    ASSERT_EQ(dialogs->boxes().size(), 1);
    EXPECT_EQ(dialogs->boxes().at(0).icon, Ui::Icon::Information);
    EXPECT_TRUE(dialogs->boxes().at(0).text.contains(pdfPath()));
}

TEST_F(PrintPreviewTest, AnnullaAndTheCloseBoxPrintNothing)
{
    // Both command3 and the close box leave showPreview false, with no message box; each opening
    // records one request.
    for (const char *how : {"command3", "close"}) {
        build(true, 1);
        engine.endDocument();
        dialogs->scriptModal([how](QDialog &d) {
            if (QByteArray(how) == "close")
                d.close();
            else
                click(d, how);
            return d.result();
        });
        EXPECT_FALSE(engine.showPreview()) << how;
    }
    EXPECT_TRUE(dialogs->boxes().isEmpty());
    EXPECT_EQ(dialogs->requests().size(), 2);
}

TEST_F(PrintPreviewTest, CancelledPdfKeepsThePreviewOpen)
{
    build(true, 1);
    engine.endDocument();
    // An empty save-file answer cancels the PDF, so the dialog stays open until command3 closes
    // it.
    dialogs->scriptSaveFile(QString());
    dialogs->scriptModal([](QDialog &d) {
        click(d, "command1");
        EXPECT_NE(d.result(), QDialog::Accepted);
        click(d, "command3");
        return d.result();
    });
    EXPECT_FALSE(engine.showPreview());
}

TEST_F(PrintPreviewTest, StampanteUsesTheChosenPrinterOrStaysOpen)
{
    // The installed unique_ptr owns the chooser; the raw pointer is kept only to read asked
    // afterwards.
    auto *chooser = new FixedChooser(std::nullopt);
    installPrinterChooser(std::unique_ptr<PrinterChooser>(chooser));
    build(true, 1);
    engine.endDocument();
    dialogs->scriptModal([](QDialog &d) {
        click(d, "Command2");
        EXPECT_NE(d.result(), QDialog::Accepted);
        click(d, "command3");
        return d.result();
    });
    EXPECT_FALSE(engine.showPreview());
    EXPECT_EQ(chooser->asked, 1);

    // With a chooser that answers the PDF printer, Command2 prints and closes the dialog.
    installPrinterChooser(std::make_unique<FixedChooser>(pdfPrinterName()));
    build(true, 1);
    engine.endDocument();
    dialogs->scriptSaveFile(pdfPath());
    dialogs->scriptModal([](QDialog &d) {
        click(d, "Command2");
        return d.result();
    });
    EXPECT_TRUE(engine.showPreview());
    EXPECT_EQ(pdfPages(pdfPath()).size(), 1);
}

TEST_F(PrintPreviewTest, PagingAndPageCountLabel)
{
    // With twelve pages, Spin3 jumps to the last or first page and Spin steps by one, stopping at
    // the last. Label1 follows the page shown.
    build(true, 12);
    engine.endDocument();
    dialogs->scriptModal([](QDialog &d) {
        auto *pane = child<PreviewPane>(d, "VSPrinter");
        EXPECT_EQ(label(d, "Label5"), QStringLiteral("1/12"));
        EXPECT_EQ(label(d, "Label1"), QStringLiteral("1"));
        child<SpinButton>(d, "Spin3")->stepUp();
        EXPECT_EQ(pane->previewPage(), 12);
        EXPECT_EQ(label(d, "Label1"), QStringLiteral("12"));
        child<SpinButton>(d, "Spin")->stepUp();
        EXPECT_EQ(pane->previewPage(), 12);
        child<SpinButton>(d, "Spin")->stepDown();
        EXPECT_EQ(pane->previewPage(), 11);
        EXPECT_EQ(label(d, "Label1"), QStringLiteral("11"));
        child<SpinButton>(d, "Spin3")->stepDown();
        EXPECT_EQ(pane->previewPage(), 1);
        EXPECT_EQ(label(d, "Label1"), QStringLiteral("1"));
        return int(QDialog::Rejected);
    });
    engine.showPreview();

    // A page with no lines still counts as one, so the label reads "1/1".
    build(true, 1, 0);
    engine.endDocument();
    dialogs->scriptModal([](QDialog &d) {
        EXPECT_EQ(label(d, "Label5"), QStringLiteral("1/1"));
        return int(QDialog::Rejected);
    });
    engine.showPreview();
}

TEST_F(PrintPreviewTest, OverFullPagesCountAsSheets)
{
    // Each page holds one line more than a sheet, so the two pages take two sheets each. The page
    // label counts sheets: 4.
    const int perSheet = PageLayout(settings(), defaultPaper()).linesPerSheet();
    build(true, 2, perSheet + 1);
    engine.endDocument();
    EXPECT_EQ(engine.sheetCount(), 4);
    dialogs->scriptModal([](QDialog &d) {
        EXPECT_EQ(label(d, "Label5"), QStringLiteral("1/4"));
        return int(QDialog::Rejected);
    });
    engine.showPreview();
}

TEST_F(PrintPreviewTest, ZoomStepsAndBounds)
{
    // Each case gives the stored zoom text, the zoom shown, the steps (negative means down) and
    // the zoom after them. Steps are 5: 80 up three times gives 95. A stored 0 is shown as 10 and
    // cannot go lower, and 498 stops at 500.
    const struct { const char *stored; const char *shown; int ups; const char *after; } cases[] = {
        {"80", "80", 3, "95"},
        {"abc", "100", 1, "105"},
        {"", "100", -2, "90"},
        {"0", "10", -1, "10"},
        {"498", "498", 2, "500"},
    };
    for (const auto &c : cases) {
        build(true, 1, 3, QString::fromLatin1(c.stored));
        engine.endDocument();
        dialogs->scriptModal([&c](QDialog &d) {
            EXPECT_EQ(label(d, "Label3"), QString::fromLatin1(c.shown)) << c.stored;
            auto *zoom = child<SpinButton>(d, "Spin2");
            for (int i = 0; i < std::abs(c.ups); ++i)
                c.ups > 0 ? zoom->stepUp() : zoom->stepDown();
            EXPECT_EQ(label(d, "Label3"), QString::fromLatin1(c.after)) << c.stored;
            // After the zoom changes, the pane still has a rendered image.
            EXPECT_FALSE(child<PreviewPane>(d, "VSPrinter")->shownImage().isNull());
            return int(QDialog::Rejected);
        });
        engine.showPreview();
    }
}

TEST_F(PrintPreviewTest, DirectPrintGoesToThePrinterAndKeepsTheWindowZoom)
{
    // Without a preview, endDocument prints at once, with one save request and one message box.
    build(false, 2, 3, QStringLiteral("80"));
    dialogs->scriptSaveFile(pdfPath());
    EXPECT_TRUE(engine.endDocument());
    EXPECT_EQ(pdfPages(pdfPath()).size(), 2);
    EXPECT_TRUE(dialogs->requests().size() == 1 && dialogs->boxes().size() == 1);

    // The window that served the direct print stays loaded with its zoom ...
    build(true, 1, 3, QStringLiteral("120"));
    engine.endDocument();
    dialogs->scriptModal([](QDialog &d) {
        // The zoom shown is the 80 of the direct print, not the 120 of this document's settings.
        EXPECT_EQ(label(d, "Label3"), QStringLiteral("80"));
        return int(QDialog::Rejected);
    });
    engine.showPreview();
    // ... until it is closed once.
    build(true, 1, 3, QStringLiteral("120"));
    engine.endDocument();
    dialogs->scriptModal([](QDialog &d) {
        // The window was closed once, so this preview reads its zoom of 120 from the settings.
        EXPECT_EQ(label(d, "Label3"), QStringLiteral("120"));
        return int(QDialog::Rejected);
    });
    engine.showPreview();
}

TEST_F(PrintPreviewTest, AnAbortedPreviewDoesNotTurnTheNextPrintIntoOne)
{
    // Beginning again throws away this unfinished preview, so the next document prints directly.
    build(true, 1);   // never ended: the print stopped half-way
    build(false, 1);
    dialogs->scriptSaveFile(pdfPath());
    // The second endDocument returns false and asks nothing, leaving one save request in all.
    EXPECT_TRUE(engine.endDocument());
    EXPECT_TRUE(QFileInfo::exists(pdfPath()));
    // Ending twice prints once.
    EXPECT_FALSE(engine.endDocument());
    EXPECT_EQ(dialogs->requests().size(), 1);
}

TEST_F(PrintPreviewTest, CancelledDirectPrintReportsNotPrinted)
{
    build(false, 1);
    dialogs->scriptSaveFile(QString());
    EXPECT_FALSE(engine.endDocument());
    EXPECT_TRUE(dialogs->boxes().isEmpty());
}

TEST_F(PrintPreviewTest, PaneFillsTheWindowAndTheHourglassComesBack)
{
    // An unfinished document keeps the hourglass as the override cursor.
    build(true, 1);
    // Qt's override cursors stack, so a null result after endDocument means no second hourglass
    // was pushed by the repeated start.
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    build(true, 1);   // a second start while busy must not stack another hourglass
    engine.endDocument();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The dialog is shown and resized so the layout runs before the geometry is read.
    dialogs->scriptModal([](QDialog &d) {
        auto *pane = child<PreviewPane>(d, "VSPrinter");
        d.show();
        d.resize(900, 700);
        QCoreApplication::processEvents();
        const QRect inner = d.contentsRect();
        // The pane's top offset is the gap; the same gap must lie between it and the right and
        // bottom edges of the contents.
        const int gap = pane->y();
        EXPECT_EQ(pane->geometry().bottom() + 1 + gap, inner.height());
        EXPECT_EQ(pane->geometry().right() + 1 + gap, inner.width());
        return int(QDialog::Rejected);
    });
    engine.showPreview();
}
