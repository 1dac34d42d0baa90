// The reading side of the backup archives: joining the volumes, checking the
// entries, staging them and swapping them into place all or nothing.
#include "platform/archive/ziparchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace Archive {

namespace {

constexpr qint64 Chunk = 1 << 20;
// Room kept free beyond the declared sizes: the joined volumes, the data
// files' own growth and the disk's bookkeeping.
constexpr qint64 RoomMargin = 16 << 20;

// Everything a restore leaves in its destination begins with this name; the
// record of a swap in progress is one such file.
const QString WorkPrefix = QStringLiteral(".ripristino-");
const QString JournalName = QStringLiteral(".ripristino-in-corso");
// The folder's lock file (Isam::FolderLock) is no leftover: it stays, and no
// archive replaces it, for a lock held on a file replaced holds nobody off.
const QString FolderLockName = QStringLiteral(".ripristino-blocco");
const QByteArray JournalMagic = QByteArrayLiteral("LEDRANO RIPRISTINO 1");
const char *const DatabaseCompanions[] = {"-journal", "-wal", "-shm"};

std::function<bool(int)> &swapStepHook()
{
    static std::function<bool(int)> hook;
    return hook;
}

bool tell(const Events &events, int code, int subCode, int disk)
{
    return events.message ? events.message(code, subCode, disk) : false;
}

void progress(const Events &events, int percent)
{
    if (events.progress)
        events.progress(qBound(0, percent, 100));
}

quint64 little(const QByteArray &bytes, qsizetype at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A rename that replaces the target, as the system makes it: all at once.
bool replaceFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool exists(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The first part of `relative` (a path under `folder`, the file itself
// included) that is a symbolic link; empty when none is. Each part is looked at
// as it is, without following a link: a file moved through a link would land
// wherever the link points, with the rights of whoever runs the restore.
QString linkAmong(const QString &folder, const QString &relative)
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

// ---------------------------------------------------------------- volumes

enum class ZipEnd { Whole, Missing, Broken };

// Whether the bytes of `file` close a whole zip: its end record (with any
// comment after it) must say that the central directory ends right where the
// end record, or the zip64 end record, begins.
ZipEnd zipEnd(QFile &file)
{
    const qint64 size = file.size();
    const qint64 tail = qMin<qint64>(size, 22 + 0xFFFF);
    if (tail < 22 || !file.seek(size - tail))
        return ZipEnd::Missing;
    const QByteArray bytes = file.read(tail);
    if (bytes.size() != tail)
        return ZipEnd::Broken;
    for (qsizetype at = tail - 22; at >= 0; --at) {
        if (std::memcmp(bytes.constData() + at, "PK\x05\x06", 4) != 0
            || at + 22 + qsizetype(little(bytes, at + 20, 2)) != tail)
            continue;
        const qint64 record = size - tail + at;
        quint64 directorySize = little(bytes, at + 12, 4);
        quint64 directoryOffset = little(bytes, at + 16, 4);
        qint64 directoryEnd = record;
        QByteArray locator;
        if (record >= 20 && file.seek(record - 20))
            locator = file.read(20);
        if (locator.startsWith(QByteArrayLiteral("PK\x06\x07"))) {
            const quint64 zip64End = little(locator, 8, 8);
            if (zip64End + 56 > quint64(record - 20) || !file.seek(qint64(zip64End)))
                return ZipEnd::Broken;
            const QByteArray zip64 = file.read(56);
            if (!zip64.startsWith(QByteArrayLiteral("PK\x06\x06")))
                return ZipEnd::Broken;
            directorySize = little(zip64, 40, 8);
            directoryOffset = little(zip64, 48, 8);
            directoryEnd = qint64(zip64End);
        }
        return directoryOffset + directorySize == quint64(directoryEnd) ? ZipEnd::Whole
                                                                         : ZipEnd::Broken;
    }
    return ZipEnd::Missing;
}

QByteArray fileHash(QFile &file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    file.seek(0);
    hash.addData(&file);
    file.seek(0);
    return hash.result();
}

bool append(QFile &from, QFile &to)
{
    to.seek(to.size());
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(Chunk);
        if (chunk.isEmpty() || to.write(chunk) != chunk.size())
            return false;
    }
    return to.flush();
}

// The archive to read: the file itself when it is a whole zip, else its
// volumes joined into `joinedPath`, each further disk asked for. A file that
// does not even begin as a zip is no archive; the same disk offered twice is
// refused and asked for again.
ExtractProblem joinVolumes(const QString &archivePath, const QString &joinedPath,
                           const Events &events, QString &readFrom)
{
    QFile first(archivePath);
    if (!first.open(QIODevice::ReadOnly))
        return ExtractProblem::Damaged;
    const QByteArray start = first.peek(4);
    if (start != QByteArrayLiteral("PK\x03\x04") && start != QByteArrayLiteral("PK\x05\x06"))
        return ExtractProblem::NotAnArchive;
    switch (zipEnd(first)) {
    case ZipEnd::Whole:
        readFrom = archivePath;
        return ExtractProblem::None;
    case ZipEnd::Broken:
        return ExtractProblem::Damaged;
    case ZipEnd::Missing:
        break;
    }

    QFile joined(joinedPath);
    if (!joined.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return ExtractProblem::CannotWrite;
    QSet<QByteArray> seen{fileHash(first)};
    if (!append(first, joined))
        return ExtractProblem::CannotWrite;
    first.close();
    for (int disk = 2;;) {
        if (!tell(events, RestoreRequest, InsertDiskN, disk))
            return ExtractProblem::Cancelled;
        QFile volume(archivePath);
        if (!volume.open(QIODevice::ReadOnly)) {
            tell(events, RestoreRequest, UnreadableDisk, disk);
            return ExtractProblem::Cancelled;
        }
        const QByteArray hash = fileHash(volume);
        if (seen.contains(hash)) {
            tell(events, RestoreRequest, SameDiskAgain, disk);
            continue;
        }
        seen.insert(hash);
        if (!append(volume, joined))
            return ExtractProblem::CannotWrite;
        switch (zipEnd(joined)) {
        case ZipEnd::Whole:
            readFrom = joinedPath;
            return ExtractProblem::None;
        case ZipEnd::Broken:
            return ExtractProblem::Damaged;
        case ZipEnd::Missing:
            ++disk;
            break;
        }
    }
}

// ---------------------------------------------------------------- entries

struct Selected {
    zip_uint64_t index;
    QString target;   // relative to the destination
    qint64 size;
};

bool hasUnsafeSegment(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('/')))
        return true;
    const QStringList segments = name.split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")
            || segment.contains(QLatin1Char(':')))
            return true;
        for (QChar c : segment) {
            if (c.unicode() < 0x20)
                return true;
        }
    }
    return false;
}

