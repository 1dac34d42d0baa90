#pragma once

// What the folder lock and the swap share; not part of the record manager's
// interface.

#include "platform/isam/folderlock.h"
#include "platform/isam/isam.h"

#include <QString>

#include <optional>
#include <sys/types.h>

namespace Isam::Detail {

// The rights on what a folder holds of those who may write into it: read and
// write for the owner, and for the folder's group and for others as far as
// the folder lets them write into it. Nobody else may read the lock file, hold
// it or take part in a swap.
struct FolderRights {
    mode_t fileMode = 0600;
    mode_t folderMode = 0700;
    gid_t group = 0;
    bool shared = false;   // the folder's group may write into it
};
std::optional<FolderRights> rightsOf(const QString &folder);
// Gives what `fd` stands for those rights (the file's or the folder's mode,
// and the folder's group where the group shares it), as far as its owner may.
void applyRights(int fd, const FolderRights &rights, bool isFolder);

// Locks byte `byte` of `fd` (`type` F_RDLCK, F_WRLCK or F_UNLCK), at once or
// not at all.
bool lockByte(int fd, short type, off_t byte);
// An exclusive lock on byte `byte` of `fd`, at once or not at all; false when
// another holds it (or it cannot be taken).
bool lockForItself(int fd, off_t byte);
// Whether another holds a lock on byte `byte` of `fd` that keeps out one for
// itself; `exclusive` says whether that lock is one for itself too.
bool lockedByOther(int fd, off_t byte, bool *exclusive = nullptr);

// Every write of a data file holds its folder shared from its start to its
// end (`lock`), so no restore swaps the file under it, and finds the folder
// whole. Answers Ok, or the status of the write refused.
Status enterFolder(FolderLock &lock, const QString &folder);
// The folder a data file's disk file lies in.
QString folderOf(const QString &path);

} // namespace Isam::Detail
