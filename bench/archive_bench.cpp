// The backup of a company-year whose journal holds 100,000 lines: what
// a bookkeeper waits for after "OK" in "Backup archivi".
// The limit beside it: zip -6 of the same files as they lie on disk, without
// the consistent copies.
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

#include "journalfixture.h"
#include "sidebyside.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>

namespace {

// writeJournal turns this into 50,000 registrations of two lines each.
constexpr int JournalLines = 100000;

// The archive goes to a separate temporary folder, so the zip being written never lies inside the
// program folder whose files are matched.
struct ArchiveFixture {
    QTemporaryDir dir;
    QTemporaryDir target;
    Session session;
    Archives::BackupChoice choice;

    ArchiveFixture()
    {
        session.programFolder = dir.path() + QLatin1Char('/');
        // The 2024 program folder must exist before the journal of company AB's year can be
        // written into it.
        SetUpProgramFolder(session.programFolder, 2024);
        session.companyCode = QStringLiteral("AB");
        session.workingYear = QStringLiteral("2024");
        choice.companyCode = session.companyCode;
        choice.year = session.workingYear;

        // All 50,000 registrations debit 00010 and credit 00009, so the journal's size rather than
        // its spread over accounts drives the archive.
        Bench::writeJournal(session, JournalLines,
                            [](int) { return QStringLiteral("00010"); },
                            [](int) { return QStringLiteral("00009"); });
    }

    QString archive() const { return target.filePath(QStringLiteral("backup.zip")); }
};

// The limit: zip -6 of the same files as they lie on disk.
bool plainZip(const ArchiveFixture &f, const QStringList &files)
{
    // The old plain archive is removed first because zip adds to an existing archive; without
    // this, each run after the first would only update it.
    const QString plain = f.target.filePath(QStringLiteral("plain.zip"));
    QFile::remove(plain);
    QStringList arguments{QStringLiteral("-6"), QStringLiteral("-q"), plain};
    for (const QString &file : files)
        arguments.append(QDir(f.session.programFolder).relativeFilePath(file));
    QProcess zip;
    zip.setWorkingDirectory(f.session.programFolder);
    zip.start(QStringLiteral("zip"), arguments);
    // Waits with no timeout; a zip that fails to start, crashes or exits non-zero counts as a
    // failure.
    return zip.waitForFinished(-1) && zip.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ArchiveFixture f;
    const QStringList files = Archives::MatchBackupFiles(f.session.programFolder,
                                                         Archives::BackupPatterns(f.choice));
    qint64 bytes = 0;
    for (const QString &file : files)
        bytes += QFileInfo(file).size();
    // Reports the file count and total size the backup has to read, for example "# backup of 12
    // files, 8.4 MB".
    std::printf("# backup of %lld files, %.1f MB\n", qlonglong(files.size()), bytes / 1e6);
    bool failed = false;
    const bool withinAim = Bench::run({"backup", 1.5, 5,
        [&] {
            // Each run ORs its result into failed, so one failed backup or zip keeps the whole
            // benchmark marked as failed.
            failed = Archives::RunBackup(f.session, f.choice, f.archive(), false, {}) != Archive::Ok
                || failed;
        },
        [&] { failed = !plainZip(f, files) || failed; }});
    if (failed) {
        std::fprintf(stderr, "a backup failed\n");
        return 2;
    }
    // Exit codes: 2 when any archive failed, 1 when timing missed the aim, 0 otherwise.
    return withinAim ? 0 : 1;
}
