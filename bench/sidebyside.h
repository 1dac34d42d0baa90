#pragma once

// Times the program and its limit alternately, iteration by iteration, so both
// see the same machine: a load that comes and goes weighs on both alike. The
// order swaps every iteration so neither always runs on the other's warm
// caches. Prints one line of the table bench/run-all.sh shows:
//   registration  10.46 ms  6.88 ms  ratio 1.52  aim 1.15
#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

} // namespace Bench
