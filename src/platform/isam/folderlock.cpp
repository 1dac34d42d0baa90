#include "platform/isam/folderlock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Isam {

namespace {

constexpr off_t FolderByte = 0;
constexpr off_t TidyingByte = 1;
// Between two tries of a waiting restore: a registration ends in a few
// milliseconds, and nothing spins meanwhile.
constexpr unsigned long RetryMs = 20;

struct flock request(short type, off_t byte)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return lock;
}

// The lock file, made readable and writable by every user of the folder, as
// each workstation's user must take it. A link put in its place is not
// followed. -1 when it can be neither made nor opened.
int openLockFile(const QString &folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(FolderLock::fileName()));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 0666) != 0666)
        ::fchmod(fd, 0666);
    return fd;
}

} // namespace

FolderLock::~FolderLock()
{
    release();
}

QString FolderLock::fileName()
{
    return QStringLiteral(".ripristino-blocco");
}

FolderLock::Result FolderLock::take(const QString &folder, Mode mode)
{
    release();
    if (folder.isEmpty())   // no folder: nothing to hold, nothing to restore into
        return mode == Mode::Work ? Result::Held : Result::Failed;
    const int fd = openLockFile(folder);
    if (fd < 0) {
        // Where no lock file can be made, no restore can be running either.
        const bool absent = errno == ENOENT || errno == EACCES || errno == EROFS;
        return mode == Mode::Work && absent ? Result::Held : Result::Failed;
    }
    const short type = mode == Mode::Work ? F_RDLCK : F_WRLCK;
    const off_t byte = mode == Mode::Tidying ? TidyingByte : FolderByte;
    struct flock lock = request(type, byte);
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        m_fd = fd;
        return Result::Held;
    }
    const bool busy = errno == EAGAIN || errno == EACCES;
    Result result = Result::Failed;
    if (busy && mode == Mode::Work) {
        result = Result::RestoreRunning;
    } else if (busy && mode == Mode::Tidying) {
        result = Result::WorkRunning;
    } else if (busy) {
        // Who holds it: a restore holds it for itself, the others shared.
        struct flock holder = request(F_WRLCK, FolderByte);
        const bool known = ::fcntl(fd, F_OFD_GETLK, &holder) == 0;
        result = known && holder.l_type == F_RDLCK ? Result::WorkRunning : Result::RestoreRunning;
    }
    ::close(fd);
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
    if (m_fd >= 0)
        ::close(m_fd);   // lets go of the lock taken through it
    m_fd = -1;
}

} // namespace Isam
