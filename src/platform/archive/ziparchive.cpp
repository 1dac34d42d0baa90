#include "platform/archive/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sqlite3.h>
#include <zip.h>

namespace Archive {

namespace {

constexpr qint64 CopyChunk = 1 << 20;
constexpr zip_uint32_t CompressionLevel = 6;

bool tell(const Events &events, int code, int subCode, int disk)
{
    return events.message ? events.message(code, subCode, disk) : code == InsertDisk;
}

void progress(const Events &events, int percent)
{
    if (events.progress)
        events.progress(qBound(0, percent, 100));
}

struct ProgressState {
    const Events *events;
};

void zipProgress(zip_t *, double done, void *state)
{
    progress(*static_cast<ProgressState *>(state)->events, int(done * 100));
}

// Writes a zip of `entries` to `path`; libzip writes into a temporary file of
// its own beside it and renames it only when everything was written.
int writeZip(const QString &path, const QList<Entry> &entries, const Events &events)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return CannotWrite;
    for (const Entry &entry : entries) {
        zip_source_t *source =
            zip_source_file(zip, QFile::encodeName(entry.sourcePath).constData(), 0, -1);
        if (!source) {
            zip_discard(zip);
            return CannotOpen;
        }
        const zip_int64_t index = zip_file_add(zip, entry.name.toUtf8().constData(), source,
                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return CannotWrite;
        }
        // Deflate as zip does by default: libzip's own default is the slowest
        // level, which spends three times the time for a few per cent.
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, CompressionLevel);
    }
    ProgressState state{&events};
    zip_register_progress_callback_with_state(zip, 0.01, zipProgress, nullptr, &state);
    if (zip_close(zip) != 0) {
        const int code = zip_error_code_zip(zip_get_error(zip)) == ZIP_ER_READ ? CannotRead
                         : zip_error_code_zip(zip_get_error(zip)) == ZIP_ER_OPEN ? CannotOpen
                                                                                 : CannotWrite;
        zip_discard(zip);
        return code;
    }
    progress(events, 100);
    return Ok;
}

// Copies `size` bytes of `from` (from its current position) into a new file
// `path`, replacing it only once written whole.
bool writeVolume(QFile &from, qint64 size, const QString &path)
{
    QSaveFile volume(path);
    if (!volume.open(QIODevice::WriteOnly))
        return false;
    qint64 left = size;
    while (left > 0) {
        const QByteArray chunk = from.read(qMin(left, CopyChunk));
        if (chunk.isEmpty() || volume.write(chunk) != chunk.size())
            return false;
        left -= chunk.size();
    }
    return volume.commit();
}

int spanVolumes(const QString &wholePath, const QString &archivePath, const Events &events,
                const VolumeDrive &drive)
{
    const QString folder = QFileInfo(archivePath).absolutePath();
    QFile whole(wholePath);
    if (!whole.open(QIODevice::ReadOnly))
        return CannotRead;
    for (int disk = 1; whole.bytesAvailable() > 0; ++disk) {
        if (disk > 1 && !tell(events, InsertDisk, 0, disk))
            return Cancelled;
        if (!drive.isRemovable(folder))
            return NotRemovable;
        const qint64 room = drive.capacity(folder);
        if (room <= 0 || !writeVolume(whole, qMin(room, whole.bytesAvailable()), archivePath))
            return CannotWrite;
    }
    return Ok;
}

// The zip's end record closes the archive: with no comment it is the last 22
// bytes, and it says where the central directory stands.
bool endsWithWholeZip(QFile &file)
{
    const qint64 size = file.size();
    if (size < 22)
        return false;
    file.seek(size - 22);
    const QByteArray end = file.read(22);
    if (!end.startsWith(QByteArrayLiteral("PK\x05\x06")))
        return false;
    auto little = [&end](int at, int bytes) {
        quint64 value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | quint8(end.at(at + i));
        return value;
    };
    return qint64(little(12, 4) + little(16, 4)) == size - 22 && little(20, 2) == 0;
}

// Joins the volumes of an archive into `joined`: the first is the file itself;
// while the joined bytes are not a whole zip the next disk is asked for.
int joinVolumes(const QString &archivePath, QFile &joined, const Events &events)
{
    for (int disk = 1;; ++disk) {
        if (disk > 1 && !tell(events, RestoreRequest, InsertDiskN, disk))
            return Cancelled;
        QFile volume(archivePath);
        if (!volume.open(QIODevice::ReadOnly)) {
            if (disk > 1)
                tell(events, RestoreRequest, UnreadableDisk, disk);
            return CannotOpen;
        }
        joined.seek(joined.size());
        while (!volume.atEnd()) {
            const QByteArray chunk = volume.read(CopyChunk);
            if (chunk.isEmpty() || joined.write(chunk) != chunk.size())
                return CannotWrite;
        }
        joined.flush();
        if (endsWithWholeZip(joined))
            return Ok;
        if (disk == 1 && joined.size() == 0)
            return CannotRead;
    }
}

