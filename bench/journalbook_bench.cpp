// The official journal book of a year's journal, printed to PDF: what a
// bookkeeper waits for after "OK" in "Stampa giornale di contabilità", beside
// QPdfWriter drawing the same pages.
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/parameters.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "core/setup.h"
#include "journal/journalbook.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

#include "journalfixture.h"
#include "benchcompany.h"
#include "sidebyside.h"

namespace {

// Enough pages that the book's own costs show; few enough for minutes.
constexpr int JournalLines = 20000;

// A program folder whose 2024 journal holds JournalLines lines, two per
// registration, spread over the working days of the year.
struct BookFixture {
    QTemporaryDir dir;
    Session session;

    BookFixture()
    {
        Bench::OpenCompany(session, dir);
        Bench::PrepareForPrinting(session);

        Bench::writeJournal(session, JournalLines,
                            [](int) { return QStringLiteral("00010"); },
                            [](int) { return QStringLiteral("00009"); });
    }
};

Journal::JournalBookOptions yearBook()
{
    Journal::JournalBookOptions options;
    options.startYmd = QStringLiteral("20240101");
    options.endYmd = QStringLiteral("20241231");
    options.pageNumbering = Journal::PageNumbering::YearAndPage;
    return options;
}

// The limit: QPdfWriter drawing the book's own pages, line under line, in the
// same font and size, with nothing read or laid out.
bool drawPages(const Print::PrintDocument &document, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPointSizeF(document.settings().fontSize > 0 ? document.settings().fontSize : 10);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &writer);
    const double left = 10 / 25.4 * 1200;
    for (int p = 0; p < document.pageCount(); ++p) {
        if (p > 0)
            writer.newPage();
        double y = 10 / 25.4 * 1200 + metrics.ascent();
        for (const QString &line : document.page(p)) {
            painter.drawText(QPointF(left, y), line);
            y += metrics.lineSpacing();
        }
    }
    return painter.end();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BookFixture fixture;
    auto dialogs = std::make_unique<Bench::QuietDialogs>();
    dialogs->pdfPath = fixture.dir.filePath(QStringLiteral("giornale.pdf"));
    auto previous = Ui::installDialogs(std::move(dialogs));
    Print::engine().setCurrentPrinter(Print::pdfPrinterName());

    // The pages the limit draws: the same book, built for the preview.
    Journal::JournalBookOptions preview = yearBook();
    preview.preview = true;
    Journal::PrintJournalBook(fixture.session, preview);
    const Print::PrintDocument document = Print::engine().document();
    const QString plainPath = fixture.dir.filePath(QStringLiteral("limite.pdf"));

    bool failed = document.pageCount() == 0;
    const bool withinAim = Bench::run({"journal book 20k lines PDF", 1.2, 5,
        [&] { failed = !Journal::PrintJournalBook(fixture.session, yearBook()).printed || failed; },
        [&] { failed = !drawPages(document, plainPath) || failed; }});
    Ui::installDialogs(std::move(previous));
    if (failed) {
        std::fprintf(stderr, "a PDF was not written\n");
        return 2;
    }
    return withinAim ? 0 : 1;
}
