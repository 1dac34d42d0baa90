/*
 * Writes backup zips with libzip, either straight to the archive path or, for multi-volume, as one
 * whole zip in a temporary folder. That zip is then cut into consecutive volumes, one per
 * removable disk, each written under the archive's name. Progress and disk requests go through
 * Events, and WriteArchive reports any failing code through events.message exactly once. The file
 * also copies an SQLite records file through SQLite's backup API and removes the journal
 * companions of a records file.
 */
#include "platform/archive/ziparchive.h"

#include "platform/isam/isam.h"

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

// Volumes are copied one mebibyte at a time, so memory stays bounded whatever the archive's size.
constexpr qint64 CopyChunk = 1 << 20;
constexpr zip_uint32_t CompressionLevel = 6;

bool tell(const Events &events, int code, int subCode, int disk)
{
    // With no message handler, a disk request is answered yes so a multi-volume write keeps going;
    // the answer to a failure notice is ignored.
    return events.message ? events.message(code, subCode, disk) : code == InsertDisk;
}

void progress(const Events &events, int percent)
{
    if (events.progress)
        events.progress(qBound(0, percent, 100));
}

// Lets the caller's Events reach libzip's progress callback through its untyped state pointer.
struct ProgressState {
    const Events *events;
};

void zipProgress(zip_t *, double done, void *state)
{
    // libzip reports done as a fraction from 0.0 to 1.0, so 0.37 becomes 37 percent.
    progress(*static_cast<ProgressState *>(state)->events, int(done * 100));
}

// Writes a zip of `entries` to `path`; libzip writes into a temporary file of
// its own beside it and renames it only when everything was written.
int writeZip(const QString &path, const QList<Entry> &entries, const Events &events)
{
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive even when one exists at path, so old entries never
    // carry over into the new one.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return CannotWrite;
    for (const Entry &entry : entries) {
        zip_source_t *source =
            zip_source_file(zip, QFile::encodeName(entry.sourcePath).constData(), 0, -1);
        if (!source) {
            zip_discard(zip);
            // zip_discard drops the archive without writing it, so whatever was at path stays
            // untouched.
            return CannotOpen;
        }
        const zip_int64_t index = zip_file_add(zip, entry.name.toUtf8().constData(), source,
                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that was never added still belongs to the caller and must be freed here;
            // once added, libzip owns it.
            zip_source_free(source);
            zip_discard(zip);
            return CannotWrite;
        }
        // Deflate as zip does by default: libzip's own default is the slowest
        // level, which spends three times the time for a few per cent.
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, CompressionLevel);
    }
    ProgressState state{&events};
    // libzip compresses and writes during zip_close, so progress is reported then, every 1% of the
    // work.
    zip_register_progress_callback_with_state(zip, 0.01, zipProgress, nullptr, &state);
    if (zip_close(zip) != 0) {
        // The error is read before zip_discard frees the handle.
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
    // Returning before commit lets QSaveFile discard its temporary file, so a half-written volume
    // never appears under path.
    QSaveFile volume(path);
    if (!volume.open(QIODevice::WriteOnly))
        return false;
    qint64 left = size;
    while (left > 0) {
        const QByteArray chunk = from.read(qMin(left, CopyChunk));
        // An empty read before size bytes are copied means the source ran short, and this fails
        // the volume.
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
    // Each pass writes one volume starting where the last one stopped. For example, a 1.5 GB zip
    // on disks with 1 GB free each becomes a 1 GB volume, then a 0.5 GB volume written after the
    // second disk is asked for.
    for (int disk = 1; whole.bytesAvailable() > 0; ++disk) {
        // Disk 1 is the one already in the drive, so only later disks are asked for; a false
        // answer cancels the run.
        if (disk > 1 && !tell(events, InsertDisk, 0, disk))
            return Cancelled;
        if (!drive.isRemovable(folder))
            return NotRemovable;
        const qint64 room = drive.capacity(folder);
        // A disk with no free room fails the run, so the loop cannot go on forever writing
        // zero-byte volumes.
        if (room <= 0 || !writeVolume(whole, qMin(room, whole.bytesAvailable()), archivePath))
            return CannotWrite;
    }
    return Ok;
}

} // namespace

void RemoveDatabaseCompanions(const QString &recordsPath)
{
    // QFile::remove simply returns false for a companion that isn't there, and that result is
    // ignored.
    for (const char *suffix : Isam::DataFileCompanions)
        QFile::remove(recordsPath + QLatin1String(suffix));
}

bool VolumeDrive::isRemovable(const QString &folder) const
{
    const QStorageInfo storage(folder);
    if (!storage.isValid())
        return false;
    // /dev/sdb1 -> /sys/block/sdb/removable
    QString device = QFileInfo(QString::fromLocal8Bit(storage.device())).fileName();
    // A partition name is shortened one character at a time until a /sys/block entry exists:
    // nvme0n1p1 becomes nvme0n1p, then nvme0n1. An empty result means the disk is not removable.
    while (!device.isEmpty() && !QFile::exists(QStringLiteral("/sys/block/") + device))
        device.chop(1);
    QFile flag(QStringLiteral("/sys/block/%1/removable").arg(device));
    return !device.isEmpty() && flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

qint64 VolumeDrive::capacity(const QString &folder) const
{
    // This is the space available to this process now, not the disk's total size.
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
        // The temporary folder, with whole.zip inside it, is deleted when work goes out of scope,
        // after the volumes are written.
        QTemporaryDir work;
        const QString whole = work.filePath(QStringLiteral("whole.zip"));
        // The whole zip is built off the removable disk because each volume later takes the
        // archive path there.
        code = work.isValid() ? writeZip(whole, entries, events) : CannotWrite;
        if (code == Ok)
            code = spanVolumes(whole, archivePath, events, drive);
    }
    // Each failure, Cancelled included, is told here once, with sub-code and disk both 0.
    if (code != Ok)
        tell(events, code, 0, 0);
    return code;
}

bool SnapshotDatabase(const QString &sourcePath, const QString &targetPath)
{
    // The old target is removed first so the backup fills a fresh file instead of writing into an
    // old database.
    QFile::remove(targetPath);
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &source,
                              SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
              && sqlite3_open_v2(QFile::encodeName(targetPath).constData(), &target,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        // Waits up to 10 seconds for another connection's lock before a step reports busy.
        sqlite3_busy_timeout(source, 10000);
        sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
        ok = backup != nullptr;
        if (ok) {
            int rc;
            // A step of -1 copies every page at once; while another connection holds a lock, the
            // step is retried every 5 ms.
            while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(5);
            ok = rc == SQLITE_DONE;
            // finish always runs to free the backup handle, and an error from it fails the copy
            // even when every step succeeded.
            ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        }
        // The copy stands on its own: no journal or write-ahead log beside it.
        ok = ok && sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr)
                       == SQLITE_OK;
    }
    // sqlite3_close accepts a null handle, so both connections are closed whichever open failed.
    sqlite3_close(source);
    sqlite3_close(target);
    if (!ok)
        QFile::remove(targetPath);
    return ok;
}

} // namespace Archive
