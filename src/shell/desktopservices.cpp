/*
 * Wraps the desktop services the shell uses: a lock file held for the program's life, starting a
 * calculator, opening a mail link and opening the help file.
 */
#include "shell/desktopservices.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace Shell {

namespace {

QString lockFolder(const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

// The lock file is named after the USER environment variable, or "user" when it is unset, so each
// user name has its own lock in that folder.
InstanceLock::InstanceLock(const QString &folder)
    : m_lock(std::make_unique<QLockFile>(QDir(lockFolder(folder)).filePath(
          QStringLiteral("ledrano-%1.lock").arg(qEnvironmentVariable("USER", QStringLiteral("user"))))))
{
    // Only a lock whose program has died counts as stale, however long the
    // running program has held it.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    // Once the lock is held, later calls return true without touching the file; tryLock(0) does
    // not wait.
    if (m_lock->isLocked())
        return true;
    return m_lock->tryLock(0);
}

bool StartCalculator()
{
    static const QStringList calculators = {
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
        QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
        QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc"),
    };
    // The first program, in list order, that is found on the path and starts wins.
    for (const QString &name : calculators) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return true;
    }
    return false;
}

void OpenMailLink(const QString &address, const QString &subject)
{
    QUrl url(QStringLiteral("mailto:") + address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    url.setQuery(query);
    QDesktopServices::openUrl(url);
}

bool OpenHelpFile(const QString &path)
{
    // A missing file returns false without calling the desktop.
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace Shell
