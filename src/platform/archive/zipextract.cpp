// The reading side of the backup archives: joining the volumes, checking the
// entries, staging them and swapping them into place all or nothing.
#include "platform/archive/ziparchive.h"

#include "platform/isam/folderswap.h"
#include "platform/isam/isam.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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
        // The swap's own names, the folder's lock file among them, letter case
        // aside: a share that ignores it would take one for the other.
        if (targets.contains(key) || folders.contains(key)
            || target.startsWith(Isam::SwapWorkPrefix(), Qt::CaseInsensitive))
            return ExtractProblem::UnsafeNames;
        targets.insert(key);
        bool left = false;
        for (const QString &leave : request.leaveOut)
            left = left || target.compare(leave, Qt::CaseInsensitive) == 0;
        // From here no part of a target's path is a link: each is what it is.
        link = left ? QString() : Isam::FirstLinkAmong(request.destination, target);
        // The journal and logs beside a records file are moved aside with it.
        const bool records = target.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive);
        for (const char *suffix : Isam::DataFileCompanions) {
            if (!left && records && link.isEmpty())
                link = Isam::FirstLinkAmong(request.destination, target + QLatin1String(suffix));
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
    switch (Isam::RecoverInterruptedSwap(folder)) {
    case Isam::SwapRecovery::Clean:
    case Isam::SwapRecovery::Recovered: return true;
    case Isam::SwapRecovery::OwnerAlive:
    case Isam::SwapRecovery::Failed: break;
    }
    return false;
}

ExtractOutcome ExtractArchive(const ExtractRequest &request, const Events &events,
                              const VolumeDrive &drive)
{
    if (!QDir().mkpath(request.destination) || !RecoverInterruptedRestore(request.destination))
        return finished(ExtractProblem::CannotWrite);
    Isam::FolderSwap swap(request.destination);
    if (!swap.isValid())
        return finished(ExtractProblem::CannotWrite);

    QString readFrom;
    ExtractProblem problem = joinVolumes(
        request.archivePath, QDir(swap.stagingPath()).filePath(QStringLiteral("joined.zip")),
        events, readFrom);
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

    QStringList names;
    for (int i = 0; i < selected.size() && problem == ExtractProblem::None; ++i) {
        const QString &target = selected.at(i).target;
        problem = extractEntry(zip, selected.at(i), swap.newFilePath(target));
        // Whoever may write the file replaced may write the one restored.
        swap.setRightsOfTarget(target);
        names.append(target);
        progress(events, (i + 1) * 90 / selected.size());
    }
    zip_discard(zip);
    if (problem != ExtractProblem::None)
        return finished(problem);

    if (request.checkStaged) {
        const QString refused =
            request.checkStaged(swap.newFolderPath(), names);
        if (!refused.isEmpty())
            return finished(ExtractProblem::BadDataFile, refused);
    }

    switch (swap.swapIn(names, request.stillHeld)) {
    case Isam::FolderSwap::Outcome::Swapped: break;
    case Isam::FolderSwap::Outcome::Failed: return finished(ExtractProblem::CannotWrite);
    case Isam::FolderSwap::Outcome::FolderLost: return finished(ExtractProblem::FolderLost);
    }
    ExtractOutcome outcome = finished(ExtractProblem::None);
    outcome.filesRestored = int(selected.size());
    progress(events, 100);
    return outcome;
}

} // namespace Archive
