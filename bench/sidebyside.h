#pragma once

// Times the program and its limit alternately, iteration by iteration, so both
// see the same machine: a load that comes and goes weighs on both alike. The
// order swaps every iteration so neither always runs on the other's warm
// caches. Prints one line of the table bench/run-all.sh shows:
//   registration  10.46 ms  6.88 ms  ratio 1.52  aim 1.15
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace Bench {

struct Operation {
    const char *name;
    double aim;
    int iterations;
    std::function<void()> program;
    std::function<void()> limit;
    // Untimed work before each timed run of the program (restoring a state).
    std::function<void()> prepare = {};
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Iterations come from the operation unless BENCH_ITERATIONS says otherwise.
inline int iterationsOf(const Operation &operation)
{
    const int asked = qEnvironmentVariableIntValue("BENCH_ITERATIONS");
    return asked > 0 ? asked : operation.iterations;
}

inline double timedMs(const std::function<void()> &prepare, const std::function<void()> &run)
{
    if (prepare)
        prepare();
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

inline QByteArray formatted(double ms)
{
    return ms >= 1000 ? QByteArray::number(ms / 1000, 'f', 2) + " s"
                      : QByteArray::number(ms, 'f', ms < 10 ? 2 : 1) + " ms";
}

// Runs both sides once untimed, then alternately; prints the line and answers
// whether the ratio is within the aim. BENCH_SIDE=program (or limit) runs that
// side alone, for a profiler or a system-call count.
inline bool run(const Operation &operation)
{
    const QByteArray side = qgetenv("BENCH_SIDE");
    if (!side.isEmpty()) {
        const auto &alone = side == "limit" ? operation.limit : operation.program;
        for (int i = 0; i < iterationsOf(operation); ++i)
            timedMs(side == "limit" ? std::function<void()>() : operation.prepare, alone);
        return true;
    }
    timedMs(operation.prepare, operation.program);
    timedMs({}, operation.limit);
    std::vector<double> program, limit;
    const int iterations = iterationsOf(operation);
    for (int i = 0; i < iterations; ++i) {
        if (i % 2 == 0) {
            program.push_back(timedMs(operation.prepare, operation.program));
            limit.push_back(timedMs({}, operation.limit));
        } else {
            limit.push_back(timedMs({}, operation.limit));
            program.push_back(timedMs(operation.prepare, operation.program));
        }
    }
    const double p = median(program);
    const double l = median(limit);
    const double ratio = l > 0 ? p / l : 0;
    std::printf("%-28s %10s %10s  ratio %.2f  aim %.2f\n", operation.name, formatted(p).constData(),
                formatted(l).constData(), ratio, operation.aim);
    std::fflush(stdout);
    return ratio <= operation.aim;
}

// Each side in processes of its own, alternately, so that neither inherits
// what the other did to the process (an allocator tuning, a font cache, a
// heap grown or trimmed). The benchmark's executable is started again with
// BENCH_SIDE=program or limit, and `environment` beside it (where the data
// set lies); such a child calls sideSamples() and prints its times.
struct Apart {
    const char *name;
    double aim;
    int processes;                  // per side
    QProcessEnvironment environment;
};

// What a pair of medians gave: the line of the table, and the ratio.
struct Outcome {
    double program = 0;
    double limit = 0;
    double ratio() const { return limit > 0 ? program / limit : 0; }
};

inline QByteArray sideAsked()
{
    return qgetenv("BENCH_SIDE");
}

// In a child: `run` once untimed, then `iterations` times, each time printed.
inline void sideSamples(int iterations, const std::function<void()> &run,
                        const std::function<void()> &prepare = {})
{
    timedMs(prepare, run);
    for (int i = 0; i < iterations; ++i)
        std::printf("sample %.4f\n", timedMs(prepare, run));
    std::fflush(stdout);
}

// A child on `cpu` alone, where the other side of its pair runs too: the
// processors of a shared machine differ in speed from moment to moment, by as
// much as half, and a child keeps the one it starts on.
inline bool childSamples(const QString &side, const QProcessEnvironment &environment,
                         std::vector<double> &samples, int cpu)
{
    QProcess child;
    QProcessEnvironment env = environment;
    env.insert(QStringLiteral("BENCH_SIDE"), side);
    child.setProcessEnvironment(env);
    if (cpu >= 0) {
        child.setChildProcessModifier([cpu] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        });
    }
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return false;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("sample "))
            samples.push_back(line.mid(7).toDouble());
    }
    return true;
}

inline void printLine(const char *name, const Outcome &outcome, double aim)
{
    std::printf("%-28s %10s %10s  ratio %.2f  aim %.2f\n", name, formatted(outcome.program).constData(),
                formatted(outcome.limit).constData(), outcome.ratio(), aim);
    std::fflush(stdout);
}

// The medians of every sample of each side, the sides' processes started in
// turn, each side first every other time. Prints the line when `print`.
inline std::optional<Outcome> runApart(const Apart &apart, bool print = true)
{
    std::vector<double> program, limit;
    for (int i = 0; i < apart.processes; ++i) {
        const bool programFirst = i % 2 == 0;
        const int cpu = sched_getcpu();
        for (const QString &side : programFirst ? QStringList{"program", "limit"}
                                                : QStringList{"limit", "program"}) {
            if (!childSamples(side, apart.environment, side == "program" ? program : limit, cpu)) {
                std::fprintf(stderr, "%s: the %s side failed\n", apart.name, qPrintable(side));
                return std::nullopt;
            }
        }
    }
    const Outcome outcome{median(program), median(limit)};
    if (print)
        printLine(apart.name, outcome, apart.aim);
    return outcome;
}

} // namespace Bench
