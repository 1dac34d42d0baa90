#pragma once

#include <QString>

namespace Isam {

// The program folder as a whole, between workstations: a restore takes it for
// itself for its whole run, while every registration, open revision and
// start-up holds it shared. The lock is a byte-range lock on a file of the
// folder itself (never on something of one machine: the folder may be shared
// over a network file system), so every workstation sees it, and the system
// lets it go when its holder dies.
//
// A second byte serialises the tidying of what a dead restore left behind
// among the start-ups that find it.
class FolderLock {
public:
    enum class Mode {
        Work,      // shared: a registration, a revision, a start-up
        Restore,   // exclusive: a restore
        Tidying,   // exclusive among the start-ups that tidy after a dead restore
    };
    enum class Result {
        Held,
        RestoreRunning,   // a restore holds the folder
        WorkRunning,      // (Restore, Tidying) others hold the folder or the tidying
        Failed,           // the lock file cannot be opened or locked
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the lock at once or not at all. A folder whose lock file cannot be
    // made (read-only) has no restore running in it: Work answers Held there.
    Result take(const QString &folder, Mode mode);
    // Tries again until `waitMs` milliseconds have passed while the answer is
    // WorkRunning: a registration begun elsewhere finishes first. Any other
    // answer comes at once.
    Result take(const QString &folder, Mode mode, int waitMs);
    void release();
    bool isHeld() const { return m_fd >= 0; }

    // The name of the lock file in the folder; a restore never replaces it.
    static QString fileName();

private:
    int m_fd = -1;
};

} // namespace Isam
