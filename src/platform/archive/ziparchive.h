#pragma once

#include <QList>
#include <QStringList>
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
    CannotCreate = 14,         // backup: the archive file cannot be created in its folder
};

// Sub-codes of a restore's RestoreRequest.
enum SubCode : int {
    InsertFirstDisk = 2,
    InsertDiskN = 3,
    UnreadableDisk = 5,
    RestoreCancelled = 63,
    SameDiskAgain = 64,        // the disk offered is one already read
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

// Why an extraction ended without restoring: every refusal and every failure
// leaves the destination's files as they were.
enum class ExtractProblem {
    None,
    NotAnArchive,   // the file is not a zip archive at all
    Damaged,        // truncated, a wrong checksum, an entry not of its declared size
    UnsafeNames,    // an entry leaving the selection, a folder, a link, a repeated
                    // name, a name under another file
    NoRoom,         // the declared sizes do not fit in the destination's free space
    LinkInFolder,   // a file would be written through a symbolic link of the destination
    BadDataFile,    // a staged file the caller's check refused
    Cancelled,
    CannotWrite,    // staging or swapping failed (every old file was put back)
    FolderLost,     // the folder was no longer the caller's alone (every old file was put back)
};

// The entries of an archive whose stored path starts with `selectPrefix` (all
// when empty), and where each lands: under destination with the rest of its
// stored path, or directly in destination when `flatten`. Everything the
// extraction writes (joined volumes, staged files, files moved aside) stays
// inside destination, so that only the user's own folder need be writable.
struct ExtractRequest {
    QString archivePath;
    QString selectPrefix;
    QString destination;
    bool flatten = false;
    // Names (relative to destination, letter case ignored) left as they are.
    QStringList leaveOut;
    // Checks the staged files before any is moved; answers the name of the first
    // one refused, empty when all are good. `names` are relative to stagingFolder.
    std::function<QString(const QString &stagingFolder, const QStringList &names)> checkStaged;
    // Asked before the swap and before each of its moves: whether the folder
    // is still the caller's alone (Isam::FolderLock::stillHeld). False stops
    // the swap and puts every old file back.
    std::function<bool()> stillHeld;
};

struct ExtractOutcome {
    int code = Unidentified;
    int filesRestored = 0;   // 0 with code Ok means no entry matched
    ExtractProblem problem = ExtractProblem::None;
    QString refusedFile;     // for BadDataFile; the link, relative to destination, for LinkInFolder
};

// Extracts the selected entries. The archive (its volumes joined first, asking
// for each further disk) is checked whole: names (none may lead through a
// symbolic link below destination), declared sizes against the
// free space (drive.capacity of the destination), every entry inflated to
// exactly its declared size with its checksum, then the caller's check of the
// staged files. Only then are the files swapped in, all or nothing: a record of
// the moves kept in destination lets RecoverInterruptedRestore finish or undo a
// swap that a kill interrupted.
ExtractOutcome ExtractArchive(const ExtractRequest &request, const Events &events,
                              const VolumeDrive &drive = VolumeDrive());

// Finishes (when every new file was in place) or undoes a restore into `folder`
// that was interrupted, and removes what an interrupted restore left there
// (Isam::RecoverInterruptedSwap). Run at start-up and before every restore.
// False when a file could not be put back (the record stays for the next
// attempt) or the restore's owner still works on it.
bool RecoverInterruptedRestore(const QString &folder);

// True when `path` is an SQLite database whose integrity check passes.
bool DatabaseIntact(const QString &path);

// Copies the records file of a data file (".ISD", an SQLite database) through
// SQLite's own backup, so that the copy is consistent even while another
// workstation writes. False when the copy could not be made.
bool SnapshotDatabase(const QString &sourcePath, const QString &targetPath);

// Removes SQLite's journal and write-ahead files beside a records file that is
// being replaced: left there, they would be applied to the new file.
void RemoveDatabaseCompanions(const QString &recordsPath);

} // namespace Archive
