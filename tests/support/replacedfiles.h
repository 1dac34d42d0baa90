#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// The files of `folder` this process still holds open although they were
// removed or another file was renamed over their name (a restore elsewhere
// replaced them), by name.
inline QStringList ReplacedFilesHeldOpen(const QString &folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QStringList held;
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::Files | QDir::System);
    while (descriptors.hasNext()) {
        const QString target = QFile::symLinkTarget(descriptors.next());
        if (target.startsWith(root) && target.endsWith(QLatin1String(" (deleted)")))
            held.append(QFileInfo(target).fileName());
    }
    return held;
}
