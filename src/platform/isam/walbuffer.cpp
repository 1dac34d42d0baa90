// A thin SQLite file layer over the system one that gathers the frames of a
// commit into one write to the WAL file. SQLite writes each frame as two system
// calls (header, page); a journal line touches eight pages, so a commit cost
// some seventeen writes. The commit is still complete in the file before the
// commit is published to other connections: the buffer is written out right
// after the frame that ends a transaction, and before any other use of the file.
#include "platform/isam/isam_p.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <new>
#include <string>

namespace Isam::Detail {

namespace {

// Size in bytes of a WAL frame header; only a write of exactly this size is read as a header,
// whose bytes 4 to 7 hold the database size after commit, non-zero only in a commit frame.
constexpr int FrameHeaderSize = 24;
// Cap on the gathered bytes: once 1 MiB has built up without a commit frame it is written anyway,
// so a large transaction does not grow the string without bound.
constexpr size_t LargestBuffer = 1 << 20;

// base comes first because SQLite passes a pointer to it and cast() reads that back as the whole
// struct; the system layer's own file object sits right after this struct in the same block, which
// szOsFile reserves.
struct BufferedFile {
    sqlite3_file base;
    sqlite3_file *real;     // the system layer's file, stored right after this
    // database and log link a WAL file and its database both ways; vfsOpen sets them, and closing
    // either side clears the other's pointer so no link outlives the file it names.
    BufferedFile *database; // for a WAL file: its database's file
    BufferedFile *log;      // for a database file: its open WAL file
    bool isLog;
    bool commitFrame;       // the frame being written ends a transaction
    // File offset of the first buffered byte; the buffer always holds one contiguous run starting
    // here.
    sqlite3_int64 bufferStart;
    // Owned by this file and allocated only for WAL files; database files never buffer and leave
    // it null.
    std::string *buffer;
};

// Set once in bufferedVfsName to the default VFS; every call this layer does not alter goes
// straight to it.
sqlite3_vfs *systemVfs = nullptr;
sqlite3_io_methods methods = {};
sqlite3_vfs bufferedVfs = {};

BufferedFile *cast(sqlite3_file *file)
{
    return reinterpret_cast<BufferedFile *>(file);
}

// Writes the whole buffer at bufferStart in one system call, then empties it whatever the result
// and returns the write's status; a null file, a non-WAL file or an empty buffer does nothing and
// returns SQLITE_OK.
int flushLog(BufferedFile *file)
{
    if (!file || !file->isLog || file->buffer->empty())
        return SQLITE_OK;
    const int result = file->real->pMethods->xWrite(file->real, file->buffer->data(),
                                                    int(file->buffer->size()), file->bufferStart);
    file->buffer->clear();
    return result;
}

int fileClose(sqlite3_file *file)
{
    BufferedFile *self = cast(file);
    // Pending frames go out before the real close; the close still runs after a failed flush, and
    // the flush error takes precedence in the result.
    int result = flushLog(self);
    if (self->isLog) {
        if (self->database)
            self->database->log = nullptr;
        delete self->buffer;
        self->buffer = nullptr;
    } else if (self->log) {
        self->log->database = nullptr;
    }
    const int closed = self->real->pMethods->xClose(self->real);
    return result == SQLITE_OK ? closed : result;
}

// Flushing first lets a read of the WAL see the frames this connection has handed over but not yet
// written.
int fileRead(sqlite3_file *file, void *data, int amount, sqlite3_int64 offset)
{
    BufferedFile *self = cast(file);
    if (const int result = flushLog(self); result != SQLITE_OK)
        return result;
    return self->real->pMethods->xRead(self->real, data, amount, offset);
}

int fileWrite(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    BufferedFile *self = cast(file);
    if (!self->isLog)
        return self->real->pMethods->xWrite(self->real, data, amount, offset);

    std::string &buffer = *self->buffer;
    // The buffer must stay one contiguous run: holding 4096 bytes from offset 32, a write at 4128
    // is appended, while a write at any other offset first sends out what is held.
    if (!buffer.empty() && offset != self->bufferStart + sqlite3_int64(buffer.size())) {
        if (const int result = flushLog(self); result != SQLITE_OK)
            return result;
    }
    if (buffer.empty())
        self->bufferStart = offset;
    buffer.append(static_cast<const char *>(data), size_t(amount));

    // A frame header whose "database size after commit" is set begins the last
    // frame of a transaction; once its page is here the transaction goes out.
    const bool endsTransaction = self->commitFrame;
    self->commitFrame = false;
    // A page write is never inspected, so it leaves commitFrame false and only a header can set
    // it.
    if (amount == FrameHeaderSize) {
        const auto *header = static_cast<const unsigned char *>(data);
        self->commitFrame = (header[4] | header[5] | header[6] | header[7]) != 0;
    }
    if (endsTransaction || buffer.size() >= LargestBuffer)
        return flushLog(self);
    return SQLITE_OK;
}

// Flushing first keeps buffered frames from landing beyond the new end after the truncate.
int fileTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    BufferedFile *self = cast(file);
    if (const int result = flushLog(self); result != SQLITE_OK)
        return result;
    return self->real->pMethods->xTruncate(self->real, size);
}

// Flushing first makes the sync cover every frame handed to this layer, not only those already
// written.
int fileSync(sqlite3_file *file, int flags)
{
    BufferedFile *self = cast(file);
    if (const int result = flushLog(self); result != SQLITE_OK)
        return result;
    return self->real->pMethods->xSync(self->real, flags);
}

// Flushing first makes the reported size count the frames still held in the buffer.
int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    BufferedFile *self = cast(file);
    if (const int result = flushLog(self); result != SQLITE_OK)
        return result;
    return self->real->pMethods->xFileSize(self->real, size);
}

