#pragma once

#include "platform/archive/ziparchive.h"

#include <QString>
#include <QStringList>

#include <optional>

class Session;

// The backup of a company's working year into a zip archive.
namespace Archives {

struct BackupChoice {
    QString companyCode;
    QString year;
    bool commonFiles = true;   // "Backup degli archivi comuni"
    bool allFiles = false;     // "Backup di tutti gli archivi "
};

// The name proposed for the archive (no extension).
QString DefaultBackupName(const QString &companyName, const QString &year);
QString AllFilesBackupName();
QString CompanyBackupName(const QString &companyName, const QString &year);

// The message for an archive name holding a character a file name may not
// hold; nullopt when the name can be used.
std::optional<QString> BackupNameProblem(const QString &name);

// The file-name patterns of the program folder that the choice backs up, in
// their order: the company-year's files, the company's own files, then the
// program-wide files; with allFiles every data file and log of the folder.
QStringList BackupPatterns(const BackupChoice &choice);

// The files of `folder` that the patterns match (letter case ignored), each
// once, in pattern order. SQLite's own companion files are not data files.
QStringList MatchBackupFiles(const QString &folder, const QStringList &patterns);

// The drive root of an absolute path: "C:/" on a drive, "/" on a Unix path.
QString DriveRoot(const QString &path);

// The name a file is stored under: its full path without the drive.
QString StoredEntryName(const QString &absolutePath);

// The archive path of a folder and a name: folder, separator, name, ".zip".
QString ArchivePath(const QString &folder, const QString &name);

// Writes the archive. Postings of the backed-up company-year are held off
// while the records are copied (its journal counter stays locked), and every
// records file is copied through the database's own backup, so the archive is
// a consistent picture even while another workstation posts. No restore may
// start elsewhere while the files are copied; one already running refuses the
// backup (told, Archive::Cancelled).
int RunBackup(Session &session, const BackupChoice &choice, const QString &archivePath,
              bool multiVolume, const Archive::Events &events,
              const Archive::VolumeDrive &drive = Archive::VolumeDrive());

// The text of a message request of the zip run; empty for codes it has none for.
QString BackupMessageText(int code, int disk);

// After a successful backup: the log entry naming the company backed up, and
// the backup marker of the company-year backed up with the start-up date; a
// backup of every data file marks every company-year of the folder.
void RecordBackup(const Session &session, const QString &companyName, const BackupChoice &choice);

} // namespace Archives
