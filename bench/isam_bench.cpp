// What the record manager costs a bookkeeper: opening a file, posting journal
// lines, scanning a large journal in key and index order, looking lines up,
// and the look at the disk every piece of work begins with.
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/parameters.h"
#include "core/session.h"
#include "core/setup.h"
#include "platform/isam/isam.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace Isam;

const QString JournalLayout = QStringLiteral("x8$,$,$,$,$,#,#,x8$,$,x19$,x13$,x14$,$,$,%,$");
constexpr int JournalKeyLength = 8;
constexpr int JournalSize = 100000;

QString number(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString primaryKey(int line)
{
    return number(line, JournalKeyLength);
}

// A journal line as posting writes it: about five lines per registration.
Record journalLine(int line)
{
    const int registration = line / 5;
    const QString date = QStringLiteral("2007%1%2").arg(number(1 + registration % 12, 2),
                                                        number(1 + registration % 28, 2));
    return {number(registration, 8), date, QStringLiteral("Fattura n. %1").arg(registration),
            QStringLiteral("0101%1").arg(number(line % 97, 1)), QStringLiteral("D"),
            double(line % 1000) * 1.25, 0.0, number(line % 400, 8), QStringLiteral("V"),
            date + number(registration, 11), QStringLiteral("AB") + number(line % 997, 11),
            QStringLiteral("C") + number(line % 503, 13), QString(), QString(),
            QVariant::fromValue(qint16(line % 7)), QStringLiteral("EUR")};
}

struct Journal {
    QTemporaryDir dir;
    QString base = dir.filePath(QStringLiteral("2007ABmc"));

    explicit Journal(int lines)
    {
        create(base, JournalKeyLength, 0, JournalLayout);
        File file;
        file.open(base);
        for (int line = 0; line < lines; ++line)
            file.put(primaryKey(line), journalLine(line), PutMode::Write);
        file.close();
    }
};

Journal &largeJournal()
{
    static Journal journal(JournalSize);
    return journal;
}

void BM_OpenClose(benchmark::State &state)
{
    const Journal &journal = largeJournal();
    File file;
    for (auto _ : state) {
        if (file.open(journal.base) != StatusOk || file.close() != StatusOk)
            state.SkipWithError("open or close failed");
    }
}
BENCHMARK(BM_OpenClose)->UseRealTime();

// A handle kept open looking whether a restore replaced its disk file, which
// none did: the cost of following the disk when there is nothing to follow.
void BM_FollowDiskCurrent(benchmark::State &state)
{
    const Journal journal(1);
    File file;
    file.open(journal.base);
    for (auto _ : state) {
        if (file.followDisk() != StatusOk)
            state.SkipWithError("follow failed");
    }
}
BENCHMARK(BM_FollowDiskCurrent)->UseRealTime();

// What a window opening, a computation or a print pays first: the program's
// kept files (registry, VAT codes, year control, chart, counters, journal,
// entry rows, descriptions) and the parameters copy checked against the disk.
void BM_FollowKeptFiles(benchmark::State &state)
{
    QTemporaryDir dir;
    Session session;
    session.programFolder = dir.path() + QLatin1Char('/');
    session.companyCode = QStringLiteral("AB");
    session.workingYear = QStringLiteral("2024");
    if (SetUpProgramFolder(session.programFolder, 2024).outcome != SetupOutcome::Created) {
        state.SkipWithError("set-up failed");
        return;
    }
    const struct {
        File &file;
        const char *code;
    } kept[] = {
        {session.companyFile, "dataz"},   {session.vatCodeFile, "civa"},
        {session.yearControlFile, "ct"},  {session.accountFile, "pc"},
        {session.counterFile, "pr"},      {session.registrationFiles.journal, "mc"},
        {session.registrationFiles.entryRows, "tt"},
    };
    for (const auto &[file, code] : kept)
        file.open(DataFileName(session, QString::fromLatin1(code)));
    ReadParameters(session);
    for (auto _ : state)
        FollowKeptFiles(session);
}
BENCHMARK(BM_FollowKeptFiles)->UseRealTime();

void BM_Insert(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("2007ABmc"));
        create(base, JournalKeyLength, 0, JournalLayout);
        File file;
        file.open(base);
        QList<Record> lines;
        for (int line = 0; line < JournalSize; ++line)
            lines.append(journalLine(line));
        state.ResumeTiming();

        for (int line = 0; line < JournalSize; ++line) {
            if (file.put(primaryKey(line), lines.at(line), PutMode::Insert) != StatusOk) {
                state.SkipWithError("insert failed");
                break;
            }
        }
        file.flush();

        state.PauseTiming();
        file.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * JournalSize);
}
BENCHMARK(BM_Insert)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_GetNext(benchmark::State &state)
{
    const int keyNumber = int(state.range(0));
    File file;
    file.open(largeJournal().base);
    Record record;
    for (auto _ : state) {
        file.beforeFirst(keyNumber);
        int count = 0;
        while (file.get(keyNumber, GetOperation::Next, {}, record) == StatusOk)
            ++count;
        if (count != JournalSize)
            state.SkipWithError("scan incomplete");
    }
    state.SetItemsProcessed(state.iterations() * JournalSize);
}
// Primary key; index 8 (many equal values); index 10 (nearly unique).
BENCHMARK(BM_GetNext)->Arg(0)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetEqualRandom(benchmark::State &state)
{
    File file;
    file.open(largeJournal().base);
    std::mt19937 random(2007);
    std::uniform_int_distribution<int> lines(0, JournalSize - 1);
    Record record;
    for (auto _ : state) {
        const QString key = primaryKey(lines(random));
        if (file.get(PrimaryKey, GetOperation::Equal, key, record) != StatusOk)
            state.SkipWithError("line not found");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetEqualRandom)->UseRealTime();

void BM_UpdateAfterScan(benchmark::State &state)
{
    // The rewrite of a line just read, as a revision does.
    File file;
    file.open(largeJournal().base);
    std::mt19937 random(2008);
    std::uniform_int_distribution<int> lines(0, JournalSize - 1);
    Record record;
    for (auto _ : state) {
        const QString key = primaryKey(lines(random));
        file.get(PrimaryKey, GetOperation::Equal, key, record);
        record[5] = record.at(5).toDouble() + 1;
        if (file.put(key, record, PutMode::Update) != StatusOk)
            state.SkipWithError("update failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateAfterScan)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
