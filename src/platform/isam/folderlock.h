#pragma once

#include <QString>

namespace Isam {

namespace Detail {
struct FolderState;
}

// The program folder as a whole, between workstations: a restore takes it for
// itself for its whole run, while every write of a data file, every
// registration, open revision, backup and start-up holds it shared. The lock
// is a byte-range lock on a file of the folder itself (never on something of
// one machine: the folder may be shared over a network file system), so every
// workstation sees it, and the system lets it go when its holder dies.
//
// The lock file is a regular file with no other name, holding nothing or a
// holder's note, readable and writable only by those who may write into the
// folder (its write rights are the folder's), opened without blocking and
// never through a link; nothing else found at its name (a data file moved
// there, say) is ever written, emptied or given other rights. Taking the lock looks again, once held,
// whether the file's name still stands for the file locked, and takes the one
// standing there now when another replaced it.
//
// A shared hold finds the folder whole: where a restore died halfway (its swap
// record stands and its owner is gone), the first to take the folder finishes
// or undoes that swap before it answers Held, one workstation at a time.
//
// Within one process the holds of one folder are counted, on one lock file
// opened once: holding it again costs a few system calls. While the process
// itself restores or tidies, its own shared holds are granted at once.
class FolderLock {
public:
    enum class Mode {
        Work,      // shared: any write, a registration, a revision, a backup, a start-up
        Restore,   // for itself: a restore
        Tidying,   // for itself among those who tidy after a dead restore
    };
    enum class Result {
        Held,
        RestoreRunning,   // (Work) a restore holds the folder, as it wrote in the lock file
        FolderHeld,       // (Work) another workstation holds the folder for itself
        WorkRunning,      // (Restore, Tidying) others hold the folder, or the tidying
        Unusable,         // the lock file is not a regular file with a single name
                          // holding nothing or a note, or cannot be opened by one who
                          // may write into the folder
        Interrupted,      // (Work) a restore died halfway and its swap could be neither
                          // finished nor undone
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the lock at once or not at all. Where the lock file can be neither
    // made nor opened by one who cannot write into the folder either (a
    // read-only folder or user), Work answers Held: nothing can be written there.
    Result take(const QString &folder, Mode mode);
    // Tries again until `waitMs` milliseconds have passed while the answer is
    // WorkRunning: a registration begun elsewhere finishes first. Any other
    // answer comes at once.
    Result take(const QString &folder, Mode mode, int waitMs);
    void release();
    bool isHeld() const { return m_state != nullptr; }

    // (Restore) Whether the folder is still this restore's alone. When the lock
    // file was removed or replaced since it was taken, the file now at its name
    // is taken as well, waiting up to `waitMs` for work begun on it: false when
    // it cannot be.
    bool stillHeld(int waitMs);

    // The name of the lock file in the folder; a restore never replaces it.
    static QString fileName();
    // Who holds a folder for itself, as its holder wrote it ("utente X,
    // computer Y"); empty when unknown.
    static QString holderOf(const QString &folder);
    // Whether a restore is under way in `folder` now: it holds the folder, or
    // its swap record stands. For a file found missing on opening.
    static bool restoreUnderWay(const QString &folder);

private:
    Detail::FolderState *m_state = nullptr;
    Mode m_mode = Mode::Work;
};

} // namespace Isam
