#pragma once

#include <QList>
#include <QString>

#include <functional>

// Backup archives: zip files written and read with libzip, optionally spread
// over several removable disks. libzip writes one file only, so a multi-volume
// archive is written whole to a temporary file first and then cut into volumes,
// one per disk, each under the archive's own name; the restore joins the volumes
// before it reads anything.
namespace Archive {

// The codes of the outcome and of the message requests, as the backup and
// restore windows word them.
enum Code : int {
    Ok = 0,
    InsertDisk = 0,            // message request: put in disk number n
    CannotOpen = 2,
    CannotRead = 3,
    CannotWrite = 4,
    NotRemovable = 5,
    Cancelled = 11,
    Unidentified = 13,
    RestoreRequest = 13,       // restore: a disk request or a disk problem, by sub-code
};

// Sub-codes of a restore's RestoreRequest.
enum SubCode : int {
    InsertFirstDisk = 2,
    InsertDiskN = 3,
    UnreadableDisk = 5,
    RestoreCancelled = 63,
};

// One file to store: where it is read from and the name it is stored under.
struct Entry {
    QString sourcePath;
    QString name;
};

// The disks of a multi-volume archive. The default is the drive of the folder
// as it is; tests put in a drive of their own.
class VolumeDrive {
public:
    virtual ~VolumeDrive() = default;
    // A volume can go only to a removable disk.
    virtual bool isRemovable(const QString &folder) const;
    // The bytes a volume may take on the disk now in the drive.
    virtual qint64 capacity(const QString &folder) const;
};

// What the caller hears during a run.
struct Events {
    // Percent done, 0..100.
    std::function<void(int percent)> progress;
    // A message request: its code, the restore's sub-code (0 for the backup)
    // and the disk number. For a request of a disk the answer says whether to
    // go on; for the failures it is ignored.
    std::function<bool(int code, int subCode, int disk)> message;
};

// Writes `entries` into archivePath (".zip" included). The archive of that
// name is replaced only when the new one is complete, so a failed run leaves
// the old one as it was. With multiVolume the archive is spread over disks in
// the folder of archivePath: each further disk is asked for with InsertDisk.
// Answers Ok or the failure's code (already told through events.message).
int WriteArchive(const QString &archivePath, const QList<Entry> &entries, bool multiVolume,
                 const Events &events, const VolumeDrive &drive = VolumeDrive());

// The entries of an archive that `selectPrefix` starts (all when empty), and
// where each lands: under destination with its stored folders, or directly in
// destination when `flatten`.
struct ExtractRequest {
    QString archivePath;
    QString selectPrefix;
    QString destination;
    bool flatten = false;
};

struct ExtractOutcome {
    int code = Unidentified;
    int filesRestored = 0;   // 0 with code Ok means no entry matched
};

// Extracts the selected entries: the archive (its volumes joined first, asking
// for each further disk) is read and checked whole into a staging folder, and
// only then are the files moved into place, each replacing the file there. A
// corrupt or truncated archive, a cancelled run or a failed write leaves every
// file of the destination as it was.
ExtractOutcome ExtractArchive(const ExtractRequest &request, const Events &events);

// Copies the records file of a data file (".ISD", an SQLite database) through
// SQLite's own backup, so that the copy is consistent even while another
// workstation writes. False when the copy could not be made.
bool SnapshotDatabase(const QString &sourcePath, const QString &targetPath);

// Removes SQLite's journal and write-ahead files beside a records file that is
// being replaced: left there, they would be applied to the new file.
void RemoveDatabaseCompanions(const QString &recordsPath);

} // namespace Archive