// Entries recorded as a folder or a symbolic link by a Unix zip tool.
bool isSpecialEntry(zip_t *zip, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0)
        return true;
    if (system != ZIP_OPSYS_UNIX)
        return (attributes & 0x10) != 0;   // the DOS folder flag
    const mode_t type = (attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG;
}

// The entries to restore, or the reason the archive is refused. Every name is
// checked before anything is written; `link` receives a symbolic link of the
// destination that a file would be written through.
ExtractProblem selectEntries(zip_t *zip, const ExtractRequest &request, QList<Selected> &selected,
                             QString &link)
{
    const QString prefix = request.selectPrefix;
    QSet<QString> targets;
    QSet<QString> folders;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(zip, zip_uint64_t(i), 0);
        if (!raw)
            return ExtractProblem::Damaged;
        const QString name = QString::fromUtf8(raw).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool underPrefix = name.startsWith(prefix);
        if (!underPrefix && !QDir::cleanPath(name).startsWith(prefix))
            continue;
        const QString rest = name.mid(prefix.size());
        if (!underPrefix || hasUnsafeSegment(name) || hasUnsafeSegment(rest)
            || isSpecialEntry(zip, zip_uint64_t(i)))
            return ExtractProblem::UnsafeNames;
        const QString target = request.flatten ? rest.section(QLatin1Char('/'), -1) : rest;
        const QString key = target.toLower();
        if (targets.contains(key) || folders.contains(key) || target.startsWith(WorkPrefix))
            return ExtractProblem::UnsafeNames;
        targets.insert(key);
        bool left = false;
        for (const QString &leave : request.leaveOut)
            left = left || target.compare(leave, Qt::CaseInsensitive) == 0;
        // From here no part of a target's path is a link: each is what it is.
        link = left ? QString() : linkAmong(request.destination, target);
        // The journal and logs beside a records file are moved aside with it.
        const bool records = target.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive);
        for (const char *suffix : DatabaseCompanions) {
            if (!left && records && link.isEmpty())
                link = linkAmong(request.destination, target + QLatin1String(suffix));
        }
        if (!link.isEmpty())
            return ExtractProblem::LinkInFolder;
        if (QFileInfo(QDir(request.destination).filePath(target)).isDir())
            return ExtractProblem::UnsafeNames;
        for (qsizetype slash = target.indexOf(QLatin1Char('/')); slash > 0;
             slash = target.indexOf(QLatin1Char('/'), slash + 1)) {
            const QString folder = target.left(slash);
            const QFileInfo there(QDir(request.destination).filePath(folder));
            if (targets.contains(folder.toLower()) || (there.exists() && !there.isDir()))
                return ExtractProblem::UnsafeNames;
            folders.insert(folder.toLower());
        }
        if (left)
            continue;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
            || stat.size > quint64(std::numeric_limits<qint64>::max() / 2))
            return ExtractProblem::Damaged;
        selected.append({zip_uint64_t(i), target, qint64(stat.size)});
    }
    return ExtractProblem::None;
}

