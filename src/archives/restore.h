#pragma once

#include "platform/archive/ziparchive.h"
#include "platform/isam/folderlock.h"

#include <QString>
#include <QStringList>

class Session;

// Restoring the data files of a backup archive.
namespace Archives {

struct RestoreChoice {
    QString archivePath;
    bool alternativeFolder = false;   // "Directory alternativa"
    QString folder;                   // the other folder
    bool restoreRegistry = true;      // "Ripristina dati elenco aziende..."
};

// Every result but Restored leaves the destination's files as they were.
enum class RestoreResult {
    Restored,
    Failed,             // cancelled, or a file could not be written
    NothingMatched,     // the archive holds no file of this program folder
    RegistryNotSaved,   // the registry could not be put aside
    NotAnArchive,       // the file is not a backup archive
    Damaged,            // truncated, wrong checksums or sizes, unreadable
    UnsafeNames,        // names that would land outside their place
    NoRoom,             // not enough free space for the files
    LinkInFolder,       // a file would be written through a symbolic link
    BadDataFile,        // a data file of the archive is not one the program can use
    RestoreElsewhere,   // another workstation is restoring into the folder
    WorkElsewhere,      // a registration or a revision begun elsewhere did not end in time
    PostingsElsewhere,  // a company-year's posting lock stayed held elsewhere
    FolderNotReserved,  // the folder could not be kept the restore's alone: its lock
                        // file was removed or replaced, and the one now there not taken
    LockFileUnusable,   // the folder's lock file is not one the program can use
};

// Extracts the entries stored under the program folder's path into the program
// folder (or, flattened, into the other folder), all or nothing. The registry
// "dataz" is copied as "tmpdataz" for the run, and the copy removed when it
// ends, whatever the outcome; when the choice keeps the registry in use, the
// archive's registry is left out. Every data file of the archive is checked
// before any file is replaced. The caller has closed the files kept open.
// `refusedFile` receives the name of a data file refused, or of the symbolic
// link a file would have been written through, or the year and company whose
// posting lock was held, or who restores elsewhere (their note; empty when
// unknown).
//
// The folder whose files are replaced is the restore's alone for its whole
// run (Isam::FolderLock, then the journal counter's lock of every company-year
// in it): a registration or revision begun on another workstation ends first,
// within a bounded wait, else the restore is refused with nothing changed;
// while it runs, other workstations' registrations, revisions and start-ups
// are refused.
RestoreResult RunRestore(Session &session, const RestoreChoice &choice,
                         const Archive::Events &events,
                         const Archive::VolumeDrive &drive = Archive::VolumeDrive(),
                         QString *refusedFile = nullptr);

// Whether the staged data files in `folder` are ones the program can use: each
// records file passes the database's integrity check, opens as a data file with
// its description, its description has the layout the program expects (for a
// file it knows, the catalogue's) and its database is the one that layout
// creates, whole (Isam::conformsToLayout: a declared index missing is built in
// the staged copy).
// Answers the first name refused; empty when all are good.
QString RefusedDataFile(const QString &folder, const QStringList &names);

// What the restore window tells the user after a run that did not restore.
QString RestoreResultText(RestoreResult result, const QString &refusedFile);

// What a start-up does before it opens any data file: takes the program folder
// shared into `held` (to be let go once the kept files are open, so that no
// restore begins meanwhile), which finishes or undoes a restore interrupted by
// a kill, then removes what kills left there: the restore's registry copy,
// staging folders and SQLite's super-journals that no rollback needs. Any
// answer but Held touches nothing: a restore runs on another workstation (its
// swap and staging are its own), or the folder cannot be held, and the
// program does not start.
Isam::FolderLock::Result EnterProgramFolder(const QString &programFolder, Isam::FolderLock &held);
// The same, letting the folder go at once: true when it was held.
bool FinishInterruptedRestore(const QString &programFolder);

// For tests: how long a restore waits for what other workstations have begun
// (10 s in the program).
void SetOtherWorkWait(int milliseconds);

// The text of a message request of the restore; empty for those it has none for.
QString RestoreMessageText(int code, int subCode);

// The log line of a successful restore.
QString RestoreLogMessage(const RestoreChoice &choice);

} // namespace Archives
