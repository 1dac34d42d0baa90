// Rendering a long book to PDF: what a bookkeeper waits for after "Stampa".
#include "platform/print/pagelayout.h"
#include "platform/print/printers.h"

#include <QGuiApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds a document of pages × linesPerPage lines in a 9-point font with 10 mm left and top
// margins, starting a new page before each page after the first.
Print::PrintDocument bookOf(int pages, int linesPerPage)
{
    Print::Settings settings;
    settings.fontSize = 9;
    settings.leftMarginMm = 10;
    settings.topMarginMm = 10;
    Print::PrintDocument document;
    document.begin(settings, false);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            document.newPage();
        for (int line = 1; line <= linesPerPage; ++line) {
            document.addLine(QStringLiteral("%1 %2/%3/2024 Fattura n. %4 Cliente di prova S.r.l.     %5 %6")
                                 .arg(page * linesPerPage + line, 7, 10, QLatin1Char('0'))
                                 .arg(line % 28 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(page % 12 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(line, 6)
                                 .arg(QStringLiteral("1.234.567,89"), 16)
                                 .arg(QStringLiteral("12.345,00"), 16));
        }
    }
    document.end();
    return document;
}

void BM_RenderBookToPdf(benchmark::State &state)
{
    const int pages = int(state.range(0));
    // The document is built before the timed loop, so each iteration measures only the rendering
    // to PDF.
    const Print::PrintDocument document = bookOf(pages, 60);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libro.pdf"));
    for (auto _ : state) {
        if (!Print::printToPdf(document, path))
            state.SkipWithError("PDF not written");
    }
    // chars/line is measured on page 0's first line, and MB is the size of the file left by the
    // last iteration.
    state.counters["pages"] = pages;
    state.counters["chars/line"] = double(document.page(0).first().size());
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}
// A single run of 2000 pages of 60 lines, 120,000 lines in all.
BENCHMARK(BM_RenderBookToPdf)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PreviewSheetImage(benchmark::State &state)
{
    const Print::PrintDocument document = bookOf(1, 60);
    const Print::PageLayout layout(document.settings(), Print::defaultPaper());
    // Only the first sheet of a one-page book is rendered, at 96 dpi, as a preview would show it.
    const Print::Sheet sheet = document.sheets(layout.linesPerSheet()).first();
    for (auto _ : state)
        benchmark::DoNotOptimize(Print::renderSheetImage(document, layout, sheet, 96));
}
BENCHMARK(BM_PreviewSheetImage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Keeps a platform already chosen in the environment; otherwise offscreen lets the benchmark
    // run without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
