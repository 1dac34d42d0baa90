/*
 * Builds backup archives of the program folder. BackupPatterns turns a BackupChoice into file-name
 * patterns, MatchBackupFiles expands them into a list with no repeats and no SQLite companion
 * files, and RunBackup copies that list into a zip through Archive::WriteArchive. While the list
 * is gathered, RunBackup holds the folder lock and, for a single company-year, the posting
 * counter, and it reads records files through snapshots. The remaining functions build archive
 * names and paths, turn message codes into Italian text, and record the last backup date for each
 * company-year included.
 */
#include "archives/backup.h"

#include "core/catalogue.h"
#include "core/counters.h"
#include "core/postinglock.h"
#include "core/errorreport.h"
#include "core/folderaccess.h"
#include "core/session.h"
#include "core/textfiles.h"
#include "platform/isam/folderlock.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace Archives {

namespace {

// The program-wide files that BackupPatterns adds when commonFiles is set, each matched with any
// extension.
const QStringList ProgramWideFiles{
    QStringLiteral("gg"),    QStringLiteral("civa"),  QStringLiteral("cpag"),
    QStringLiteral("param"), QStringLiteral("dataz"), QStringLiteral("nn"),
    QStringLiteral("parnot"),
};

// SQLite's own files beside a records file: its journal, write-ahead log and
// shared memory, and the super-journal of a commit over several files
// ("-mj" and hexadecimal digits) that a kill may leave behind.
bool isDatabaseCompanion(const QString &fileName)
{
    // Anchored at the end and case-insensitive: "a.ISD-journal" and "a.isd-mj1f" match, but
    // "a.ISD" does not.
    static const QRegularExpression companion(
        QStringLiteral("-(journal|wal|shm|mj[0-9a-f]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    return companion.match(fileName).hasMatch();
}

// Whether a new file can be made in the archive's folder at all: a drive that
// is not ready, a write-protected or invalid disk says so before any work.
bool canCreateIn(const QString &archivePath)
{
    // The probe is created in the archive's own folder and, being a QTemporaryFile, is removed
    // again when it goes out of scope.
    QTemporaryFile probe(QFileInfo(archivePath).absolutePath()
                         + QStringLiteral("/.backup-prova-XXXXXX"));
    return probe.open();
}

// Every company-year of the folder, year and company code: those with a year
// control file, as the company choice finds them.
QList<std::pair<QString, QString>> companyYearsIn(const QString &folder)
{
    // The glob below only narrows the list; this pattern keeps names whose first four characters
    // are digits, e.g. "202301ct.ISD" gives year "2023" and company "01".
    static const QRegularExpression yearControl(QStringLiteral("^([0-9]{4})(..)ct\\.ISD$"),
                                                QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<QString, QString>> years;
    for (const QString &file : MatchBackupFiles(folder, {QStringLiteral("??????ct.ISD")})) {
        const QRegularExpressionMatch match = yearControl.match(QFileInfo(file).fileName());
        if (match.hasMatch())
            years.append({match.captured(1), match.captured(2)});
    }
    return years;
}

bool isRecordsFile(const QString &path)
{
    return path.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive);
}

// Holds off registrations of the backed-up company-year: every posting takes
// the lock of its journal counter "mc" in the counters file "pr" first.
class PostingsHeldOff {
public:
    PostingsHeldOff(Session &session, const BackupChoice &choice)
    {
        // Nothing is held when the whole folder is backed up or no year is chosen, and m_held
        // stays false.
        if (choice.allFiles || choice.year.isEmpty())
            return;
        // If the counters file opens but the "mc" lock is not obtained, the backup still goes on
        // with m_held false.
        if (m_counters.open(DataFileName(session.programFolder, choice.year, choice.companyCode,
                                         QStringLiteral("pr")))
            == Isam::StatusOk)
            m_held = LockRecordWaiting(session, m_counters, QStringLiteral("mc"))
                == Isam::StatusOk;
    }
    ~PostingsHeldOff()
    {
        // Only a lock actually taken is released, but the file is closed in every case.
        if (m_held)
            m_counters.unlock(QStringLiteral("mc"));
        m_counters.close();
    }

private:
    Isam::File m_counters;
    bool m_held = false;
};

} // namespace

QString DefaultBackupName(const QString &companyName, const QString &year)
{
    return QStringLiteral("Backup archivi ") + companyName + QLatin1Char(' ') + year;
}

QString AllFilesBackupName()
{
    return QStringLiteral("Backup tutti archivi ");
}

QString CompanyBackupName(const QString &companyName, const QString &year)
{
    return QStringLiteral("Backup ") + companyName + QLatin1Char(' ') + year;
}

std::optional<QString> BackupNameProblem(const QString &name)
{
    // Any of the characters . " * ? < > / | rejects the name, e.g. "Backup 2.0"; every other
    // character passes.
    static const QString forbidden = QStringLiteral(".\"*?<>/|");
    for (QChar c : name) {
        if (forbidden.contains(c))
            return QStringLiteral("Nel nome del file di backup non è possibile utilizzare i "
                                  "seguenti caratteri:  . * ? < > / | \"");
    }
    return std::nullopt;
}

QStringList BackupPatterns(const BackupChoice &choice)
{
    // Every file whose three-character extension starts with I.
    if (choice.allFiles)
        return {QStringLiteral("*.I??")};
    QStringList patterns{choice.year + choice.companyCode + QStringLiteral("??.*"),
                         choice.companyCode + QStringLiteral("??.*")};
    if (choice.commonFiles) {
        for (const QString &name : ProgramWideFiles)
            patterns.append(name + QStringLiteral(".*"));
    }
    return patterns;
}

QStringList MatchBackupFiles(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    QSet<QString> seen;
    const QDir dir(folder);
    // Patterns are read in order, and each one's matches are sorted by name, ignoring case; a name
    // already taken by an earlier pattern is skipped, so no file is listed twice.
    for (const QString &pattern : patterns) {
        const QStringList names =
            dir.entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names) {
            if (isDatabaseCompanion(name) || seen.contains(name))
                continue;
            seen.insert(name);
            files.append(dir.absoluteFilePath(name));
        }
    }
    return files;
}

QString StoredEntryName(const QString &absolutePath)
{
    // Backslashes become slashes first so DriveRoot can find the root: "C:\Dati\x.ISD" is stored
    // as "Dati/x.ISD", and "/srv/x.ISD" as "srv/x.ISD".
    const QString path = QString(absolutePath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.mid(DriveRoot(path).size());
}

QString ArchivePath(const QString &folder, const QString &name)
{
    // Folder "D:/Arch" and name "Backup X 2023" give "D:/Arch/Backup X 2023.zip"; a trailing slash
    // that is already there is not doubled.
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + name + QStringLiteral(".zip");
}

int RunBackup(Session &session, const BackupChoice &choice, const QString &archivePath,
              bool multiVolume, const Archive::Events &events, const Archive::VolumeDrive &drive)
{
    // Each early failure is reported through events.message, when one is set, and is also returned
    // as the same code.
    if (!canCreateIn(archivePath)) {
        if (events.message)
            events.message(Archive::CannotCreate, 0, 0);
        return Archive::CannotCreate;
    }
    // The snapshot directory lives until the function ends, because WriteArchive below reads the
    // snapshot copies from it; it is removed when RunBackup returns.
    QTemporaryDir snapshots;
    if (!snapshots.isValid()) {
        if (events.message)
            events.message(Archive::CannotWrite, 0, 0);
        return Archive::CannotWrite;
    }
    QList<Archive::Entry> entries;
    {
        // A restore on another workstation would have the copies read half
        // the old files and half the new; while they are read, none may
        // start, and one that died halfway is finished or undone first.
        Isam::FolderLock folder;
        // The folder lock and PostingsHeldOff last only while files are listed and snapshotted,
        // and the zip is written after this block releases them. If the folder cannot be held, the
        // refusal is shown and the backup returns Cancelled.
        if (const CheckResult refused =
                HoldFolderForWork(folder, session.programFolder,
                                  QStringLiteral("il backup non è stato effettuato"))) {
            ShowRefusal(*refused);
            return Archive::Cancelled;
        }
        PostingsHeldOff heldOff(session, choice);
        const QStringList files = MatchBackupFiles(session.programFolder, BackupPatterns(choice));
        for (int i = 0; i < files.size(); ++i) {
            const QString &file = files.at(i);
            QString source = file;
            if (isRecordsFile(file)) {
                // Each snapshot is named after the file's index in the list, e.g. "0" or "3", so
                // snapshot names never clash, while the archive still stores the original path
                // through StoredEntryName. A single failed snapshot stops the whole backup.
                source = snapshots.filePath(QString::number(i));
                if (!Archive::SnapshotDatabase(file, source)) {
                    if (events.message)
                        events.message(Archive::CannotRead, 0, 0);
                    return Archive::CannotRead;
                }
            }
            entries.append({source, StoredEntryName(file)});
        }
    }
    return Archive::WriteArchive(archivePath, entries, multiVolume, events, drive);
}

QString BackupMessageText(int code, int disk)
{
    switch (code) {
    case Archive::InsertDisk:
        // A negative disk number keeps its minus sign with no space before it: disk 3 gives
        // "...numero 3", and disk -2 gives "...numero-2".
        return QStringLiteral("Inserire il disco numero")
            + (disk >= 0 ? QStringLiteral(" %1").arg(disk) : QStringLiteral("-%1").arg(-disk));
    case Archive::CannotOpen:
        return QStringLiteral("Non è possibile aprire il file");
    case Archive::CannotRead:
        return QStringLiteral("Non è possibile leggere il file");
    case Archive::CannotWrite:
        return QStringLiteral("Non è possibile scrivere il file");
    case Archive::NotRemovable:
        return QStringLiteral("L'unità di destinazione selezionata non è removibile (non usare "
                              "l'opzione multivolume) oppure l'unità non è valida");
    case Archive::Cancelled:
        return QStringLiteral("Il backup è stato annullato");
    case Archive::Unidentified:
        return QStringLiteral("Errore non identificato");
    case Archive::CannotCreate:
        return QStringLiteral("Non è possibile creare il file di backup (unità non pronta, disco "
                              "protetto, disco non valido)");
    // Codes with no text give an empty string.
    default:
        return QString();
    }
}

QString DriveRoot(const QString &path)
{
    // "C:/Dati" gives "C:/", "/srv/x" gives "/", and a relative path or one like "C:x" gives an
    // empty root.
    if (path.size() >= 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':')
        && path.at(2) == QLatin1Char('/'))
        return path.left(3);
    return path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
}

void RecordBackup(const Session &session, const QString &companyName, const BackupChoice &choice)
{
    WriteActivityLog(session, QStringLiteral("Effettuato backup ") + companyName);
    // The marker belongs to each company and year whose files are in the archive.
    QList<std::pair<QString, QString>> backedUp{{choice.year, choice.companyCode}};
    if (choice.allFiles)
        backedUp += companyYearsIn(session.programFolder);
    // A bare Session that carries only the folder, year and company is used to build each marker
    // file's name, and today's date from the caller's session is written into that file.
    Session marked;
    marked.programFolder = session.programFolder;
    for (const auto &[year, company] : std::as_const(backedUp)) {
        marked.workingYear = year;
        marked.companyCode = company;
        WriteOneLineFile(LastBackupFileName(marked), session.today);
    }
}

} // namespace Archives