// Extracts one entry to `target`, reading it whole: libzip checks the entry's
// checksum at its end, so a damaged entry fails here.
bool extractEntry(zip_t *zip, zip_uint64_t index, const QString &target)
{
    zip_file_t *in = zip_fopen_index(zip, index, 0);
    if (!in)
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    bool ok = out.open(QIODevice::WriteOnly);
    QByteArray buffer(int(CopyChunk), Qt::Uninitialized);
    while (ok) {
        const zip_int64_t read = zip_fread(in, buffer.data(), buffer.size());
        if (read < 0)
            ok = false;
        else if (read == 0)
            break;
        else
            ok = out.write(buffer.constData(), read) == read;
    }
    zip_fclose(in);
    return ok && out.flush();
}

} // namespace

void RemoveDatabaseCompanions(const QString &recordsPath)
{
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(recordsPath + QLatin1String(suffix));
}

bool VolumeDrive::isRemovable(const QString &folder) const
{
    const QStorageInfo storage(folder);
    if (!storage.isValid())
        return false;
    // /dev/sdb1 -> /sys/block/sdb/removable
    QString device = QFileInfo(QString::fromLocal8Bit(storage.device())).fileName();
    while (!device.isEmpty() && !QFile::exists(QStringLiteral("/sys/block/") + device))
        device.chop(1);
    QFile flag(QStringLiteral("/sys/block/%1/removable").arg(device));
    return !device.isEmpty() && flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

qint64 VolumeDrive::capacity(const QString &folder) const
{
    return QStorageInfo(folder).bytesAvailable();
}

int WriteArchive(const QString &archivePath, const QList<Entry> &entries, bool multiVolume,
                 const Events &events, const VolumeDrive &drive)
{
    int code = Ok;
    if (!multiVolume) {
        code = writeZip(archivePath, entries, events);
    } else if (!drive.isRemovable(QFileInfo(archivePath).absolutePath())) {
        code = NotRemovable;
    } else {
        QTemporaryDir work;
        const QString whole = work.filePath(QStringLiteral("whole.zip"));
        code = work.isValid() ? writeZip(whole, entries, events) : CannotWrite;
        if (code == Ok)
            code = spanVolumes(whole, archivePath, events, drive);
    }
    if (code != Ok)
        tell(events, code, 0, 0);
    return code;
}

ExtractOutcome ExtractArchive(const ExtractRequest &request, const Events &events)
{
    ExtractOutcome outcome;
    QTemporaryFile joined;
    if (!joined.open()) {
        outcome.code = CannotWrite;
        return outcome;
    }
    outcome.code = joinVolumes(request.archivePath, joined, events);
    if (outcome.code != Ok) {
        if (outcome.code == Cancelled)
            tell(events, Cancelled, 0, 0);
        return outcome;
    }
    joined.close();

    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(joined.fileName()).constData(),
                          ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        outcome.code = CannotRead;
        return outcome;
    }

    // Staged beside the destination, so that moving a file in is a rename.
    QDir().mkpath(request.destination);
    QTemporaryDir staging(QDir(request.destination).filePath(QStringLiteral(".ripristino-XXXXXX")));
    QList<std::pair<QString, QString>> moves;  // staged path, final path
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    outcome.code = staging.isValid() ? Ok : CannotWrite;
    for (zip_int64_t i = 0; outcome.code == Ok && i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
        if (name.endsWith(QLatin1Char('/')) || !name.startsWith(request.selectPrefix))
            continue;
        const QString relative = request.flatten ? QFileInfo(name).fileName() : name;
        if (relative.isEmpty() || relative.contains(QLatin1String("../"))
            || QDir::isAbsolutePath(relative)) {
            outcome.code = CannotRead;
            break;
        }
        const QString staged = staging.filePath(QString::number(i));
        if (!extractEntry(zip, zip_uint64_t(i), staged))
            outcome.code = CannotRead;
        moves.append({staged, QDir(request.destination).filePath(relative)});
        progress(events, int((i + 1) * 100 / count));
    }
    zip_discard(zip);
    if (outcome.code != Ok)
        return outcome;

    for (const auto &[staged, target] : std::as_const(moves)) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (target.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive))
            RemoveDatabaseCompanions(target);
        if (!QFile::rename(staged, target)) {
            outcome.code = CannotWrite;
            return outcome;
        }
        ++outcome.filesRestored;
    }
    progress(events, 100);
    return outcome;
}

bool SnapshotDatabase(const QString &sourcePath, const QString &targetPath)
{
    QFile::remove(targetPath);
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &source,
                              SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
              && sqlite3_open_v2(QFile::encodeName(targetPath).constData(), &target,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(source, 10000);
        sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
        ok = backup != nullptr;
        if (ok) {
            int rc;
            while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(5);
            ok = rc == SQLITE_DONE;
            ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        }
        // The copy stands on its own: no journal or write-ahead log beside it.
        ok = ok && sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr)
                       == SQLITE_OK;
    }
    sqlite3_close(source);
    sqlite3_close(target);
    if (!ok)
        QFile::remove(targetPath);
    return ok;
}

} // namespace Archive