// Inflates one entry into `path`; it must come out exactly of its declared
// size and with its checksum (libzip checks that at its end).
ExtractProblem extractEntry(zip_t *zip, const Selected &entry, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return ExtractProblem::CannotWrite;
    zip_file_t *in = zip_fopen_index(zip, entry.index, 0);
    if (!in)
        return ExtractProblem::Damaged;
    QByteArray buffer(int(Chunk), Qt::Uninitialized);
    qint64 written = 0;
    ExtractProblem problem = ExtractProblem::None;
    for (;;) {
        const zip_int64_t read = zip_fread(in, buffer.data(), buffer.size());
        if (read < 0) {
            problem = ExtractProblem::Damaged;
            break;
        }
        if (read == 0)
            break;
        written += read;
        if (written > entry.size) {
            problem = ExtractProblem::Damaged;
            break;
        }
        if (out.write(buffer.constData(), read) != read) {
            problem = ExtractProblem::CannotWrite;
            break;
        }
    }
    zip_fclose(in);
    if (problem == ExtractProblem::None && written != entry.size)
        problem = ExtractProblem::Damaged;
    if (problem == ExtractProblem::None && (!out.flush() || ::fsync(out.handle()) != 0))
        problem = ExtractProblem::CannotWrite;
    return problem;
}

// ---------------------------------------------------------------- the swap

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

