#include "platform/isam/isam_p.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Isam::Detail {

RecordLocks::~RecordLocks()
{
    close();
}

bool RecordLocks::open(const QString &path)
{
    close();
    // O_CLOEXEC: a child program started later must not inherit the description,
    // or our locks would outlive us in it.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return m_fd >= 0;
}

void RecordLocks::close()
{
    if (m_fd >= 0)
        ::close(m_fd); // drops every lock taken through this description
    m_fd = -1;
    m_held.clear();
}

qint64 RecordLocks::offsetOf(const QByteArray &key)
{
    // FNV-1a: the same offset in every process. Offsets stay below 2^31 so that
    // network file systems with 32-bit lock ranges take them too; two keys that
    // share a byte only make one wait for the other.
    quint64 hash = 14695981039346656037ull;
    for (const char c : key) {
        hash ^= quint8(c);
        hash *= 1099511628211ull;
    }
    return qint64(hash % 0x7FFFFFFFull);
}

bool RecordLocks::setLock(qint64 offset, short type)
{
    struct flock request = {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = offset;
    request.l_len = 1;
    return ::fcntl(m_fd, F_OFD_SETLK, &request) == 0;
}

RecordLocks::Result RecordLocks::lock(const QByteArray &key, Mode mode)
{
    if (m_held.contains(key))
        return Result::Granted;
    const qint64 offset = offsetOf(key);
    // Another of our keys on the same byte: the byte is ours already.
    const bool ownByte = std::find(m_held.cbegin(), m_held.cend(), offset) != m_held.cend();
    if (!ownByte && !setLock(offset, mode == Mode::Shared ? F_RDLCK : F_WRLCK))
        return errno == EAGAIN || errno == EACCES ? Result::Busy : Result::Failed;
    m_held.insert(key, offset);
    return Result::Granted;
}

bool RecordLocks::unlock(const QByteArray &key)
{
    const auto held = m_held.constFind(key);
    if (held == m_held.cend())
        return true;
    const qint64 offset = *held;
    m_held.erase(held);
    if (std::find(m_held.cbegin(), m_held.cend(), offset) != m_held.cend())
        return true;
    return setLock(offset, F_UNLCK);
}

} // namespace Isam::Detail
