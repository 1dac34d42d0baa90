#include "platform/isam/folderswap.h"

#include "platform/isam/folder_p.h"
#include "platform/isam/folderlock.h"
#include "platform/isam/isam_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

namespace Isam {

using Detail::syncFolder;

namespace {

const QByteArray RecordMagic = QByteArrayLiteral("LEDRANO RIPRISTINO 1");
// In the staging folder: locked for itself by the swap's owner for as long as
// it lives, and by whoever finishes or undoes the swap once it is gone.
const QString OwnerName = QStringLiteral("proprietario");

std::function<bool(int)> &swapStepHook()
{
    static std::function<bool(int)> hook;
    return hook;
}

bool step(int number)
{
    const auto &hook = swapStepHook();
    return !hook || hook(number);
}

// A rename that replaces the target, as the system makes it: all at once.
bool replaceFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool onDisk(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

int openOwner(const QString &path, int flags)
{
    return ::open(QFile::encodeName(path).constData(),
                  flags | O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
}

// A folder of the swap, with the write rights of the folder it works in.
bool makeFolder(const QString &path, const std::optional<Detail::FolderRights> &rights)
{
    if (!QDir().mkpath(path))
        return false;
    if (rights) {
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            Detail::applyRights(fd, *rights, true);
            ::close(fd);
        }
    }
    return true;
}

// One file of the swap: the old one there (moved aside to "old/") and the new
// one staged in "new/", either of which may be missing.
struct Move {
    QString name;
    bool old = false;
    bool fresh = false;
};

struct Journal {
    QString staging;
    bool done = false;
    QList<Move> moves;
};

bool writeRecord(const QString &folder, const Journal &record)
{
    QSaveFile file(QDir(folder).filePath(SwapRecordName()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = RecordMagic + '\n';
    text += "staging=" + record.staging.toUtf8() + '\n';
    text += QByteArray("state=") + (record.done ? "done" : "swap") + '\n';
    for (const Move &move : record.moves) {
        text += QByteArray("move=") + (move.old ? 'o' : '-') + (move.fresh ? 'n' : '-') + '\t'
            + move.name.toUtf8() + '\n';
    }
    file.write(text);
    const bool ok = file.commit();
    syncFolder(folder);
    return ok;
}

std::optional<Journal> readRecord(const QString &folder)
{
    QFile file(QDir(folder).filePath(SwapRecordName()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != RecordMagic)
        return std::nullopt;
    Journal record;
    bool state = false;
    for (const QByteArray &line : lines.mid(1)) {
        if (line.startsWith("staging=")) {
            record.staging = QString::fromUtf8(line.mid(8));
        } else if (line.startsWith("state=")) {
            state = true;
            record.done = line.mid(6) == "done";
        } else if (line.startsWith("move=") && line.size() > 8 && line.at(7) == '\t') {
            record.moves.append({QString::fromUtf8(line.mid(8)), line.at(5) == 'o',
                                 line.at(6) == 'n'});
        }
    }
    if (!state || !record.staging.startsWith(SwapWorkPrefix()) || record.staging.contains('/'))
        return std::nullopt;
    return record;
}

// Puts every old file back and takes every new one out; safe to run again on
// a half-undone swap.
bool undoSwap(const QString &folder, const Journal &record)
{
    const QDir dir(folder);
    const QDir staging(dir.filePath(record.staging));
    bool ok = true;
    for (auto move = record.moves.crbegin(); move != record.moves.crend(); ++move) {
        const QString target = dir.filePath(move->name);
        const QString aside = staging.filePath(QStringLiteral("old/") + move->name);
        const QString staged = staging.filePath(QStringLiteral("new/") + move->name);
        const bool putBack = move->old && onDisk(aside);
        const bool takeOut = !move->old && move->fresh && !onDisk(staged) && onDisk(target);
        // Nothing goes back or away through a link put there meanwhile.
        if ((putBack || takeOut) && !FirstLinkAmong(folder, move->name).isEmpty())
            ok = false;
        else if (putBack)
            ok = replaceFile(aside, target) && ok;
        else if (takeOut)
            ok = QFile::remove(target) && ok;
    }
    syncFolder(folder);
    return ok;
}

// Whether the owner of the staging folder `path` still works: its owner lock
// is held. An owner lock that is gone went with its staging.
bool ownerAlive(const QString &path)
{
    const int fd = openOwner(QDir(path).filePath(OwnerName), 0);
    if (fd < 0)
        return false;
    const bool alive = Detail::lockedByOther(fd, 0);
    ::close(fd);
    return alive;
}

QStringList workNames(const QString &folder)
{
    return QDir(folder).entryList({SwapWorkPrefix() + QLatin1Char('*')},
                                  QDir::AllEntries | QDir::Hidden | QDir::System
                                      | QDir::NoDotAndDotDot);
}

// Removes the staging folders of dead swaps and the stray work files; the
// lock file, the swap record and the staging of a live swap stay.
void removeLeftovers(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : workNames(folder)) {
        if (name == SwapRecordName() || name == FolderLock::fileName())
            continue;
        const QFileInfo info(dir.filePath(name));
        if (info.isDir() && !info.isSymLink()) {
            if (!ownerAlive(info.filePath()))
                QDir(info.filePath()).removeRecursively();
        } else {
            QFile::remove(info.filePath());
        }
    }
}

// One move of the swap, to or from `name` under `folder`. Its path is looked
// at again just before: a link put there since the names were checked is not
// followed either. `lost` tells when the folder was no longer the swap's alone:
// asked again, the answer might differ from the one that stopped the move.
bool makeMove(const QString &from, const QString &to, const QString &folder, const QString &name,
              int &number, const std::function<bool()> &stillHeld, bool &lost)
{
    if (!step(number++))
        return false;
    lost = stillHeld && !stillHeld();
    if (lost || !FirstLinkAmong(folder, name).isEmpty())
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    return replaceFile(from, to);
}

} // namespace

QString SwapWorkPrefix()
{
    return QStringLiteral(".ripristino-");
}

QString SwapRecordName()
{
    return QStringLiteral(".ripristino-in-corso");
}

bool SwapRecordStands(const QString &folder)
{
    return onDisk(QDir(folder).filePath(SwapRecordName()));
}

bool SwapAlive(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : workNames(folder)) {
        const QFileInfo info(dir.filePath(name));
        if (info.isDir() && !info.isSymLink() && ownerAlive(info.filePath()))
            return true;
    }
    return false;
}

QString FirstLinkAmong(const QString &folder, const QString &relative)
{
    for (qsizetype end = relative.indexOf(QLatin1Char('/')); ;
         end = relative.indexOf(QLatin1Char('/'), end + 1)) {
        const QString part = end < 0 ? relative : relative.left(end);
        struct stat info;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(part));
        if (::lstat(path.constData(), &info) != 0)
            return QString();   // nothing there yet: nor below it
        if (S_ISLNK(info.st_mode))
            return part;
        if (end < 0)
            return QString();
    }
}

FolderSwap::FolderSwap(const QString &folder) : m_folder(folder)
{
    const std::optional<Detail::FolderRights> rights = Detail::rightsOf(folder);
    QTemporaryDir staging(QDir(folder).filePath(SwapWorkPrefix() + QStringLiteral("XXXXXX")));
    if (!staging.isValid())
        return;
    const QString path = staging.path();
    if (!makeFolder(path, rights) || !makeFolder(QDir(path).filePath(QStringLiteral("old")), rights)
        || !makeFolder(QDir(path).filePath(QStringLiteral("new")), rights))
        return;
    m_owner = openOwner(QDir(path).filePath(OwnerName), O_CREAT | O_EXCL);
    if (m_owner < 0 || !Detail::lockForItself(m_owner, 0)) {
        if (m_owner >= 0)
            ::close(m_owner);
        m_owner = -1;
        return;
    }
    if (rights)
        Detail::applyRights(m_owner, *rights, false);
    staging.setAutoRemove(false);
    m_staging = QFileInfo(path).fileName();
}

FolderSwap::~FolderSwap()
{
    if (!m_staging.isEmpty()) {
        const std::optional<Journal> record = readRecord(m_folder);
        if (!record || record->staging != m_staging)
            QDir(stagingPath()).removeRecursively();
    }
    if (m_owner >= 0)
        ::close(m_owner);   // lets go of the owner lock
}

QString FolderSwap::stagingPath() const
{
    return QDir(m_folder).filePath(m_staging);
}

QString FolderSwap::newFilePath(const QString &name) const
{
    return QDir(stagingPath()).filePath(QStringLiteral("new/") + name);
}

QString FolderSwap::newFolderPath() const
{
    return QDir(stagingPath()).filePath(QStringLiteral("new"));
}

void FolderSwap::setRightsOfTarget(const QString &name) const
{
    const QByteArray staged = QFile::encodeName(newFilePath(name));
    struct stat target;
    if (::stat(QFile::encodeName(QDir(m_folder).filePath(name)).constData(), &target) == 0
        && S_ISREG(target.st_mode)) {
        ::chmod(staged.constData(), target.st_mode & 07777);
        if (::chown(staged.constData(), uid_t(-1), target.st_gid) != 0) {
            // Not a member of that group: the file keeps the user's own.
        }
        return;
    }
    const std::optional<Detail::FolderRights> rights = Detail::rightsOf(m_folder);
    const int fd = ::open(staged.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && rights)
        Detail::applyRights(fd, *rights, false);
    if (fd >= 0)
        ::close(fd);
}

FolderSwap::Outcome FolderSwap::swapIn(const QStringList &names,
                                       const std::function<bool()> &stillHeld)
{
    const QDir dir(m_folder);
    const QDir staging(stagingPath());
    Journal record;
    record.staging = m_staging;
    QSet<QString> lowered;
    for (const QString &name : names)
        lowered.insert(name.toLower());
    for (const QString &name : names) {
        record.moves.append({name, onDisk(dir.filePath(name)), true});
        // A journal or log beside an old records file would be replayed into the new one.
        if (!name.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive))
            continue;
        for (const char *suffix : DataFileCompanions) {
            const QString companion = name + QLatin1String(suffix);
            if (!lowered.contains(companion.toLower()) && onDisk(dir.filePath(companion)))
                record.moves.append({companion, true, false});
        }
    }
    // No one else may be writing into the folder once the record says a swap
    // is under way: the lock that keeps them off must still be this one's.
    if (stillHeld && !stillHeld())
        return Outcome::FolderLost;
    if (!writeRecord(m_folder, record))
        return Outcome::Failed;