bool writeJournal(const QString &folder, const Journal &journal)
{
    QSaveFile file(QDir(folder).filePath(JournalName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = JournalMagic + '\n';
    text += "staging=" + journal.staging.toUtf8() + '\n';
    text += QByteArray("state=") + (journal.done ? "done" : "swap") + '\n';
    for (const Move &move : journal.moves) {
        text += QByteArray("move=") + (move.old ? 'o' : '-') + (move.fresh ? 'n' : '-') + '\t'
            + move.name.toUtf8() + '\n';
    }
    file.write(text);
    const bool ok = file.commit();
    syncFolder(folder);
    return ok;
}

std::optional<Journal> readJournal(const QString &folder)
{
    QFile file(QDir(folder).filePath(JournalName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != JournalMagic)
        return std::nullopt;
    Journal journal;
    bool state = false;
    for (const QByteArray &line : lines.mid(1)) {
        if (line.startsWith("staging=")) {
            journal.staging = QString::fromUtf8(line.mid(8));
        } else if (line.startsWith("state=")) {
            state = true;
            journal.done = line.mid(6) == "done";
        } else if (line.startsWith("move=") && line.size() > 8 && line.at(7) == '\t') {
            journal.moves.append({QString::fromUtf8(line.mid(8)), line.at(5) == 'o',
                                  line.at(6) == 'n'});
        }
    }
    if (!state || !journal.staging.startsWith(WorkPrefix) || journal.staging.contains('/'))
        return std::nullopt;
    return journal;
}

// Puts every old file back and takes every new one out; safe to run again on
// a half-undone swap.
bool undoSwap(const QString &folder, const Journal &journal)
{
    const QDir dir(folder);
    const QDir staging(dir.filePath(journal.staging));
    bool ok = true;
    for (auto move = journal.moves.crbegin(); move != journal.moves.crend(); ++move) {
        const QString target = dir.filePath(move->name);
        const QString aside = staging.filePath(QStringLiteral("old/") + move->name);
        const QString staged = staging.filePath(QStringLiteral("new/") + move->name);
        const bool putBack = move->old && exists(aside);
        const bool takeOut = !move->old && move->fresh && !exists(staged) && exists(target);
        // Nothing goes back or away through a link put there meanwhile.
        if ((putBack || takeOut) && !linkAmong(folder, move->name).isEmpty())
            ok = false;
        else if (putBack)
            ok = replaceFile(aside, target) && ok;
        else if (takeOut)
            ok = QFile::remove(target) && ok;
    }
    syncFolder(folder);
    return ok;
}

void removeLeftovers(const QString &folder)
{
    QDir dir(folder);
    const QStringList names = dir.entryList({WorkPrefix + QLatin1Char('*')},
                                            QDir::AllEntries | QDir::Hidden | QDir::System
                                                | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name == JournalName || name == FolderLockName)
            continue;
        const QFileInfo info(dir.filePath(name));
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

bool step(int number)
{
    const auto &hook = swapStepHook();
    return !hook || hook(number);
}

// One move of the swap, to or from `name` under `folder`. Its path is looked
// at again just before: a link put there since the names were checked is not
// followed either.
bool makeMove(const QString &from, const QString &to, const QString &folder, const QString &name,
              int &number)
{
    if (!step(number++) || !linkAmong(folder, name).isEmpty())
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    return replaceFile(from, to);
}

// Swaps the staged files in: each old file moved aside, each new one moved in,
// with the journal saying what to undo should the process die halfway.
ExtractProblem swapIn(const QString &folder, const QString &stagingName,
                      const QList<Selected> &selected)
{
    const QDir dir(folder);
    const QDir staging(dir.filePath(stagingName));
    Journal journal;
    journal.staging = stagingName;
    QSet<QString> names;
    for (const Selected &entry : selected)
        names.insert(entry.target.toLower());
    for (const Selected &entry : selected) {
        journal.moves.append({entry.target, exists(dir.filePath(entry.target)), true});
        // A journal or log beside an old records file would be replayed into the new one.
        if (!entry.target.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive))
            continue;
        for (const char *suffix : DatabaseCompanions) {
            const QString companion = entry.target + QLatin1String(suffix);
            if (!names.contains(companion.toLower()) && exists(dir.filePath(companion)))
                journal.moves.append({companion, true, false});
        }
    }
    if (!writeJournal(folder, journal))
        return ExtractProblem::CannotWrite;

    int number = 0;
    bool ok = true;
    for (const Move &move : std::as_const(journal.moves)) {
        const QString target = dir.filePath(move.name);
        if (ok && move.old)
            ok = makeMove(target, staging.filePath(QStringLiteral("old/") + move.name), folder,
                          move.name, number);
        if (ok && move.fresh)
            ok = makeMove(staging.filePath(QStringLiteral("new/") + move.name), target, folder,
                          move.name, number);
    }
    syncFolder(folder);
    if (!ok) {
        if (undoSwap(folder, journal))
            QFile::remove(dir.filePath(JournalName));
        return ExtractProblem::CannotWrite;
    }
    journal.done = true;
    // Once the record says done, a kill leaves the new set: recovery only tidies.
    if (!writeJournal(folder, journal)) {
        if (undoSwap(folder, journal))
            QFile::remove(dir.filePath(JournalName));
        return ExtractProblem::CannotWrite;
    }
    step(number);
    QDir(staging.path()).removeRecursively();
    QFile::remove(dir.filePath(JournalName));
    return ExtractProblem::None;
}

int codeOf(ExtractProblem problem)
{
    switch (problem) {
    case ExtractProblem::None: return Ok;
    case ExtractProblem::Cancelled: return Cancelled;
    case ExtractProblem::CannotWrite: return CannotWrite;
    case ExtractProblem::NotAnArchive: return CannotOpen;
    default: return CannotRead;
    }
}

ExtractOutcome finished(ExtractProblem problem, const QString &refused = QString())
{
    ExtractOutcome outcome;
    outcome.problem = problem;
    outcome.code = codeOf(problem);
    outcome.refusedFile = refused;
    return outcome;
}

} // namespace

void SetSwapStepHook(std::function<bool(int step)> hook)
{
    swapStepHook() = std::move(hook);
}

bool DatabaseIntact(const QString &path)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr)
        == SQLITE_OK;
    sqlite3_stmt *check = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_step(check) == SQLITE_ROW
        && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    sqlite3_close(db);
    return ok;
}

