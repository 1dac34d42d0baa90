#include "platform/isam/folderlock.h"

#include "platform/isam/folder_p.h"
#include "platform/isam/folderswap.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Isam {

namespace Detail {

// One lock file this process opened in a folder: the one at the lock's name,
// and those that stood there before while they are still locked.
struct LockFile {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    // This process's restore holds it for itself: one opened while another
    // holds it is kept, unlocked, and stands for no hold.
    bool restoring = false;
};

// What this process holds of one folder, whatever name it is reached by.
struct FolderState {
    QString folder;
    QString lockPath;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<LockFile> files;   // the last is the one at the name when last looked at
    bool readOnly = false;         // opened for reading: shared holds only
    int work = 0;                  // shared holds
    int implied = 0;               // shared holds granted within a restore or tidying
    bool restore = false;
    bool tidying = false;
    // Whether, since the lock file at the name was first opened here, no swap
    // was found alive beside it: a restore holding a file that stood there
    // before (removed or replaced since) is found by its staging.
    bool verified = false;
    quint64 used = 0;              // when last taken, for forgetting idle folders

    // Whether a hold here has a lock on a lock file: the files that no longer
    // stand at the name are kept until none has.
    bool locking() const { return work > 0 || restore || tidying; }
};

std::optional<FolderRights> rightsOf(const QString &folder)
{
    struct stat info;
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return std::nullopt;
    FolderRights rights;
    rights.shared = info.st_mode & S_IWGRP;
    rights.group = info.st_gid;
    if (rights.shared) {
        rights.fileMode |= 0060;
        rights.folderMode |= 0070;
    }
    if (info.st_mode & S_IWOTH) {
        rights.fileMode |= 0006;
        rights.folderMode |= 0007;
    }
    return rights;
}

void applyRights(int fd, const FolderRights &rights, bool isFolder)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid())
        return;
    if (rights.shared && info.st_gid != rights.group && ::fchown(fd, uid_t(-1), rights.group) != 0) {
        // Not a member of the folder's group: its members cannot share it then.
    }
    const mode_t mode = isFolder ? rights.folderMode : rights.fileMode;
    if ((info.st_mode & 07777) != mode)
        ::fchmod(fd, mode);
}

namespace {

struct flock request(short type, off_t byte)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return lock;
}

} // namespace

