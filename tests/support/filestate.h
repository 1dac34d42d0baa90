#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// A file as it stands, for a test to compare before and after what must leave
// it alone: its permission bits (in octal) and its bytes; empty when there is
// none.
inline QByteArray FileState(const QString &path)
{
    struct stat info;
    QFile file(path);
    if (::stat(QFile::encodeName(path).constData(), &info) != 0
        || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QByteArray::number(info.st_mode & 07777, 8) + ' ' + file.readAll();
}
