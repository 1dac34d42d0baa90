// Backup and restore of a company-year whose journal holds 100,000 lines: what
// a bookkeeper waits for after "OK" in "Backup archivi" and "Ripristino archivi".
// The limit beside them: the same files zipped as they lie on disk, without the
// consistent copies and without the swap through a staging folder.
#include "archives/backup.h"
#include "archives/restore.h"
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "core/setup.h"
#include "platform/archive/ziparchive.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int JournalLines = 100000;

struct ArchiveFixture {
    QTemporaryDir dir;
    QTemporaryDir target;
    Session session;
    Archives::BackupChoice choice;

    ArchiveFixture()
    {
        session.programFolder = dir.path() + QLatin1Char('/');
        SetUpProgramFolder(session.programFolder, 2024);
        session.companyCode = QStringLiteral("AB");
        session.workingYear = QStringLiteral("2024");
        choice.companyCode = session.companyCode;
        choice.year = session.workingYear;

        Isam::File journal;
        OpenJournalFile(session, journal);
        const QDate first(2024, 1, 2);
        const int registrations = JournalLines / 2;
        for (int r = 0; r < registrations; ++r) {
            JournalRegistration registration;
            registration.kind = QString(EntryKind::GenericEntry);
            registration.registrationNumber = 2 * r + 1;
            registration.registrationDate = first.addDays(r * 360 / registrations);
            const double amount = 10 + (r % 5000) * 1.37;
            const QString text = QStringLiteral("Movimento di prova n. %1").arg(r + 1);
            WriteRecord(journal, JournalLineKey(2 * r + 1),
                        JournalLine(registration, QStringLiteral("00010"), amount, 0, text),
                        Isam::PutMode::Insert);
            WriteRecord(journal, JournalLineKey(2 * r + 2),
                        JournalLine(registration, QStringLiteral("00009"), 0, amount, text),
                        Isam::PutMode::Insert);
        }
        journal.flush();
        CloseJournalFile(session, journal);
    }

    QString archive() const { return target.filePath(QStringLiteral("backup.zip")); }
};

ArchiveFixture &fixture()
{
    static ArchiveFixture f;
    return f;
}

void BM_Backup(benchmark::State &state)
{
    ArchiveFixture &f = fixture();
    for (auto _ : state) {
        if (Archives::RunBackup(f.session, f.choice, f.archive(), false, {}) != Archive::Ok)
            state.SkipWithError("backup failed");
    }
    state.counters["MB"] = QFileInfo(f.archive()).size() / 1e6;
}
BENCHMARK(BM_Backup)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PlainZipLimit(benchmark::State &state)
{
    ArchiveFixture &f = fixture();
    QList<Archive::Entry> entries;
    for (const QString &file : Archives::MatchBackupFiles(f.session.programFolder,
                                                          Archives::BackupPatterns(f.choice)))
        entries.append({file, Archives::StoredEntryName(file)});
    const QString plain = f.target.filePath(QStringLiteral("plain.zip"));
    for (auto _ : state) {
        if (Archive::WriteArchive(plain, entries, false, {}) != Archive::Ok)
            state.SkipWithError("zip failed");
    }
}
BENCHMARK(BM_PlainZipLimit)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Restore(benchmark::State &state)
{
    ArchiveFixture &f = fixture();
    Archives::RunBackup(f.session, f.choice, f.archive(), false, {});
    Archives::RestoreChoice choice;
    choice.archivePath = f.archive();
    for (auto _ : state) {
        if (Archives::RunRestore(f.session, choice, {}) != Archives::RestoreResult::Restored)
            state.SkipWithError("restore failed");
    }
}
BENCHMARK(BM_Restore)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
