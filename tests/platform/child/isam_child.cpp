// A second process for the record manager's tests:
//   isam_child hold BASE KEY   locks KEY, prints "locked" and waits to be killed;
//   isam_child write BASE      writes records "00000000", "00000001", ... and
//                              prints each key once its put has returned.
#include "platform/isam/isam.h"

#include <cstdio>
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

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0)
        return hold(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "write") == 0)
        return write(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: isam_child hold BASE KEY | write BASE\n");
    return 64;
}
