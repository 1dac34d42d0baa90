#include "support/testfolders.h"

#include "core/setup.h"
#include "platform/isam/folderlock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace TestFolders {

namespace {

constexpr quint32 TmpfsMagic = 0x01021994;
// Less than this free and the RAM disk is not used: a container's default
// 64 MB would fill under a parallel run.
constexpr qint64 RamDiskRoomNeeded = qint64(1) << 30;
constexpr qint64 TemplateLifeSeconds = 3600;

// Written last into a template before it is published: the files it holds.
const QString ListName = QStringLiteral(".template-files");

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool inMemory(const QString &path)
{
    struct statfs info;
    return ::statfs(encoded(path).constData(), &info) == 0 && quint32(info.f_type) == TmpfsMagic;
}

// The mask new files get: a template made under another would hand out other
// permission bits than the set-up gives now.
QString creationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return QString::fromLatin1(line.mid(6).trimmed());
        }
    }
    return QStringLiteral("unknown");
}

// This build of the running program, which may set folders up otherwise than
// the last: its name and a digest of its file's identity and time.
QString programBuild()
{
    struct stat info;
    if (::stat("/proc/self/exe", &info) != 0)
        return {};
    const QByteArray identity = QByteArray::number(quint64(info.st_dev)) + ' '
        + QByteArray::number(quint64(info.st_ino)) + ' ' + QByteArray::number(qint64(info.st_size))
        + ' ' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qint64(info.st_mtim.tv_nsec));
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName()
        + QLatin1Char('-')
        + QString::fromLatin1(
               QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(12));
}

// `path` made when missing; empty unless it is a folder of this user's that
// nobody else may write into or read.
QString privateFolder(const QString &path)
{
    ::mkdir(encoded(path).constData(), 0700);
    struct stat info;
    if (::lstat(encoded(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return {};
    return path;
}

// Lists the set-up's files in `folder`; false when it holds anything a copy
// of plain files would not give back.
bool writeList(const QString &folder)
{
    QStringList names;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // The folder's lock file holds nothing: each folder makes its own.
        if (entry.fileName() == Isam::FolderLock::fileName())
            continue;
        if (!entry.isFile() || entry.isSymLink())
            return false;
        names.append(entry.fileName());
    }
    QFile list(QDir(folder).filePath(ListName));
    return !names.isEmpty() && list.open(QIODevice::WriteOnly)
        && list.write(names.join(QLatin1Char('\n')).toUtf8()) >= 0 && list.flush();
}

// Removes what was left in `root` longer than a template lives, `kept` aside.
// Each goes out of sight by a rename first, so that a copy from it fails whole
// instead of taking the files still there.
void removeOld(const QString &root, const QString &kept)
{
    const QDateTime now = QDateTime::currentDateTime();
    QDir dir(root);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.filePath() == kept || entry.lastModified().secsTo(now) < TemplateLifeSeconds)
            continue;
        const QString removing = QStringLiteral(".removing-");
        QString aside = entry.filePath();
        if (!entry.fileName().startsWith(removing)) {
            aside = dir.filePath(removing + QString::number(QCoreApplication::applicationPid())
                                 + QLatin1Char('-') + entry.fileName());
            if (!dir.rename(entry.fileName(), aside))
                continue;
        }
        QDir(aside).removeRecursively();
    }
}

std::filesystem::path systemPath(const QString &path)
{
    return std::filesystem::path(encoded(path).toStdString());
}

} // namespace

QString RamDisk()
{
    static const QString place = [] {
        const QString path = QStringLiteral("/dev/shm");
        struct statfs info;
        if (::statfs(encoded(path).constData(), &info) != 0 || quint32(info.f_type) != TmpfsMagic
            || qint64(info.f_bavail) * qint64(info.f_bsize) < RamDiskRoomNeeded
            || ::access(encoded(path).constData(), W_OK | X_OK) != 0)
            return QString();
        return path;
    }();
    return place;
}

QString RealDisc()
{
    const QString temporary = QDir::tempPath();
    const QString varTmp = QStringLiteral("/var/tmp");
    if (inMemory(temporary) && !inMemory(varTmp)
        && ::access(encoded(varTmp).constData(), W_OK | X_OK) == 0)
        return varTmp;
    return temporary;
}

QString TemplateRoot()
{
    if (qEnvironmentVariable("LEDRANO_TEST_TEMPLATES") == QLatin1String("off"))
        return {};
    const QString base = RamDisk().isEmpty() ? QDir::tempPath() : RamDisk();
    return privateFolder(base + QStringLiteral("/ledrano-test-templates-")
                         + QString::number(::getuid()));
}

QString SetUpTemplate(const QString &root, int year)
{
    const QString build = programBuild();
    if (build.isEmpty())
        return {};
    const QString published = QDir(root).filePath(
        build + QLatin1Char('-') + QString::number(year) + QStringLiteral("-mask") + creationMask()
        + QLatin1Char('-') + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    const QString list = QDir(published).filePath(ListName);
    if (QFileInfo::exists(list))
        return published;

    QTemporaryDir building(QDir(root).filePath(QStringLiteral(".building-XXXXXX")));
    if (!building.isValid()
        || SetUpProgramFolder(building.path(), year).outcome != SetupOutcome::Created
        || !writeList(building.path()))
        return {};
    // A folder is never renamed over another that holds files: the first
    // published stays, and every later one is thrown away.
    if (::rename(encoded(building.path()).constData(), encoded(published).constData()) == 0) {
        building.setAutoRemove(false);
        removeOld(root, published);
    }
    return QFileInfo::exists(list) ? published : QString();
}

bool CopySetUp(const QString &from, const QString &to)
{
    QFile list(QDir(from).filePath(ListName));
    if (!list.open(QIODevice::ReadOnly))
        return false;
    const QStringList names = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'),
                                                                     Qt::SkipEmptyParts);
    bool whole = !names.isEmpty();
    for (const QString &name : names) {
        std::error_code error;
        whole = std::filesystem::copy_file(systemPath(QDir(from).filePath(name)),
                                           systemPath(QDir(to).filePath(name)), error)
            && !error;
        if (!whole)
            break;
    }
    if (!whole) {
        for (const QString &name : names)
            QFile::remove(QDir(to).filePath(name));
    }
    return whole;
}

} // namespace TestFolders