// Locking, sector size, device characteristics, shared-memory mapping and unmapping pass straight
// through, as they neither read nor write the file's contents.
int fileLock(sqlite3_file *file, int level)
{
    return cast(file)->real->pMethods->xLock(cast(file)->real, level);
}

int fileUnlock(sqlite3_file *file, int level)
{
    return cast(file)->real->pMethods->xUnlock(cast(file)->real, level);
}

int fileCheckReservedLock(sqlite3_file *file, int *reserved)
{
    return cast(file)->real->pMethods->xCheckReservedLock(cast(file)->real, reserved);
}

// Flushing first lets any file control act on the file with every buffered byte in place.
int fileControl(sqlite3_file *file, int operation, void *argument)
{
    BufferedFile *self = cast(file);
    if (const int result = flushLog(self); result != SQLITE_OK)
        return result;
    return self->real->pMethods->xFileControl(self->real, operation, argument);
}

int fileSectorSize(sqlite3_file *file)
{
    return cast(file)->real->pMethods->xSectorSize(cast(file)->real);
}

int fileDeviceCharacteristics(sqlite3_file *file)
{
    return cast(file)->real->pMethods->xDeviceCharacteristics(cast(file)->real);
}

int fileShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **memory)
{
    return cast(file)->real->pMethods->xShmMap(cast(file)->real, region, size, extend, memory);
}

// The WAL index is about to say what the log holds: the log must hold it.
int fileShmLock(sqlite3_file *file, int offset, int count, int flags)
{
    // This runs on the database file, whose log pointer leads to its open WAL; with no WAL open
    // the pointer is null and flushLog does nothing.
    BufferedFile *self = cast(file);
    if (const int result = flushLog(self->log); result != SQLITE_OK)
        return result;
    return self->real->pMethods->xShmLock(self->real, offset, count, flags);
}

void fileShmBarrier(sqlite3_file *file)
{
    BufferedFile *self = cast(file);
    flushLog(self->log);
    self->real->pMethods->xShmBarrier(self->real);
}

int fileShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return cast(file)->real->pMethods->xShmUnmap(cast(file)->real, deleteFlag);
}

int fileFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **page)
{
    BufferedFile *self = cast(file);
    // A system file layer below version 3 has no xFetch; a null page makes SQLite read the data
    // instead.
    if (self->real->pMethods->iVersion < 3) {
        *page = nullptr; // no memory map: SQLite reads instead
        return SQLITE_OK;
    }
    // Flushing first makes a mapped region of the file include the buffered bytes.
    if (const int result = flushLog(self); result != SQLITE_OK)
        return result;
    return self->real->pMethods->xFetch(self->real, offset, amount, page);
}

int fileUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *page)
{
    if (cast(file)->real->pMethods->iVersion < 3)
        return SQLITE_OK;
    return cast(file)->real->pMethods->xUnfetch(cast(file)->real, offset, page);
}

int vfsOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    BufferedFile *self = cast(file);
    // SQLite hands over a block of szOsFile bytes: the struct is zeroed and the system file placed
    // right after it, at self + 1.
    std::memset(self, 0, sizeof *self);
    self->real = reinterpret_cast<sqlite3_file *>(self + 1);
    const int result = systemVfs->xOpen(systemVfs, name, self->real, flags, outFlags);
    // SQLite does not call xClose on a file whose pMethods is null, so a failed open leaves
    // nothing to close.
    if (result != SQLITE_OK || !self->real->pMethods) {
        self->base.pMethods = nullptr;
        return result;
    }
    self->base.pMethods = &methods;
    // Only WAL files get a buffer; database, journal and other files write straight through.
    if (flags & SQLITE_OPEN_WAL) {
        self->isLog = true;
        self->buffer = new (std::nothrow) std::string;
        if (!self->buffer) {
            // The system file is closed here because, with pMethods null, SQLite will not close
            // it.
            self->real->pMethods->xClose(self->real);
            self->base.pMethods = nullptr;
            return SQLITE_NOMEM;
        }
        // The WAL is linked to its database only when that file was opened through this layer,
        // since cast() on any other file object would misread it.
        sqlite3_file *database = sqlite3_database_file_object(name);
        if (database && database->pMethods == &methods) {
            self->database = cast(database);
            self->database->log = self;
        }
    }
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs *, const char *name, int syncDirectory)
{
    return systemVfs->xDelete(systemVfs, name, syncDirectory);
}

int vfsAccess(sqlite3_vfs *, const char *name, int flags, int *result)
{
    return systemVfs->xAccess(systemVfs, name, flags, result);
}

int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return systemVfs->xFullPathname(systemVfs, name, size, out);
}

int vfsRandomness(sqlite3_vfs *, int size, char *out)
{
    return systemVfs->xRandomness(systemVfs, size, out);
}

int vfsSleep(sqlite3_vfs *, int microseconds)
{
    return systemVfs->xSleep(systemVfs, microseconds);
}

int vfsCurrentTime(sqlite3_vfs *, double *time)
{
    return systemVfs->xCurrentTime(systemVfs, time);
}

int vfsGetLastError(sqlite3_vfs *, int size, char *out)
{
    return systemVfs->xGetLastError(systemVfs, size, out);
}

int vfsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *time)
{
    return systemVfs->xCurrentTimeInt64(systemVfs, time);
}

} // namespace

// Registers the layer on the first call, once across threads through call_once, and returns its
// name for opening connections, or null when no default VFS exists, it is below version 2, or
// registration fails; later calls give the same answer.
const char *bufferedVfsName()
{
    static std::once_flag registered;
    static bool available = false;
    std::call_once(registered, [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        // The layer relies on version 3 of the file methods (memory-mapped
        // reads) being what the system layer offers.
        if (!systemVfs || systemVfs->iVersion < 2)
            return;
        methods = {3,
                   fileClose,
                   fileRead,
                   fileWrite,
                   fileTruncate,
                   fileSync,
                   fileSize,
                   fileLock,
                   fileUnlock,
                   fileCheckReservedLock,
                   fileControl,
                   fileSectorSize,
                   fileDeviceCharacteristics,
                   fileShmMap,
                   fileShmLock,
                   fileShmBarrier,
                   fileShmUnmap,
                   fileFetch,
                   fileUnfetch};
        // Version 2 of the VFS structure covers xCurrentTimeInt64, the last method filled in here.
        bufferedVfs.iVersion = 2;
        // Each file block holds a BufferedFile followed by the system layer's file, matching the
        // self + 1 placement in vfsOpen.
        bufferedVfs.szOsFile = int(sizeof(BufferedFile)) + systemVfs->szOsFile;
        bufferedVfs.mxPathname = systemVfs->mxPathname;
        bufferedVfs.zName = "ledrano-isam";
        bufferedVfs.xOpen = vfsOpen;
        bufferedVfs.xDelete = vfsDelete;
        bufferedVfs.xAccess = vfsAccess;
        bufferedVfs.xFullPathname = vfsFullPathname;
        bufferedVfs.xRandomness = vfsRandomness;
        bufferedVfs.xSleep = vfsSleep;
        bufferedVfs.xCurrentTime = vfsCurrentTime;
        bufferedVfs.xGetLastError = vfsGetLastError;
        bufferedVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        // Registered with makeDefault 0, so only connections that ask for this name by name use
        // the layer.
        available = sqlite3_vfs_register(&bufferedVfs, 0) == SQLITE_OK;
    });
    return available ? bufferedVfs.zName : nullptr;
}

} // namespace Isam::Detail
