#pragma once

#include "core/refusal.h"
#include "platform/isam/folderlock.h"
#include "platform/isam/isam.h"

#include <QString>

class Session;

#include <optional>

// What the user is told when the program folder cannot be held for some work
// (Isam::FolderLock): a restore under way on another workstation, the folder
// held by another, its lock file unusable, or a restore that died halfway and
// could be neither finished nor undone. `outcome` says what was not done.
// Nothing for Held.
CheckResult FolderRefusal(const QString &folder, Isam::FolderLock::Result result,
                          const QString &outcome);

// Holds `folder` shared into `lock` for some work (a registration, a backup),
// which finishes or undoes a restore that died halfway first; what the user
// must be told when it cannot be held, `outcome` saying what was not done.
CheckResult HoldFolderForWork(Isam::FolderLock &lock, const QString &folder,
                              const QString &outcome);

// The folder refusal a write was refused with, from its status; nothing for
// any other status.
std::optional<Isam::FolderLock::Result> FolderResultOf(Isam::Status status);

// What keeps the data file of `fileNumber` (its number in the error report)
// from being read or written, as far as the permissions of its disk files and
// of the program folder tell: a disk file that cannot be read, else which of
// the folder and the records file is read-only; then what to check. Empty
// when they may be read and written, or when the number names no data file
// of the catalogue.
QString FilePermissionText(const Session &session, qint16 fileNumber);

// Another workstation is restoring the archives: "È in corso un ripristino
// degli archivi da un'altra postazione" and, when known, who runs it, ": " +
// `outcome` (what was not done), then the advice to try again when it has
// ended.
Refusal RestoreElsewhereRefusal(const QString &outcome, const QString &holder = QString());
