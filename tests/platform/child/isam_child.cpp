// A second process for the record manager's tests:
//   isam_child hold BASE KEY   locks KEY, prints "locked" and waits to be killed;
//   isam_child write BASE      writes records "00000000", "00000001", ... and
//                              prints each key once its put has returned;
//   isam_child folder FOLDER MODE [UID]
//                              takes the folder lock in MODE ("work",
//                              "restore" or "tidying"), as user UID when
//                              given, prints "held" or why not, and when held
//                              keeps it until a line or the end of its input;
//   isam_child open BASE [UID]  opens the data file BASE, as user UID when
//                              given, and prints the status it answers.
#include "platform/isam/folderlock.h"
#include "platform/isam/isam.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

int hold(const QString &base, const QString &key)
{
    Isam::File file;
    if (file.open(base) != Isam::StatusOk || file.lock(key) != Isam::StatusOk)
        return 1;
    std::printf("locked\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

int write(const QString &base)
{
    Isam::File file;
    if (file.open(base) != Isam::StatusOk)
        return 1;
    for (int i = 0;; ++i) {
        const QString key = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        const Isam::Record record{key, QStringLiteral("movement %1").arg(i), double(i) / 100,
                                  key.right(3)};
        if (file.put(key, record, Isam::PutMode::Insert) != Isam::StatusOk)
            return 2;
        std::printf("%s\n", qPrintable(key));
        std::fflush(stdout);
    }
}

const char *resultWord(Isam::FolderLock::Result result)
{
    using Result = Isam::FolderLock::Result;
    switch (result) {
    case Result::Held: return "held";
    case Result::RestoreRunning: return "restore";
    case Result::FolderHeld: return "folder";
    case Result::WorkRunning: return "work";
    case Result::Unusable: return "unusable";
    case Result::Interrupted: return "interrupted";
    }
    return "?";
}

int folder(const QString &path, const QString &modeName)
{
    using Mode = Isam::FolderLock::Mode;
    const Mode mode = modeName == QLatin1String("restore") ? Mode::Restore
        : modeName == QLatin1String("tidying")             ? Mode::Tidying
                                                           : Mode::Work;
    Isam::FolderLock lock;
    const Isam::FolderLock::Result result = lock.take(path, mode);
    std::printf("%s\n", resultWord(result));
    std::fflush(stdout);
    if (result != Isam::FolderLock::Result::Held)
        return 0;
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) {
        // The end of the input lets go as a line does.
    }
    lock.release();
    std::printf("released\n");
    std::fflush(stdout);
    return 0;
}

int openFile(const QString &base)
{
    Isam::File file;
    std::printf("%d\n", file.open(base));
    std::fflush(stdout);
    return 0;
}

// Becomes user `uid` (and that user's group of the same number), for the
// tests run by the superuser.
bool becomeUser(const char *uid)
{
    return ::setgid(gid_t(std::atoi(uid))) == 0 && ::setuid(uid_t(std::atoi(uid))) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0)
        return hold(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "write") == 0)
        return write(QString::fromLocal8Bit(argv[2]));
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "folder") == 0) {
        if (argc == 5 && !becomeUser(argv[4]))
            return 3;
        return folder(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "open") == 0) {
        if (argc == 4 && !becomeUser(argv[3]))
            return 3;
        return openFile(QString::fromLocal8Bit(argv[2]));
    }
    std::fprintf(stderr, "usage: isam_child hold BASE KEY | write BASE | folder FOLDER MODE [UID]"
                         " | open BASE [UID]\n");
    return 64;
}