    int number = 0;
    bool ok = true;
    bool lost = false;
    for (const Move &move : std::as_const(record.moves)) {
        const QString target = dir.filePath(move.name);
        if (ok && move.old)
            ok = makeMove(target, staging.filePath(QStringLiteral("old/") + move.name), m_folder,
                          move.name, number, stillHeld, lost);
        if (ok && move.fresh)
            ok = makeMove(staging.filePath(QStringLiteral("new/") + move.name), target, m_folder,
                          move.name, number, stillHeld, lost);
    }
    syncFolder(m_folder);
    const auto undone = [&](Outcome outcome) {
        if (undoSwap(m_folder, record))
            QFile::remove(dir.filePath(SwapRecordName()));
        return outcome;
    };
    // Every file in place, the record not yet saying so: undone still.
    ok = ok && step(number++);
    if (!ok)
        return undone(lost ? Outcome::FolderLost : Outcome::Failed);
    record.done = true;
    // Once the record says done, a kill leaves the new set: recovery only tidies.
    if (!writeRecord(m_folder, record))
        return undone(Outcome::Failed);
    step(number);
    QDir(staging.path()).removeRecursively();
    QFile::remove(dir.filePath(SwapRecordName()));
    syncFolder(m_folder);
    return Outcome::Swapped;
}

SwapRecovery RecoverInterruptedSwap(const QString &folder)
{
    std::optional<Journal> record = readRecord(folder);
    if (!record) {
        // A record that cannot be read is no swap to undo; a record whose
        // text is torn cannot be written (it is put in place whole).
        QFile::remove(QDir(folder).filePath(SwapRecordName()));
        removeLeftovers(folder);
        return SwapRecovery::Clean;
    }
    // The owner lock of the swap, kept while the swap is finished or undone:
    // the owner, or another who tidies, has it while it works.
    const int owner = openOwner(QDir(folder).filePath(record->staging + QLatin1Char('/') + OwnerName), 0);
    if (owner >= 0 && !Detail::lockForItself(owner, 0)) {
        ::close(owner);
        return SwapRecovery::OwnerAlive;
    }
    // Read again under the owner lock: another may have ended it meanwhile.
    record = readRecord(folder);
    SwapRecovery outcome = SwapRecovery::Recovered;
    if (record && !record->done && !undoSwap(folder, *record)) {
        outcome = SwapRecovery::Failed;
    } else {
        QFile::remove(QDir(folder).filePath(SwapRecordName()));
        syncFolder(folder);
    }
    if (owner >= 0)
        ::close(owner);
    if (outcome == SwapRecovery::Recovered)
        removeLeftovers(folder);
    return outcome;
}

void SetSwapStepHook(std::function<bool(int step)> hook)
{
    swapStepHook() = std::move(hook);
}

} // namespace Isam
