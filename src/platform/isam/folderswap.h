#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Data files replaced in a folder all or nothing, as a restore replaces them:
// the new files are staged in a folder of the swap's own beside them, then
// swapped in, each old file moved aside and each new one moved in, with a
// record of the moves saying what to undo should the process die halfway.
// Whoever finds the record of a swap whose owner is gone finishes it (when
// every new file was in place) or undoes it (RecoverInterruptedSwap); the
// folder lock has everyone who writes into the folder do so first.
namespace Isam {

// Everything a swap leaves in its folder begins with this name, the folder's
// lock file (FolderLock::fileName()) and the swap record included; letter case
// aside, no restored file may take such a name.
QString SwapWorkPrefix();
// The record of a swap under way.
QString SwapRecordName();
bool SwapRecordStands(const QString &folder);
// Whether a swap into `folder` is alive: its owner works on it, staging files
// or swapping them.
bool SwapAlive(const QString &folder);

// The first part of `relative` (a path under `folder`, the file itself
// included) that is a symbolic link; empty when none is. Each part is looked
// at as it is, without following a link: a file moved through a link would
// land wherever the link points, with the rights of whoever moves it.
QString FirstLinkAmong(const QString &folder, const QString &relative);

// One swap into `folder`. Its staging folder (and in it the owner lock that
// tells others the swap is alive) exists from construction; it and its
// subfolders take the folder's write rights, so that any who may write the
// folder may finish or undo the swap should this process die.
class FolderSwap {
public:
    explicit FolderSwap(const QString &folder);
    // Removes the staging, unless a record of the swap still names it.
    ~FolderSwap();
    FolderSwap(const FolderSwap &) = delete;
    FolderSwap &operator=(const FolderSwap &) = delete;

    bool isValid() const { return !m_staging.isEmpty() && m_owner >= 0; }
    // The staging folder, for the swap's own work files.
    QString stagingPath() const;
    // Where each new file is put before the swap, under its path relative to
    // the folder.
    QString newFilePath(const QString &name) const;
    QString newFolderPath() const;
    // Gives a staged file the rights of the file it replaces, or the folder's
    // write rights for a new name.
    void setRightsOfTarget(const QString &name) const;

    enum class Outcome {
        Swapped,
        Failed,       // a move failed: every old file was put back
        FolderLost,   // `stillHeld` answered false: every old file was put back
    };
    // Swaps in the staged files `names`. `stillHeld`, when given, is asked
    // before the first move and before each move: false stops the swap.
    Outcome swapIn(const QStringList &names, const std::function<bool()> &stillHeld = {});

private:
    QString m_folder;
    QString m_staging;   // its name in the folder; empty when not made
    int m_owner = -1;
};

enum class SwapRecovery {
    Clean,        // no swap record stood
    Recovered,    // the swap was finished or undone
    OwnerAlive,   // its owner still works on it
    Failed,       // a file could not be put back; the record stays for the next attempt
};
// Finishes or undoes the swap whose record stands in `folder` when its owner
// is gone, and removes what dead swaps left there (their staging folders);
// the folder's lock file stays.
SwapRecovery RecoverInterruptedSwap(const QString &folder);

// For tests: called with the number of each move of a swap before it is made,
// once when every move is made and the record does not say so yet, and once
// more after the swap is recorded as done; answering false makes that step
// fail (the last call's answer is ignored). An empty hook removes it.
void SetSwapStepHook(std::function<bool(int step)> hook);

} // namespace Isam
