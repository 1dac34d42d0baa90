// What opening and saving a party's notes costs when they hold many
// formatting runs: 20,000 runs of alternating bold, the case a bookkeeper
// waits for when the notes window opens. The limit is one second.
#include "platform/text/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr int Runs = 20000;

QString alternatingBoldRuns()
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
                                 "Arial;}}\n{\\colortbl ;}\n\\uc1\\pard\\ql");
    for (int i = 0; i < Runs; ++i)
        rtf += (i % 2 ? QStringLiteral("\\b0 ") : QStringLiteral("\\b ")) + QStringLiteral("parola ");
    rtf += QStringLiteral("\\par\n}");
    return rtf;
}

void OpenNotesOfManyRuns(benchmark::State &state)
{
    const QString rtf = alternatingBoldRuns();
    for (auto _ : state) {
        QTextDocument document;
        RichText::FromRtf(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.counters["limit_s"] = 1.0;
}
BENCHMARK(OpenNotesOfManyRuns)->Unit(benchmark::kMillisecond)->Iterations(3);

void SaveNotesOfManyRuns(benchmark::State &state)
{
    QTextDocument document;
    RichText::FromRtf(alternatingBoldRuns(), document);
    for (auto _ : state)
        benchmark::DoNotOptimize(RichText::ToRtf(document));
    state.counters["limit_s"] = 1.0;
}
BENCHMARK(SaveNotesOfManyRuns)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The documents measure text with fonts: a GUI application, off screen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