bool lockByte(int fd, short type, off_t byte)
{
    struct flock lock = request(type, byte);
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool lockForItself(int fd, off_t byte)
{
    return lockByte(fd, F_WRLCK, byte);
}

bool lockedByOther(int fd, off_t byte, bool *exclusive)
{
    struct flock lock = request(F_WRLCK, byte);
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false;
    if (exclusive)
        *exclusive = lock.l_type == F_WRLCK;
    return lock.l_type != F_UNLCK;
}

Status enterFolder(FolderLock &lock, const QString &folder)
{
    switch (lock.take(folder, FolderLock::Mode::Work)) {
    case FolderLock::Result::Held: return StatusOk;
    case FolderLock::Result::RestoreRunning: return StatusRestoreRunning;
    case FolderLock::Result::FolderHeld: return StatusFolderHeld;
    case FolderLock::Result::Interrupted: return StatusRestoreInterrupted;
    case FolderLock::Result::WorkRunning:
    case FolderLock::Result::Unusable: break;
    }
    return StatusFolderUnusable;
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace Detail

namespace {

using Detail::FolderState;
using Detail::LockFile;

constexpr off_t FolderByte = 0;
constexpr off_t TidyingByte = 1;
// Between two tries of a waiting restore: a registration ends in a few
// milliseconds, and nothing spins meanwhile.
constexpr unsigned long RetryMs = 20;
// How long the first to find a dead restore's swap waits for another already
// finishing or undoing it.
constexpr int TidyingWaitMs = 10000;
// How many times a lock is taken again on a lock file found replaced just
// after it was locked.
constexpr int ReplacedTries = 8;

enum class Opened { Ok, Absent, Unusable };

std::mutex &registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Every folder this process took, by each name it was reached by.
struct Registry {
    QHash<QString, FolderState *> byName;
    std::vector<std::unique_ptr<FolderState>> states;

    FolderState &stateOf(const QString &folder)
    {
        const QString name = QDir::cleanPath(QDir(folder).absolutePath());
        if (FolderState *known = byName.value(name)) {
            known->used = ++uses;
            return *known;
        }
        struct stat info = {};
        const bool found = ::stat(QFile::encodeName(name).constData(), &info) == 0;
        for (const auto &state : states) {
            // Another name of the same folder, both standing for it now.
            struct stat other;
            if (found && state->device == info.st_dev && state->inode == info.st_ino
                && ::stat(QFile::encodeName(state->folder).constData(), &other) == 0
                && other.st_dev == info.st_dev && other.st_ino == info.st_ino) {
                byName.insert(name, state.get());
                state->used = ++uses;
                return *state;
            }
        }
        forgetIdle();
        auto state = std::make_unique<FolderState>();
        state->folder = name;
        state->lockPath = QDir(name).filePath(FolderLock::fileName());
        state->device = found ? info.st_dev : 0;
        state->inode = found ? info.st_ino : 0;
        state->used = ++uses;
        byName.insert(name, state.get());
        states.push_back(std::move(state));
        return *states.back();
    }

private:
    // A program works in one folder; a test in a great many, one after
    // another: the folders held by nobody here and least lately used go,
    // with their lock files.
    void forgetIdle()
    {
        constexpr size_t Kept = 16;
        while (states.size() >= Kept) {
            auto idle = states.end();
            for (auto it = states.begin(); it != states.end(); ++it) {
                const FolderState &state = **it;
                const bool held = state.locking() || state.implied > 0;
                if (!held && (idle == states.end() || state.used < (*idle)->used))
                    idle = it;
            }
            if (idle == states.end())
                return;
            for (const LockFile &file : (*idle)->files)
                ::close(file.fd);
            byName.removeIf([&](const auto &entry) { return entry.value() == idle->get(); });
            states.erase(idle);
        }
    }

    quint64 uses = 0;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

bool sameFile(const struct stat &info, const LockFile &file)
{
    return info.st_dev == file.device && info.st_ino == file.inode;
}

// Whether the lock's name stands for `file` now.
bool standsFor(const FolderState &state, const LockFile &file)
{
    struct stat info;
    return ::lstat(QFile::encodeName(state.lockPath).constData(), &info) == 0
        && sameFile(info, file);
}

bool canWriteInto(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// The opening of every holder's note (holderNote), and the most a note takes.
const QByteArray NoteOpening = QByteArrayLiteral("utente ");
constexpr qsizetype NoteLimit = 1024;

// Whether the opened file `fd` may be the program's own lock file (its
// description into `info`): a regular file with no other name, holding
// nothing or a holder's note. A second name of a data file, or a data file
// itself moved to the lock's name (a database, a description, a log), is
// never written, emptied or given other rights.
bool ownLockFile(int fd, struct stat &info)
{
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink > 1
        || info.st_size > NoteLimit)
        return false;
    if (info.st_size == 0)
        return true;
    QByteArray opening(NoteOpening.size(), Qt::Uninitialized);
    return ::pread(fd, opening.data(), size_t(opening.size()), 0) == opening.size()
        && opening == NoteOpening;
}

// Opens the file at the lock's name, making it when missing, as a regular file
// with the folder's write rights; never through a link, never waiting (a pipe
// put there would hold every opening up), and nothing with another name too.
Opened openLockFile(FolderState &state, LockFile &file)
{
    const QByteArray path = QFile::encodeName(state.lockPath);
    const std::optional<Detail::FolderRights> rights = Detail::rightsOf(state.folder);
    const mode_t mode = rights ? rights->fileMode : 0600;
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool readOnly = false;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | flags, mode);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = ::open(path.constData(), O_RDONLY | flags);
        readOnly = true;
    }
    if (fd < 0) {
        // Made by nobody, and this user may not make it: nor write anything here.
        const bool outsider = (errno == ENOENT || errno == EACCES || errno == EROFS
                               || errno == EPERM)
            && !canWriteInto(state.folder);
        return outsider ? Opened::Absent : Opened::Unusable;
    }
    struct stat info = {};
    const bool own = ownLockFile(fd, info);
    const LockFile opened{fd, info.st_dev, info.st_ino};
    // What was opened must be what the name stands for still.
    if (!own || !standsFor(state, opened)) {
        ::close(fd);
        return Opened::Unusable;
    }
    // Known now to be the lock file itself: it may take the folder's rights.
    if (rights && !readOnly)
        Detail::applyRights(fd, *rights, false);
    file = opened;
    state.readOnly = readOnly;
    return Opened::Ok;
}

// The file at the lock's name, opened once and kept while it stays there:
// with `trusted`, the one kept is taken as it is, to be looked at once locked.
// `fresh` tells whether it was opened just now.
Opened currentFile(FolderState &state, LockFile *&file, bool &fresh, bool trusted)
{
    fresh = false;
    if (!state.files.empty() && (trusted || standsFor(state, state.files.back()))) {
        file = &state.files.back();
        return Opened::Ok;
    }
    fresh = true;
    LockFile opened;
    const Opened result = openLockFile(state, opened);
    if (result != Opened::Ok)
        return result;
    // One no longer at the name and held by nobody here goes.
    if (!state.files.empty() && !state.locking()) {
        for (const LockFile &old : state.files)
            ::close(old.fd);
        state.files.clear();
    }
    state.files.push_back(opened);
    file = &state.files.back();
    return Opened::Ok;
}

void unlockAll(FolderState &state, off_t byte)
{
    for (const LockFile &file : state.files)
        Detail::lockByte(file.fd, F_UNLCK, byte);
    // The files that no longer stand at the name are of no further use.
    if (!state.locking() && state.files.size() > 1) {
        for (size_t i = 0; i + 1 < state.files.size(); ++i)
            ::close(state.files[i].fd);
        state.files.erase(state.files.begin(), state.files.end() - 1);
    }
}

// Why another holds byte 0 for itself: a restore says so in the file.
FolderLock::Result heldFor(const LockFile &file)
{
    char first = 0;
    return ::pread(file.fd, &first, 1, 0) == 1 ? FolderLock::Result::RestoreRunning
                                               : FolderLock::Result::FolderHeld;
}

// Locks byte `byte` of the file at the lock's name (`type` shared or for
// itself), taking it again on the file standing there should another have
// replaced it meanwhile. Every file locked so stays locked until released.
// `fresh` tells whether the file locked is one this process had not opened
// before.
FolderLock::Result lockCurrent(FolderState &state, short type, off_t byte, bool *fresh = nullptr)
{
    for (int attempt = 0; attempt < ReplacedTries; ++attempt) {
        LockFile *file = nullptr;
        bool opened = false;
        // The lock is taken on the file kept, and the name looked at after.
        const Opened found = currentFile(state, file, opened, attempt == 0);
        if (fresh)
            *fresh = *fresh || opened;
        switch (found) {
        case Opened::Ok: break;
        case Opened::Absent:
            return type == F_RDLCK ? FolderLock::Result::Held : FolderLock::Result::Unusable;
        case Opened::Unusable: return FolderLock::Result::Unusable;
        }
        if (type == F_WRLCK && state.readOnly)
            return FolderLock::Result::Unusable;
        if (!Detail::lockByte(file->fd, type, byte)) {
            if (errno != EAGAIN && errno != EACCES)
                return FolderLock::Result::Unusable;
            if (type == F_RDLCK)
                return heldFor(*file);
            // Who holds the folder: a restore holds it for itself, the others shared.
            bool exclusive = false;
            const bool known = byte == FolderByte && Detail::lockedByOther(file->fd, byte, &exclusive);
            return known && exclusive ? FolderLock::Result::RestoreRunning
                                      : FolderLock::Result::WorkRunning;
        }
        if (standsFor(state, *file))
            return FolderLock::Result::Held;
    }
    return FolderLock::Result::Unusable;
}

// Who holds the folder for itself, as others are told: cut to what a note
// may take.
QByteArray holderNote()
{
    const passwd *user = ::getpwuid(::geteuid());
    QString note = QString::fromLatin1(NoteOpening)
        + QStringLiteral("%1, computer %2")
              .arg(user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::geteuid()),
                   QSysInfo::machineHostName());
    while (note.toUtf8().size() > NoteLimit)
        note.chop(1);
    return note.toUtf8();
}

// The holder's note is the lock file's whole content, none when nobody holds
// the folder for itself (heldFor, holderOf). It is written before what
// follows it is cut, so that a note is never seen empty meanwhile; and only
// into the lock file itself, looked at again just before.
void writeNote(const LockFile &file, const QByteArray &bytes)
{
    struct stat info;
    if (!ownLockFile(file.fd, info))
        return;
    const bool written = bytes.isEmpty()
        || ::pwrite(file.fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
    if (!written || ::ftruncate(file.fd, bytes.size()) != 0) {
        // Without the note a refusal says only that the folder is held.
    }
}

// A dead restore's swap, finished or undone under the tidying lock, one
// workstation at a time; its owner alive, it is left to it.
FolderLock::Result tidyDeadSwap(FolderState &state)
{
    const QDeadlineTimer deadline(TidyingWaitMs);
    FolderLock::Result result;
    while ((result = lockCurrent(state, F_WRLCK, TidyingByte)) == FolderLock::Result::WorkRunning
           && !deadline.hasExpired())
        QThread::msleep(RetryMs);
    // Another tidying it all this while, or no right to tidy: it stays as it is.
    if (result != FolderLock::Result::Held)
        return FolderLock::Result::Interrupted;
    state.tidying = true;
    const SwapRecovery recovery = RecoverInterruptedSwap(state.folder);
    state.tidying = false;
    // The dead restore's note would name it as holding the folder still.
    if (recovery == SwapRecovery::Recovered && !state.readOnly)
        writeNote(state.files.back(), QByteArray());
    unlockAll(state, TidyingByte);
    switch (recovery) {
    case SwapRecovery::Clean:
    case SwapRecovery::Recovered: return FolderLock::Result::Held;
    case SwapRecovery::OwnerAlive: return FolderLock::Result::RestoreRunning;
    case SwapRecovery::Failed: break;
    }
    return FolderLock::Result::Interrupted;
}

FolderLock::Result takeWork(FolderState &state)
{
    if (state.restore || state.tidying) {
        ++state.implied;
        return FolderLock::Result::Held;
    }
    // Held here already, on the file still at the lock's name.
    if (state.work > 0 && !state.files.empty() && standsFor(state, state.files.back())) {
        ++state.work;
        return FolderLock::Result::Held;
    }
    bool fresh = false;
    const FolderLock::Result result = lockCurrent(state, F_RDLCK, FolderByte, &fresh);
    if (result != FolderLock::Result::Held)
        return result;
    const auto refuse = [&state](FolderLock::Result refusal) {
        if (--state.work == 0)
            unlockAll(state, FolderByte);
        return refusal;
    };
    ++state.work;
    // A lock file new to this process may have replaced the one a restore
    // holds: whether a restore is staging or swapping its files tells then,
    // until no restore is found at it.
    state.verified = state.verified && !fresh;
    if (!state.verified) {
        if (SwapAlive(state.folder))
            return refuse(FolderLock::Result::RestoreRunning);
        state.verified = true;
    }
    // Held before and not by this one alone: the folder was found whole then.
    if (state.work > 1 || !SwapRecordStands(state.folder))
        return result;
    const FolderLock::Result tidied = tidyDeadSwap(state);
    return tidied == FolderLock::Result::Held ? tidied : refuse(tidied);
}

FolderLock::Result takeForItself(FolderState &state, FolderLock::Mode mode)
{
    const bool restore = mode == FolderLock::Mode::Restore;
    // Within this process: a restore needs the folder free of its own holds too.
    if (state.restore || state.tidying || (restore && state.work > 0))
        return FolderLock::Result::WorkRunning;
    const FolderLock::Result result =
        lockCurrent(state, F_WRLCK, restore ? FolderByte : TidyingByte);
    if (result != FolderLock::Result::Held)
        return result;
    if (state.files.empty())   // no lock file and no right to make one
        return FolderLock::Result::Unusable;
    (restore ? state.restore : state.tidying) = true;
    if (restore) {
        state.files.back().restoring = true;
        writeNote(state.files.back(), holderNote());
    }
    return result;
}

} // namespace

FolderLock::~FolderLock()
{
    release();
}

QString FolderLock::fileName()
{
    return SwapWorkPrefix() + QStringLiteral("blocco");
}

FolderLock::Result FolderLock::take(const QString &folder, Mode mode)
{
    release();
    if (folder.isEmpty())   // no folder: nothing to hold, nothing to restore into
        return mode == Mode::Work ? Result::Held : Result::Unusable;
    std::lock_guard guard(registryMutex());
    FolderState &state = registry().stateOf(folder);
    const Result result = mode == Mode::Work ? takeWork(state) : takeForItself(state, mode);
    if (result == Result::Held) {
        m_state = &state;
        m_mode = mode;
    }
    return result;
}

FolderLock::Result FolderLock::take(const QString &folder, Mode mode, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    Result result;
    while ((result = take(folder, mode)) == Result::WorkRunning && !deadline.hasExpired())
        QThread::msleep(RetryMs);
    return result;
}

void FolderLock::release()
{
    if (!m_state)
        return;
    std::lock_guard guard(registryMutex());
    FolderState &state = *m_state;
    m_state = nullptr;
    switch (m_mode) {
    case Mode::Work:
        if (state.implied > 0) {
            --state.implied;
        } else if (--state.work == 0) {
            unlockAll(state, FolderByte);
        }
        break;
    case Mode::Restore:
        for (LockFile &file : state.files) {
            writeNote(file, QByteArray());
            file.restoring = false;
        }
        state.restore = false;
        unlockAll(state, FolderByte);
        break;
    case Mode::Tidying:
        state.tidying = false;
        unlockAll(state, TidyingByte);
        break;
    }
}

bool FolderLock::stillHeld(int waitMs)
{
    if (!m_state || m_mode != Mode::Restore)
        return false;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        {
            std::lock_guard guard(registryMutex());
            FolderState &state = *m_state;
            if (!state.files.empty() && state.files.back().restoring
                && standsFor(state, state.files.back()))
                return true;
            const Result result = lockCurrent(state, F_WRLCK, FolderByte);
            if (result == Result::Held) {
                state.files.back().restoring = true;
                writeNote(state.files.back(), holderNote());
                return true;
            }
            if (result != Result::WorkRunning || deadline.hasExpired())
                return false;
        }
        QThread::msleep(RetryMs);
    }
}

namespace {

// The folder's lock file, opened to read and look at: never through a link,
// never waiting, and nothing that cannot be the lock file itself (-1 then).
int openToLookAt(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(QDir(folder).filePath(FolderLock::fileName())).constData(),
               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd >= 0 && !ownLockFile(fd, info)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString FolderLock::holderOf(const QString &folder)
{
    const int fd = openToLookAt(folder);
    if (fd < 0)
        return QString();
    QByteArray note(NoteLimit, Qt::Uninitialized);
    const ssize_t size = ::pread(fd, note.data(), size_t(note.size()), 0);
    ::close(fd);
    return size > 0 ? QString::fromUtf8(note.left(size)).trimmed() : QString();
}

bool FolderLock::restoreUnderWay(const QString &folder)
{
    if (SwapRecordStands(folder))
        return true;
    const int fd = openToLookAt(folder);
    if (fd < 0)
        return false;
    bool exclusive = false;
    const bool held = Detail::lockedByOther(fd, FolderByte, &exclusive) && exclusive;
    ::close(fd);
    return held;
}

} // namespace Isam