bool RecoverInterruptedRestore(const QString &folder)
{
    if (const std::optional<Journal> journal = readJournal(folder)) {
        if (!journal->done && !undoSwap(folder, *journal))
            return false;
    }
    QFile::remove(QDir(folder).filePath(JournalName));
    syncFolder(folder);
    removeLeftovers(folder);
    return true;
}

ExtractOutcome ExtractArchive(const ExtractRequest &request, const Events &events,
                              const VolumeDrive &drive)
{
    if (!QDir().mkpath(request.destination) || !RecoverInterruptedRestore(request.destination))
        return finished(ExtractProblem::CannotWrite);
    QTemporaryDir staging(QDir(request.destination).filePath(WorkPrefix + QStringLiteral("XXXXXX")));
    if (!staging.isValid())
        return finished(ExtractProblem::CannotWrite);

    QString readFrom;
    ExtractProblem problem =
        joinVolumes(request.archivePath, staging.filePath(QStringLiteral("joined.zip")), events,
                    readFrom);
    if (problem == ExtractProblem::Cancelled)
        tell(events, Cancelled, 0, 0);
    if (problem != ExtractProblem::None)
        return finished(problem);

    // Names first, read without the consistency check that would take a
    // repeated name for damage; then the archive again, checked whole.
    int error = 0;
    QList<Selected> selected;
    zip_t *zip = zip_open(QFile::encodeName(readFrom).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return finished(error == ZIP_ER_NOZIP ? ExtractProblem::NotAnArchive
                                              : ExtractProblem::Damaged);
    QString link;
    problem = selectEntries(zip, request, selected, link);
    zip_discard(zip);
    if (problem != ExtractProblem::None)
        return finished(problem, link);
    if (selected.isEmpty())
        return finished(ExtractProblem::None);
    qint64 declared = 0;
    for (const Selected &entry : std::as_const(selected))
        declared += entry.size;
    if (declared + declared / 20 + RoomMargin > drive.capacity(request.destination))
        return finished(ExtractProblem::NoRoom);
    zip = zip_open(QFile::encodeName(readFrom).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return finished(ExtractProblem::Damaged);

    const QDir staged(staging.filePath(QStringLiteral("new")));
    QStringList names;
    for (int i = 0; i < selected.size() && problem == ExtractProblem::None; ++i) {
        problem = extractEntry(zip, selected.at(i), staged.filePath(selected.at(i).target));
        names.append(selected.at(i).target);
        progress(events, (i + 1) * 90 / selected.size());
    }
    zip_discard(zip);
    if (problem != ExtractProblem::None)
        return finished(problem);

    if (request.checkStaged) {
        const QString refused = request.checkStaged(staged.path(), names);
        if (!refused.isEmpty())
            return finished(ExtractProblem::BadDataFile, refused);
    }

    staging.setAutoRemove(false);   // from here the journal says what becomes of it
    problem = swapIn(request.destination, QFileInfo(staging.path()).fileName(), selected);
    if (problem != ExtractProblem::None) {
        if (!QFileInfo::exists(QDir(request.destination).filePath(JournalName)))
            staging.setAutoRemove(true);
        return finished(problem);
    }
    ExtractOutcome outcome = finished(ExtractProblem::None);
    outcome.filesRestored = int(selected.size());
    progress(events, 100);
    return outcome;
}

} // namespace Archive
