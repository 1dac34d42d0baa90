/*
 * Implements the Isam file handle over SQLite: each file is a table in its data file, described by
 * a separate description file, with record locks kept in a lock file. open finds the disk files,
 * takes the description from a stat-checked cache, and takes a pooled idle connection or opens and
 * configures a new one. Statements are prepared lazily into slots of the current Channel, which is
 * the handle's own or, inside a transaction, the transaction's. Reads keep a Position and a
 * read-ahead batch, which a per-disk-file write counter shared by every handle in the process
 * makes stale. Writes first pass beginWrite (the folder lock or the transaction). close puts a
 * clean connection back into a process-wide pool of up to 32.
 */
#include "platform/isam/fileimpl_p.h"
#include "platform/isam/folder_p.h"
#include "platform/isam/faultinjection_p.h"
#include "platform/isam/transaction_p.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <map>
#include <mutex>

namespace Isam {

using namespace Detail;

namespace {

// A text column of the current row as it was written.
QString columnText(sqlite3_stmt *statement, int column)
{
    // The text is fetched before its byte count, the order in which SQLite gives the UTF-8 length
    // of that same text.
    return textFromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                        sqlite3_column_bytes(statement, column));
}

// Another process writing holds the database for a commit's length; SQLite
// sleeps between tries meanwhile.
constexpr int BusyTimeoutMs = 10000;

// Every read statement returns seq in column 0, pk in column 1 and the key read by in column 2,
// and the fields from column 3 on; readPosition and readFields depend on this order.
const char *const ReadColumnsPrefix = "seq, pk, ";

// Read-ahead batches grow 1, 2, 4 and so on up to 256 records while a scan keeps consuming them.
constexpr int LargestReadAhead = 256;
// A batch is served only while it is younger than 20 ms, so a long pause between steps reads
// afresh.
constexpr auto ReadAheadLifetime = std::chrono::milliseconds(20);

// One write counter per disk file, shared by the handles of this process.
std::shared_ptr<std::atomic<quint64>> writeCounter(const QString &dataFile)
{
    // Device and inode are the key, so two names for one disk file share a counter; the map holds
    // weak pointers, and a slot whose counter has gone gets a new one at 0. When stat fails the
    // counter is shared with no one.
    struct stat info;
    if (::stat(QFile::encodeName(dataFile).constData(), &info) != 0)
        return std::make_shared<std::atomic<quint64>>(0);
    static std::mutex mutex;
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<std::atomic<quint64>>> counters;
    const std::lock_guard guard(mutex);
    auto &slot = counters[{info.st_dev, info.st_ino}];
    auto counter = slot.lock();
    if (!counter) {
        counter = std::make_shared<std::atomic<quint64>>(0);
        slot = counter;
    }
    return counter;
}

// A field value ready for binding.
struct BoundValue {
    // Only the member that matches kind is bound: bytes holds UTF-8 text or an encoded array. They
    // are bound without copying, so the vector must outlive the statement's step.
    enum Kind { Text, Real, Integer, Blob } kind = Text;
    QByteArray bytes;
    double real = 0;
    qint64 integer = 0;
};

// Only numeric types pass: a string such as "12" or a bool is no value for a numeric field.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isFloatingPoint(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Accepts a value of the field's type, or a number that fits it. Fractions going
// into an integer field round half to even, as the program's own conversions do.
bool checkValue(FieldType type, const QVariant &value)
{
    // Text must be valid UTF-16 (no lone surrogate) and numbers finite, so
    // that what is stored reads back as it was.
    if (type == FieldType::Text)
        return value.typeId() == QMetaType::QString
            && QStringView(*static_cast<const QString *>(value.constData())).isValidUtf16();
    // Past this point the field is numeric; anything that is not a number is refused.
    if (!isNumber(value))
        return false;
    if (type == FieldType::Double)
        return std::isfinite(value.toDouble());
    const qint64 low = type == FieldType::Int16 ? std::numeric_limits<qint16>::min()
                                                : std::numeric_limits<qint32>::min();
    const qint64 high = type == FieldType::Int16 ? std::numeric_limits<qint16>::max()
                                                 : std::numeric_limits<qint32>::max();
    // nearbyint rounds half to even in the default rounding mode: 2.5 becomes 2, and 32767.5
    // becomes 32768, which an Int16 field refuses.
    if (isFloatingPoint(value)) {
        const double rounded = std::nearbyint(value.toDouble());
        return rounded >= double(low) && rounded <= double(high);
    }
    // Unsigned values are compared unsigned, because toLongLong would turn 2^64 - 1 into -1, which
    // would pass the range check.
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong)
        return value.toULongLong() <= quint64(high);
    const qint64 number = value.toLongLong();
    return number >= low && number <= high;
}

// Rounds the same way checkValue did, so the stored integer is the one that was checked.
qint64 integerOf(const QVariant &value)
{
    return isFloatingPoint(value) ? qint64(std::nearbyint(value.toDouble())) : value.toLongLong();
}

// Array elements are converted to the exact field type before encodeArray; an Int16 element given
// as 7.0 becomes qint16 7.
QVariant typed(FieldType type, const QVariant &value)
{
    switch (type) {
    case FieldType::Text: return value;
    case FieldType::Double: return value.toDouble();
    case FieldType::Int16: return QVariant::fromValue(qint16(integerOf(value)));
    case FieldType::Int32: return QVariant::fromValue(qint32(integerOf(value)));
    }
    return value;
}

// A value of a field that is no array, as bound: false when it is not of the
// field's type.
bool scalarBound(FieldType type, const QVariant &value, BoundValue &bound)
{
    if (!checkValue(type, value))
        return false;
    switch (type) {
    case FieldType::Text:
        bound.kind = BoundValue::Text;
        bound.bytes = value.toString().toUtf8();
        break;
    case FieldType::Double:
        bound.kind = BoundValue::Real;
        bound.real = value.toDouble();
        break;
    case FieldType::Int16:
    case FieldType::Int32:
        bound.kind = BoundValue::Integer;
        bound.integer = integerOf(value);
        break;
    }
    return true;
}

// The record as values to bind: the layout's fields, then the index keys.
bool bindableValues(const Layout &layout, const Record &record, std::vector<BoundValue> &values)
{
    // The order of the values follows writeStatement's columns after pk: each field in layout
    // order, then one key for each indexed field, in field order. A record of the wrong size, or
    // any value that fails its check, returns false with values partly filled, and the caller
    // drops them.
    if (record.size() != layout.fieldCount())
        return false;
    values.reserve(record.size() + 4);
    std::vector<BoundValue> keys;
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const FieldSpec &field = layout.fields().at(i);
        const QVariant &value = record.at(i);
        BoundValue bound;
        // An array field takes a QVariantList of exactly arrayLength elements, each checked and
        // converted, and stores them as one blob.
        if (field.arrayLength > 0) {
            if (value.typeId() != QMetaType::QVariantList)
                return false;
            const QVariantList elements = value.toList();
            if (elements.size() != field.arrayLength)
                return false;
            QVariantList converted;
            converted.reserve(elements.size());
            for (const QVariant &element : elements) {
                if (!checkValue(field.type, element))
                    return false;
                converted.append(typed(field.type, element));
            }
            bound.kind = BoundValue::Blob;
            bound.bytes = encodeArray(field, converted);
        } else if (!scalarBound(field.type, value, bound)) {
            return false;
        }
        if (field.indexLength > 0) {
            BoundValue key;
            // The index key comes from the field's text form, cut to the index length and folded
            // when the index ignores case.
            key.bytes = keyBytes(value.toString(), field.indexLength, field.caseless);
            keys.push_back(std::move(key));
        }
        values.push_back(std::move(bound));
    }
    for (BoundValue &key : keys)
        values.push_back(std::move(key));
    return true;
}

void bindText(sqlite3_stmt *statement, int parameter, const QByteArray &bytes)
{
    // Static: the caller keeps bytes alive until the statement is reset.
    sqlite3_bind_text(statement, parameter, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
}

// Blobs are bound without copying as well, so the caller keeps every BoundValue until the
// statement has been stepped and reset.
void bindValue(sqlite3_stmt *statement, int parameter, const BoundValue &value)
{
    switch (value.kind) {
    case BoundValue::Text: bindText(statement, parameter, value.bytes); break;
    case BoundValue::Real: sqlite3_bind_double(statement, parameter, value.real); break;
    case BoundValue::Integer: sqlite3_bind_int64(statement, parameter, value.integer); break;
    case BoundValue::Blob:
        sqlite3_bind_blob(statement, parameter, value.bytes.constData(), int(value.bytes.size()),
                          SQLITE_STATIC);
        break;
    }
}

// Key columns are compared as raw bytes, not decoded: a NULL column gives an empty array.
QByteArray columnBytes(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QByteArray(text, sqlite3_column_bytes(statement, column));
}

bool matchesLookup(const QByteArray &found, const QByteArray &lookup)
{
    // An empty lookup (a blank key) asks for a blank key; it is not a prefix of
    // everything.
    return lookup.isEmpty() ? found.isEmpty() : found.startsWith(lookup);
}

} // namespace

void StatementFinalizer::operator()(sqlite3_stmt *statement) const
{
    // The deleter that lets a Statement own a prepared statement and finalize it.
    sqlite3_finalize(statement);
}

namespace {

// The connections of closed files, kept for the next open of the same disk
// file: opening one, setting its journal and preparing its statements costs
// more than the work most opens are for. An idle connection holds no lock
// and no transaction; it is used again only while the name still leads to the
// same disk file (not when a restore or a re-creation put another there).
class IdleConnections {
public:
    static IdleConnections &instance()
    {
        // A function-local static: its destructor closes the connections still pooled when the
        // program ends.
        static IdleConnections idle;
        return idle;
    }

    ~IdleConnections()
    {
        for (Entry &entry : m_entries)
            closeChannel(entry.channel);
    }

    // An entry is found by path; when the disk file at that path is no longer the same one, the
    // stale connection is closed and nothing is returned, so the caller opens a fresh one. A match
    // is removed from the pool, so no two handles share a connection, and it hands back its
    // journal mode through wal.
    std::optional<Channel> take(const QString &dataPath, const FileIdentity &identity, bool &wal)
    {
        const std::lock_guard guard(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->dataPath != dataPath)
                continue;
            if (it->identity != identity) {
                closeChannel(it->channel);
                m_entries.erase(it);
                return std::nullopt;
            }
            Channel channel = std::move(it->channel);
            wal = it->wal;
            m_entries.erase(it);
            return channel;
        }
        return std::nullopt;
    }

    void put(const QString &dataPath, const FileIdentity &identity, bool wal, Channel &&channel)
    {
        // The next open reads the file afresh, as a new connection would: only
        // the parsed schema and the prepared statements are kept.
        sqlite3_db_release_memory(channel.db);
        const std::lock_guard guard(m_mutex);
        // The newest entry goes in front; past 32, the oldest are closed from the back, so the
        // 33rd put closes the connection put aside longest ago.
        m_entries.push_front({dataPath, identity, wal, std::move(channel)});
        while (m_entries.size() > Largest) {
            closeChannel(m_entries.back().channel);
            m_entries.pop_back();
        }
    }

    // The file's disk files go or are replaced: its idle connection goes too.
    void drop(const QString &dataPath)
    {
        dropIf([&](const Entry &entry) { return entry.dataPath == dataPath; });
    }

    // Those of disk files another was renamed over since, or that went.
    void dropReplaced()
    {
        dropIf([](const Entry &entry) {
            return FileIdentity::of(entry.dataPath) != entry.identity;
        });
    }

private:
    static constexpr size_t Largest = 32;

    struct Entry {
        QString dataPath;
        FileIdentity identity;
        bool wal = false;
        Channel channel;
    };

    static void closeChannel(Channel &channel)
    {
        // Statements are finalized first: sqlite3_close refuses to close a connection that still
        // has unfinalized statements.
        channel.clearStatements();
        sqlite3_close(channel.db);
        channel.db = nullptr;
    }

    template <class Predicate>
    void dropIf(Predicate dropped)
    {
        const std::lock_guard guard(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (dropped(*it)) {
                closeChannel(it->channel);
                // erase returns the next entry, so the loop neither skips an entry nor reads an
                // erased one.
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::list<Entry> m_entries;
};

// Nothing half-done stays on a connection put aside: no open transaction, no
// statement still stepping.
bool isIdle(sqlite3 *db)
{
    // Autocommit off means a transaction is still open on the connection.
    if (sqlite3_get_autocommit(db) == 0)
        return false;
    for (sqlite3_stmt *statement = sqlite3_next_stmt(db, nullptr); statement;
         statement = sqlite3_next_stmt(db, statement)) {
        if (sqlite3_stmt_busy(statement))
            return false;
    }
    return true;
}

// The description of a file as last read, while its ".ISM" is unchanged:
// parsing it again at every open costs more than the open itself.
std::optional<Description> describedAs(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    struct Known {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        Description description;
    };
    static std::mutex mutex;
    static std::map<QString, Known> known;
    {
        const std::lock_guard guard(mutex);
        const auto found = known.find(path);
        // Device, inode, size and modification time to the nanosecond must all match; any
        // difference, such as a file replaced by another with the same size, reads the description
        // again.
        if (found != known.end() && found->second.device == info.st_dev
            && found->second.inode == info.st_ino && found->second.size == info.st_size
            && found->second.modified.tv_sec == info.st_mtim.tv_sec
            && found->second.modified.tv_nsec == info.st_mtim.tv_nsec)
            return found->second.description;
    }
    // Parsing runs outside the mutex, so two threads may parse the same file at once; the last
    // insert wins, and both results are the same description.
    std::optional<Description> description = readDescription(path);
    if (description) {
        const std::lock_guard guard(mutex);
        // The cache is cleared wholesale rather than trimmed once it passes 256 entries; a failed
        // read is never cached.
        if (known.size() > 256)
            known.clear();
        known.insert_or_assign(path, Known{info.st_dev, info.st_ino, info.st_size, info.st_mtim,
                                           *description});
    }
    return description;
}

} // namespace

std::optional<FileIdentity> FileIdentity::of(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // A file is known by device and inode, so a rename or re-creation gives another identity; no
    // identity when stat fails.
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

void DropIdleConnection(const QString &dataPath)
{
    // A file's pooled connections go both here and in the transaction code.
    IdleConnections::instance().drop(dataPath);
    DropIdleTransactionConnections(dataPath);
}

void closeReplacedIdleConnections()
{
    IdleConnections::instance().dropReplaced();
    DropReplacedIdleTransactionConnections();
}

FileImpl::~FileImpl()
{
    close();
}

Status FileImpl::open(const QString &baseName)
{
    // Reopening a handle first releases its previous connection, locks and position.
    close();
    const DiskFiles files = findDiskFiles(baseName);
    // Either disk file missing is reported before any injected fault is consulted.
    if (files.description.isEmpty() || files.data.isEmpty())
        return StatusDosError;
    if (const Status injected = FaultInjection::injected(baseName, FaultInjection::Operation::Open))
        return injected;
    const auto description = describedAs(files.description);
    if (!description)
        return StatusDiskError;

    sqlite3 *&db = m_own.db;
    Status status = StatusOk;
    // Without an identity no pooled connection is taken, and close will not pool this one either.
    m_identity = FileIdentity::of(files.data);
    std::optional<Channel> idle;
    if (m_identity)
        idle = IdleConnections::instance().take(files.data, *m_identity, m_wal);
    if (idle) {
        m_own = std::move(*idle);
    } else {
        // The search indexes noted belong to a connection, and a new connection has noted none
        // yet.
        m_own.searchIndexes.clear();
        // Extended result codes give statusFromSqlite the detailed error of a failed open.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
        const int result =
            sqlite3_open_v2(QFile::encodeName(files.data).constData(), &db, flags, nullptr);
        status = statusFromSqlite(db, result);
        if (status == StatusOk) {
            sqlite3_busy_timeout(db, BusyTimeoutMs);
            status = configureJournal(files.data);
        }
    }
    // With no lock file found, it is named after the base name with ".ISF".
    const QString lockFile =
        files.locks.isEmpty() ? baseName + QStringLiteral(".ISF") : files.locks;
    if (status == StatusOk && !m_locks.open(lockFile))
        status = StatusDiskError;
    // On any failure the connection, pooled or fresh, is closed and not returned to the pool, and
    // the lock file is closed.
    if (status != StatusOk) {
        m_own.clearStatements();
        sqlite3_close(db);
        db = nullptr;
        m_locks.close();
        return status;
    }

    m_baseName = baseName;
    m_dataPath = files.data;
    m_folder = folderOf(files.data);
    m_layout = description->layout;
    m_primaryKeyLength = description->primaryKeyLength;
    m_hasIndexes = false;
    // Any indexed field makes put try the statement that leaves the index keys alone first.
    for (int n = 1; n <= m_layout.fieldCount(); ++n)
        m_hasIndexes = m_hasIndexes || m_layout.isIndex(n);
    // There is one slot set per key number, primary key plus one per field; slots made for another
    // field count are finalized and made again.
    if (m_own.keyStatements.size() != size_t(m_layout.fieldCount() + 1)) {
        m_own.clearStatements();
        m_own.keyStatements = std::vector<KeyStatements>(m_layout.fieldCount() + 1);
    }
    m_channel = &m_own;
    m_position = Position();
    forgetReadAhead();
    m_generation = writeCounter(files.data);
    // Preparing the first read checks that the table has the described shape.
    if (!readStatement(PrimaryKey, GetOperation::Equal)) {
        // The prepare error is returned after close, which would reset nothing of m_prepareStatus;
        // with no error noted, the file counts as damaged.
        const Status failed = m_prepareStatus;
        close();
        return failed == StatusOk ? StatusDiskError : failed;
    }
    return StatusOk;
}

Status FileImpl::configureJournal(const QString &dataFile)
{
    Q_UNUSED(dataFile);
    // The rollback journal: it works on a network folder (WAL needs memory
    // shared between the processes of one machine), and it is the one with
    // which a transaction over several files commits them all at once. A file
    // still in WAL from an older version is switched over once nobody else
    // has it open; until then it works as it is.
    sqlite3 *db = m_own.db;
    sqlite3_stmt *statement = nullptr;
    // The current mode is read first; a prepare or step failure ends here with that error.
    int result = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW)
            m_wal = qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                             "wal") == 0;
    }
    sqlite3_finalize(statement);
    if (result != SQLITE_ROW)
        return statusFromSqlite(db, result);
    if (m_wal) {
        sqlite3_busy_timeout(db, 0);
        if (sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK)
            m_wal = false;
        sqlite3_busy_timeout(db, BusyTimeoutMs);
    }
    // FULL syncs the rollback journal at every commit; a file still in WAL uses NORMAL and is
    // synced by flush.
    result = sqlite3_exec(db, m_wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL",
                          nullptr, nullptr, nullptr);
    return statusFromSqlite(db, result);
}

void Channel::clearStatements()
{
    // Each slot is emptied rather than removed, so the slot vector keeps its size.
    for (KeyStatements &statements : keyStatements)
        statements = KeyStatements();
    write.reset();
    insert.reset();
    update.reset();
    writeSameKeys.reset();
    updateSameKeys.reset();
    remove.reset();
    exists.reset();
    reserve.reset();
    runs.clear();
    fieldAccess.clear();
}

void FileImpl::joinTransaction(TransactionImpl *transaction, Channel *joined)
{
    // From here every statement of this handle runs on the transaction's connection, through
    // m_channel.
    m_transaction = transaction;
    // The transaction's connection may have slots from a file of another field count; they are
    // rebuilt for this layout.
    if (joined->keyStatements.size() != size_t(m_layout.fieldCount() + 1)) {
        joined->clearStatements();
        joined->keyStatements = std::vector<KeyStatements>(m_layout.fieldCount() + 1);
    }
    m_channel = joined;
    // A batch read on the handle's own connection is not served through the transaction's.
    forgetReadAhead();
}

void FileImpl::leaveTransaction()
{
    // Back on the handle's own connection once the transaction ends.
    m_channel = &m_own;
    m_transaction = nullptr;
    // What was read ahead may have been rolled back.
    wrote();
}

Status FileImpl::close()
{
    // A handle never opened, or already closed, reports StatusNotOpen.
    if (!m_own.db)
        return StatusNotOpen;
    // The transaction stops counting this handle as one of its files.
    if (m_transaction)
        m_transaction->forget(this);
    int result = SQLITE_OK;
    // A file left in WAL is closed for real, so its log is checkpointed; so
    // is one replaced on disk, whose connection no open would take again.
    if (m_identity && !m_wal && isIdle(m_own.db) && isCurrent()) {
        IdleConnections::instance().put(m_dataPath, *m_identity, m_wal, std::move(m_own));
        // The moved-from channel is reset to an empty one before the handle goes on.
        m_own = Channel();
    } else {
        m_own.clearStatements();
        m_own.keyStatements.clear();
        result = sqlite3_close(m_own.db);
    }
    m_own.db = nullptr;
    m_locks.close();
    m_position = Position();
    forgetReadAhead();
    m_generation.reset();
    // An injected close failure is reported after the file has really been closed.
    if (const Status injected = FaultInjection::injected(m_baseName, FaultInjection::Operation::Close))
        return injected;
    return result == SQLITE_OK ? StatusOk : StatusDiskError;
}

bool FileImpl::isKey(int keyNumber) const
{
    // Index key numbers are field numbers, 1 for the first field; a number names a key only when
    // that field is indexed.
    return keyNumber == PrimaryKey || m_layout.isIndex(keyNumber);
}

int FileImpl::keyLength(int keyNumber) const
{
    return keyNumber == PrimaryKey ? m_primaryKeyLength
                                   : m_layout.fields().at(keyNumber - 1).indexLength;
}

QByteArray FileImpl::indexKey(int keyNumber, QStringView text) const
{
    return keyBytes(text, keyLength(keyNumber), m_layout.isCaseless(keyNumber));
}

QString FileImpl::keyText(int keyNumber, const QString &text) const
{
    // A number that names no key gives the text back unchanged.
    return isKey(keyNumber) ? textFromUtf8(indexKey(keyNumber, text)) : text;
}

sqlite3_stmt *FileImpl::prepare(Statement &slot, const QString &sql)
{
    // A slot is prepared once and reused; a failed prepare leaves it empty, so the next call tries
    // again, and notes the error in m_prepareStatus for the caller to return.
    if (!slot) {
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        const int result = sqlite3_prepare_v3(m_channel->db, text.constData(), int(text.size()),
                                              SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (result != SQLITE_OK) {
            m_prepareStatus = statusFromSqlite(m_channel->db, result);
            sqlite3_finalize(statement);
            return nullptr;
        }
        slot.reset(statement);
    }
    return slot.get();
}

sqlite3_stmt *FileImpl::readStatement(int keyNumber, GetOperation operation)
{
    KeyStatements &statements = m_channel->keyStatements.at(keyNumber);
    Statement &slot = operation == GetOperation::Equal ? statements.equal
        : operation == GetOperation::Next               ? statements.next
                                                        : statements.previous;
    if (slot)
        return slot.get();
    const QString key = keyColumnName(keyNumber);
    const QString &table = m_channel->table;
    QString columns = QLatin1String(ReadColumnsPrefix) + key;
    for (int n = 1; n <= m_layout.fieldCount(); ++n)
        columns += QStringLiteral(", ") + columnName(n);

    // A step is two bounded searches, the rest of the records with the same key
    // and then the following keys, so that long runs of equal keys cost no more.
    auto step = [&](const char *equalSide, const char *otherSide, const char *order) {
        return QStringLiteral("SELECT * FROM (SELECT %1 FROM %6 WHERE %2 = ?1 AND seq %3 ?2 "
                              "ORDER BY seq %5 LIMIT ?3) UNION ALL "
                              "SELECT * FROM (SELECT %1 FROM %6 WHERE %2 %4 ?1 "
                              "ORDER BY %2 %5, seq %5 LIMIT ?3) LIMIT ?3")
            .arg(columns, key, QLatin1String(equalSide), QLatin1String(otherSide),
                 QLatin1String(order), table);
    };
    switch (operation) {
    case GetOperation::Equal:
        // The first record whose key is at least the lookup, ties by seq; seek then checks that
        // the key starts with the lookup.
        return prepare(slot, QStringLiteral("SELECT %1 FROM %3 WHERE %2 >= ?1 "
                                            "ORDER BY %2, seq LIMIT 1")
                                 .arg(columns, key, table));
    // For a position on key "B" with seq 7 and a batch of 4: the records with key "B" and seq
    // above 7 by seq, then the keys above "B" by key and seq, 4 rows at most in all.
    case GetOperation::Next:
        return prepare(slot, step(">", ">", "ASC"));
    case GetOperation::Previous:
        // Previous mirrors Next: the smaller seqs of the same key, then the smaller keys, both in
        // descending order.
        return prepare(slot, step("<", "<", "DESC"));
    }
    return nullptr;
}

sqlite3_stmt *FileImpl::writeStatement(PutMode mode, bool sameKeys)
{
    Statement &slot = sameKeys ? (mode == PutMode::Write ? m_channel->writeSameKeys
                                                         : m_channel->updateSameKeys)
        : mode == PutMode::Write  ? m_channel->write
        : mode == PutMode::Insert ? m_channel->insert
                                  : m_channel->update;
    if (slot)
        return slot.get();
    // Columns are pk, every field in layout order, then the key column of each indexed field;
    // parameter ?n is column n - 1, so pk binds to ?1 and the values from bindableValues to ?2
    // onward.
    QStringList columns{QStringLiteral("pk")};
    for (int n = 1; n <= m_layout.fieldCount(); ++n)
        columns.append(columnName(n));
    const int fieldColumns = int(columns.size());
    for (int n = 1; n <= m_layout.fieldCount(); ++n) {
        if (m_layout.isIndex(n))
            columns.append(keyColumnName(n));
    }
    QStringList parameters, assignments, upserts, unchangedKeys, unchangedUpsertKeys;
    for (int i = 0; i < columns.size(); ++i) {
        parameters.append(QStringLiteral("?%1").arg(i + 1));
        if (i == 0)
            continue;
        // In the same-keys form, index keys are not assigned but must equal the bound ones: with
        // three fields and field 2 indexed, the update sets fields 1 to 3 from ?2 to ?4 only where
        // pk = ?1 and field 2's key = ?5.
        if (sameKeys && i >= fieldColumns) {
            unchangedKeys.append(QStringLiteral("%1 = ?%2").arg(columns.at(i)).arg(i + 1));
            unchangedUpsertKeys.append(QStringLiteral("%1 = excluded.%1").arg(columns.at(i)));
            continue;
        }
        assignments.append(QStringLiteral("%1 = ?%2").arg(columns.at(i)).arg(i + 1));
        upserts.append(QStringLiteral("%1 = excluded.%1").arg(columns.at(i)));
    }
    const QString &table = m_channel->table;
    const QString insert = QStringLiteral("INSERT INTO %3(%1) VALUES(%2) ON CONFLICT(pk) DO ")
                               .arg(columns.join(u','), parameters.join(u','), table);
    const QString keysCondition = unchangedKeys.isEmpty()
        ? QString()
        : QStringLiteral(" AND ") + unchangedKeys.join(QStringLiteral(" AND "));
    const QString upsertCondition = unchangedUpsertKeys.isEmpty()
        ? QString()
        : QStringLiteral(" WHERE ") + unchangedUpsertKeys.join(QStringLiteral(" AND "));
    switch (mode) {
    case PutMode::Write:
        // Write inserts, or on an existing pk updates every column; in the same-keys form that
        // update happens only when no key changed.
        return prepare(slot, insert + QStringLiteral("UPDATE SET ") + upserts.join(u',')
                                 + upsertCondition);
    case PutMode::Insert:
        // On an existing pk Insert changes nothing, which put reports as a duplicate key.
        return prepare(slot, insert + QStringLiteral("NOTHING"));
    case PutMode::Update:
        return prepare(slot, QStringLiteral("UPDATE %2 SET %1 WHERE pk = ?1%3")
                                     .arg(assignments.join(u','), table, keysCondition));
    }
    return nullptr;
}

Record FileImpl::readFields(sqlite3_stmt *statement) const
{
    // Fields start at column 3, after seq, pk and the key.
    constexpr int FirstField = 3;
    Record record;
    record.reserve(m_layout.fieldCount());
    for (int i = 0; i < m_layout.fieldCount(); ++i)
        record.append(columnValue(statement, FirstField + i, m_layout.fields().at(i)));
    return record;
}

QVariant FileImpl::columnValue(sqlite3_stmt *statement, int column, const FieldSpec &field) const
{
    if (field.arrayLength > 0) {
        // An array field is read back from the blob that encodeArray wrote.
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        return QVariant(decodeArray(field, data, size));
    }
    switch (field.type) {
    case FieldType::Text:
        return columnText(statement, column);
    case FieldType::Double:
        return sqlite3_column_double(statement, column);
    case FieldType::Int16:
        // Stored integers are cast to the field's width; checkValue let in only values that fit.
        return QVariant::fromValue(qint16(sqlite3_column_int(statement, column)));
    case FieldType::Int32:
        return QVariant::fromValue(qint32(sqlite3_column_int(statement, column)));
    }
    return {};
}

Status FileImpl::finish(sqlite3_stmt *statement, int result)
{
    // Every statement is reset after its last step, so the next binding starts fresh and the read
    // ends.
    sqlite3_reset(statement);
    return result == SQLITE_DONE || result == SQLITE_ROW ? StatusOk
                                                         : statusFromSqlite(m_channel->db, result);
}

// Next or Previous through another index than the position's: the scan goes on
// from the record the position stands on, placed in the new index; a position
// on no record (before the first, or where a failed get-equal left it) becomes
// the start of the new index.
void FileImpl::carryPositionTo(int keyNumber)
{
    forgetReadAhead();
    Position moved;
    moved.keyNumber = keyNumber;
    if (m_position.onRecord) {
        moved = m_position;
        moved.keyNumber = keyNumber;
        // The new key is the record's primary key, or its indexed field in key form, so the scan
        // goes on from that record's place in the new index.
        moved.key = keyNumber == PrimaryKey
            ? m_position.primaryKey
            : indexKey(keyNumber, m_position.record.at(keyNumber - 1).toString());
    }
    m_position = std::move(moved);
}

Status FileImpl::get(int keyNumber, GetOperation operation, const QString &key, Record &record,
                     QString *foundKey, QString *foundPrimaryKey)
{
    if (!isKey(keyNumber))
        return StatusBadArgument;
    Status status = StatusBadArgument;
    switch (operation) {
    case GetOperation::Equal: status = seek(keyNumber, key); break;
    case GetOperation::Next:
    case GetOperation::Previous: status = step(keyNumber, operation); break;
    }
    if (status != StatusOk)
        return status;
    record = m_position.record;
    if (foundKey)
        *foundKey = textFromUtf8(m_position.key);
    if (foundPrimaryKey)
        *foundPrimaryKey = textFromUtf8(m_position.primaryKey);
    return StatusOk;
}

FileImpl::Position FileImpl::readPosition(sqlite3_stmt *statement, int keyNumber) const
{
    // Column 2 is the key, column 0 the seq, column 1 the primary key; a row read is always on a
    // record.
    return Position{keyNumber, columnBytes(statement, 2), sqlite3_column_int64(statement, 0), true,
                    columnBytes(statement, 1), readFields(statement)};
}

Status FileImpl::seek(int keyNumber, const QString &key)
{
    forgetReadAhead();
    sqlite3_stmt *statement = readStatement(keyNumber, GetOperation::Equal);
    if (!statement)
        return m_prepareStatus;
    const QByteArray lookup = indexKey(keyNumber, key);
    bindText(statement, 1, lookup);
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW && matchesLookup(columnBytes(statement, 2), lookup)) {
        // The statement is reset after the position is read, since the column bytes belong to it.
        m_position = readPosition(statement, keyNumber);
        sqlite3_reset(statement);
        return StatusOk;
    }
    const Status status = finish(statement, result);
    if (status != StatusOk)
        return status;
    // A failed get-equal leaves the position on no record, on the lookup with seq -1; a Next then
    // finds any record with exactly that key first, then the following keys.
    m_position = Position{keyNumber, lookup, -1, false, {}, {}};
    return StatusNotFound;
}

Status FileImpl::step(int keyNumber, GetOperation direction)
{
    // Stepping through another index than the position's moves the position into that index first.
    if (m_position.keyNumber != keyNumber)
        carryPositionTo(keyNumber);
    const auto now = std::chrono::steady_clock::now();
    const bool sameScan = m_ahead.keyNumber == keyNumber && m_ahead.direction == direction;
    // A batch is served only to a step of the same key and direction, while it has records left,
    // no write has moved the shared counter since it was read, and it is younger than 20 ms.
    if (sameScan && m_ahead.taken < m_ahead.records.size() && m_ahead.generation == *m_generation
        && now - m_ahead.readAt < ReadAheadLifetime) {
        m_position = std::move(m_ahead.records[m_ahead.taken++]);
        return StatusOk;
    }
    // Only a batch fully used by the same scan doubles the next one, up to 256; anything else
    // starts over at 1, so a single step reads a single record.
    const bool goesOn = sameScan && m_ahead.taken == m_ahead.records.size();
    const int batch = goesOn ? std::min(m_ahead.batch * 2, LargestReadAhead) : 1;
    forgetReadAhead();

    sqlite3_stmt *statement = readStatement(keyNumber, direction);
    if (!statement)
        return m_prepareStatus;
    // The key is copied out of the position, because the text binding needs it alive until finish,
    // and the position is replaced afterwards.
    const QByteArray from = m_position.key;
    bindText(statement, 1, from);
    sqlite3_bind_int64(statement, 2, m_position.sequence);
    sqlite3_bind_int(statement, 3, batch);
    std::vector<Position> records;
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
        records.push_back(readPosition(statement, keyNumber));
    const Status status = finish(statement, result);
    if (status != StatusOk)
        return status;
    // Nothing in that direction: the position stays where it was.
    if (records.empty())
        return StatusNotFound;

    // The first record becomes the position and the rest wait in m_ahead; taken = 1 counts the one
    // used.
    m_position = std::move(records.front());
    m_ahead.keyNumber = keyNumber;
    m_ahead.direction = direction;
    m_ahead.records = std::move(records);
    m_ahead.taken = 1;
    m_ahead.batch = batch;
    m_ahead.generation = *m_generation;
    m_ahead.readAt = now;
    return StatusOk;
}

Status FileImpl::beforeFirst(int keyNumber)
{
    if (!isKey(keyNumber))
        return StatusBadArgument;
    forgetReadAhead();
    // The position is on no record, with the position's default key and seq, in the given index,
    // so the next step starts from there.
    m_position = Position();
    m_position.keyNumber = keyNumber;
    return StatusOk;
}

Status FileImpl::put(const QString &primaryKey, const Record &record, PutMode mode)
{
    // The mode is checked first, since the upsert, insert and update statements are the only ones
    // there are.
    if (mode != PutMode::Write && mode != PutMode::Insert && mode != PutMode::Update)
        return StatusBadArgument;
    if (!QStringView(primaryKey).isValidUtf16())
        return StatusBadArgument;
    std::vector<BoundValue> values;
    if (!bindableValues(m_layout, record, values))
        return StatusBadArgument;
    // An injected fault is reported before any statement is prepared or the folder entered; an
    // update counts as a rewrite, a write or an insert as an insert.
    if (const Status injected = FaultInjection::injected(
            m_baseName, mode == PutMode::Update ? FaultInjection::Operation::Rewrite
                                                : FaultInjection::Operation::Insert))
        return injected;
    sqlite3_stmt *statement = writeStatement(mode);
    if (!statement)
        return m_prepareStatus;

    FolderLock held;
    // Outside a transaction beginWrite fills held; inside one, the transaction's write begins
    // instead.
    if (const Status begun = beginWrite(held); begun != StatusOk)
        return begun;
    const QByteArray key = keyBytes(primaryKey, m_primaryKeyLength);
    // A rewrite that keeps every index key (the usual one) first tries the
    // statement that leaves the indexes alone; when a key changed it changes
    // nothing, and the whole write follows.
    if (mode != PutMode::Insert && m_hasIndexes) {
        sqlite3_stmt *sameKeys = writeStatement(mode, true);
        if (!sameKeys)
            return m_prepareStatus;
        bindText(sameKeys, 1, key);
        for (size_t i = 0; i < values.size(); ++i)
            bindValue(sameKeys, int(i) + 2, values[i]);
        const int result = sqlite3_step(sameKeys);
        const Status status = finish(sameKeys, result);
        // An error, or a change made, ends the write here; zero changes means some key differs, or
        // for an update that the pk is missing, and the full statement runs.
        if (status != StatusOk || sqlite3_changes(m_channel->db) > 0) {
            wrote();
            return status;
        }
    }
    bindText(statement, 1, key);
    for (size_t i = 0; i < values.size(); ++i)
        bindValue(statement, int(i) + 2, values[i]);
    const int result = sqlite3_step(statement);
    // wrote() runs before the result is looked at, so it runs even when the step failed.
    wrote();
    const Status status = finish(statement, result);
    // Write reports only errors: its upsert changes a row whether the pk is new or not.
    if (status != StatusOk || mode == PutMode::Write)
        return status;
    if (sqlite3_changes(m_channel->db) > 0)
        return StatusOk;
    // Zero changes: for Insert the pk was taken, so DO NOTHING skipped it; for Update no record
    // has that pk.
    return mode == PutMode::Insert ? StatusDuplicateKey : StatusNotFound;
}

bool FileImpl::areFields(const QList<int> &fieldNumbers) const
{
    // An empty list, or any number outside 1 to fieldCount, is refused.
    return !fieldNumbers.isEmpty()
        && std::all_of(fieldNumbers.begin(), fieldNumbers.end(),
                       [this](int n) { return n >= 1 && n <= m_layout.fieldCount(); });
}

sqlite3_stmt *FileImpl::fieldStatement(const QString &sql)
{
    // Statements are cached by their SQL text, one for each distinct list of fields asked for on
    // this channel.
    return prepare(m_channel->fieldAccess[sql], sql);
}

Status FileImpl::getFields(const QString &primaryKey, const QList<int> &fieldNumbers,
                           Record &values)
{
    if (!areFields(fieldNumbers) || !QStringView(primaryKey).isValidUtf16())
        return StatusBadArgument;
    QStringList columns;
    for (int n : fieldNumbers)
        columns.append(columnName(n));
    sqlite3_stmt *statement = fieldStatement(QStringLiteral("SELECT %1 FROM %2 WHERE pk = ?1")
                                                 .arg(columns.join(u','), m_channel->table));
    if (!statement)
        return m_prepareStatus;
    const QByteArray key = keyBytes(primaryKey, m_primaryKeyLength);
    bindText(statement, 1, key);
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        Record read;
        read.reserve(fieldNumbers.size());
        for (int i = 0; i < fieldNumbers.size(); ++i)
            read.append(columnValue(statement, i, m_layout.fields().at(fieldNumbers.at(i) - 1)));
        values = std::move(read);
    }
    const Status status = finish(statement, result);
    // A step that found no row returns StatusNotFound rather than success.
    return status == StatusOk && result != SQLITE_ROW ? StatusNotFound : status;
}

Status FileImpl::rewriteFields(const QString &primaryKey, const QList<int> &fieldNumbers,
                               const Record &values)
{
    if (!areFields(fieldNumbers) || values.size() != fieldNumbers.size()
        || !QStringView(primaryKey).isValidUtf16())
        return StatusBadArgument;
    // Only fields no index holds, and no arrays: what is bound is the value.
    std::vector<BoundValue> bound(values.size());
    for (int i = 0; i < fieldNumbers.size(); ++i) {
        const FieldSpec &field = m_layout.fields().at(fieldNumbers.at(i) - 1);
        if (field.indexLength > 0 || field.arrayLength > 0
            || !scalarBound(field.type, values.at(i), bound[size_t(i)]))
            return StatusBadArgument;
    }
    if (const Status injected =
            FaultInjection::injected(m_baseName, FaultInjection::Operation::Rewrite))
        return injected;
    QStringList assignments;
    // Values bind from ?2 on, in the order of fieldNumbers, with the primary key at ?1.
    for (int i = 0; i < fieldNumbers.size(); ++i)
        assignments.append(QStringLiteral("%1 = ?%2").arg(columnName(fieldNumbers.at(i))).arg(i + 2));
    sqlite3_stmt *statement = fieldStatement(QStringLiteral("UPDATE %1 SET %2 WHERE pk = ?1")
                                                 .arg(m_channel->table, assignments.join(u',')));
    if (!statement)
        return m_prepareStatus;
    FolderLock held;
    if (const Status begun = beginWrite(held); begun != StatusOk)
        return begun;
    const QByteArray key = keyBytes(primaryKey, m_primaryKeyLength);
    bindText(statement, 1, key);
    for (size_t i = 0; i < bound.size(); ++i)
        bindValue(statement, int(i) + 2, bound[i]);
    return changeOne(statement);
}

Status FileImpl::remove(const QString &primaryKey)
{
    // The injected delete fault comes before anything else, even before the statement is prepared.
    if (const Status injected =
            FaultInjection::injected(m_baseName, FaultInjection::Operation::Delete))
        return injected;
    sqlite3_stmt *statement =
        prepare(m_channel->remove, QStringLiteral("DELETE FROM %1 WHERE pk = ?1").arg(m_channel->table));
    if (!statement)
        return m_prepareStatus;
    FolderLock held;
    if (const Status begun = beginWrite(held); begun != StatusOk)
        return begun;
    const QByteArray key = keyBytes(primaryKey, m_primaryKeyLength);
    bindText(statement, 1, key);
    return changeOne(statement);
}

Status FileImpl::flush()
{
    // Every put outside a transaction is its own committed transaction, synced
    // fully with the rollback journal; a transaction's commit syncs its writes.
    // A file left in WAL has its log synced here.
    if (const Status injected =
            FaultInjection::injected(m_baseName, FaultInjection::Operation::Flush))
        return injected;
    // In rollback mode, or inside a transaction, each commit has already synced its writes, so
    // there is nothing to do.
    if (!m_wal || m_transaction)
        return StatusOk;
    sqlite3 *db = m_own.db;
    // A passive checkpoint never waits; SQLITE_BUSY, where a reader held it back, is no failure
    // here.
    const int result =
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (result != SQLITE_OK && result != SQLITE_BUSY)
        return statusFromSqlite(db, result);
    sqlite3_file *log = nullptr;
    // In WAL mode the journal pointer is the WAL file itself, which is synced directly when the
    // connection has it open.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log
        && log->pMethods) {
        const int synced = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
        if (synced != SQLITE_OK)
            return statusFromSqlite(db, synced);
    }
    return StatusOk;
}

Status FileImpl::lockRecord(const QString &primaryKey, RecordLocks::Mode mode)
{
    // What is read after taking a lock must be what the last holder wrote.
    forgetReadAhead();
    sqlite3_stmt *statement =
        prepare(m_channel->exists, QStringLiteral("SELECT 1 FROM %1 WHERE pk = ?1").arg(m_channel->table));
    if (!statement)
        return m_prepareStatus;
    const QByteArray key = keyBytes(primaryKey, m_primaryKeyLength);
    bindText(statement, 1, key);
    const int result = sqlite3_step(statement);
    const Status status = finish(statement, result);
    if (status != StatusOk)
        return status;
    // A lock is never taken on a key with no record behind it.
    if (result != SQLITE_ROW)
        return StatusNotFound;

    // Locks are taken in the lock file on the stored key bytes.
    switch (m_locks.lock(key, mode)) {
    case RecordLocks::Result::Granted: return StatusOk;
    case RecordLocks::Result::Busy: return StatusLocked;
    case RecordLocks::Result::Failed: break;
    }
    return StatusDiskError;
}

Status FileImpl::lock(const QString &primaryKey)
{
    return lockRecord(primaryKey, RecordLocks::Mode::Exclusive);
}

Status FileImpl::lockShared(const QString &primaryKey)
{
    return lockRecord(primaryKey, RecordLocks::Mode::Shared);
}

Status FileImpl::unlock(const QString &primaryKey)
{
    // The next read after an unlock goes to the file, not to a batch read before.
    forgetReadAhead();
    return m_locks.unlock(keyBytes(primaryKey, m_primaryKeyLength)) ? StatusOk : StatusDiskError;
}

namespace {

// The column a run reads field `number` from: 0 is the primary key.
QString scanColumn(int number)
{
    return number == 0 ? QStringLiteral("pk") : columnName(number);
}

// The values of a condition as they are bound, in order: an indexed "none
// of" condition binds them sorted (see conditionSql).
QStringList boundValues(const ScanFilter::OneOf &condition)
{
    QStringList values = condition.values;
    if (condition.noneOf && condition.indexed) {
        // Sorted and without duplicates, so the ranges between the values go in order: none of
        // "D", "B", "D" binds as "B", "D".
        values.sort();
        values.removeDuplicates();
    }
    return values;
}

// One condition of a run. "None of" v1 < v2 < ... < vn is the open ranges
// between them, each read through an index on the field, where NOT IN would
// walk every record.
QString conditionSql(const QString &table, const ScanFilter::OneOf &condition)
{
    const QString column = scanColumn(condition.fieldNumber);
    const qsizetype count = boundValues(condition).size();
    // An empty "one of" keeps no record, and an empty "none of" keeps every one.
    if (count == 0)
        return condition.noneOf ? QStringLiteral("1") : QStringLiteral("0");
    if (!condition.noneOf || !condition.indexed) {
        const QStringList marks(count, QStringLiteral("?"));
        return QStringLiteral("r.%1 %2 (%3)")
            .arg(column, condition.noneOf ? QStringLiteral("NOT IN") : QStringLiteral("IN"),
                 marks.join(QLatin1Char(',')));
    }
    // With "none of" "B" and "D", the ranges are the field below "B", between "B" and "D", and
    // above "D", joined by UNION ALL.
    const QString range = QStringLiteral("SELECT seq FROM %1 WHERE %2").arg(table);
    QStringList ranges{range.arg(column + QStringLiteral(" < ?"))};
    for (qsizetype i = 1; i < count; ++i)
        ranges.append(range.arg(QStringLiteral("%1 > ? AND %1 < ?").arg(column)));
    ranges.append(range.arg(column + QStringLiteral(" > ?")));
    return QStringLiteral("r.seq IN (%1)").arg(ranges.join(QStringLiteral(" UNION ALL ")));
}

// The values bound for a condition, in the order of its marks.
QStringList conditionBindings(const ScanFilter::OneOf &condition)
{
    const QStringList values = boundValues(condition);
    if (!condition.noneOf || !condition.indexed || values.isEmpty())
        return values;
    // Each value is bound twice, as the top of one range and the bottom of the next: "B" and "D"
    // bind as "B", "B", "D", "D".
    QStringList bound{values.first()};
    for (qsizetype i = 1; i < values.size(); ++i)
        bound << values.at(i - 1) << values.at(i);
    bound << values.last();
    return bound;
}

// The statement of a run: the fields asked of each record (alias r), those of
// the record just before it (alias b), the conditions and the order.
struct ScanSql {
    QString text;
    // Tells scanRows whether the first parameter is the key to start from.
    bool fromKeyBound = false;
};

ScanSql scanSql(const QString &table, ScanOrder order, const QString &fromKey,
                const QList<int> &fieldNumbers, const ScanFilter &filter)
{
    const bool anyOrder = order.kind == ScanOrder::Kind::Any;
    // In any order the records are read as stored, whatever order that gives.
    const bool storageOrder = order.kind != ScanOrder::Kind::Key;
    // Runs in storage order walk seq; runs by key walk that key's column.
    const QString key = storageOrder ? QStringLiteral("seq") : keyColumnName(order.keyNumber);
    QStringList columns;
    for (int number : fieldNumbers)
        columns.append(QStringLiteral("r.") + scanColumn(number));
    for (int number : filter.fieldsOfRecordBefore)
        columns.append(QStringLiteral("b.") + scanColumn(number));

    ScanSql sql;
    sql.text = QStringLiteral("SELECT %1 FROM %2 r").arg(columns.join(QStringLiteral(", ")), table);
    if (!filter.fieldsOfRecordBefore.isEmpty()) {
        // One step back through the run's own index from each record kept.
        QString back;
        // The record before is the one just before in the run's own order, whether or not the
        // conditions keep it; the first record has none, so the left join gives it NULL values.
        if (storageOrder)
            back = QStringLiteral("q.seq < r.seq ORDER BY q.seq DESC");
        else if (order.keyNumber == PrimaryKey)
            back = QStringLiteral("q.pk < r.pk ORDER BY q.pk DESC");
        else
            back = QStringLiteral("(q.%1, q.seq) < (r.%1, r.seq) ORDER BY q.%1 DESC, q.seq DESC")
                       .arg(key);
        // The whole record before is joined through its seq, so any of its fields can be read from
        // alias b.
        sql.text += QStringLiteral(" LEFT JOIN %1 b ON b.seq = (SELECT q.seq FROM %1 q WHERE %2 LIMIT 1)")
                        .arg(table, back);
    }
    QStringList where;
    // Every key is at least the empty text: no bound is no condition.
    sql.fromKeyBound = !storageOrder && !fromKey.isEmpty();
    if (sql.fromKeyBound)
        where.append(QStringLiteral("r.%1 >= ?").arg(key));
    for (const ScanFilter::OneOf &condition : filter.conditions)
        where.append(conditionSql(table, condition));
    if (!where.isEmpty())
        sql.text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // What a condition keeps is sorted once read, rather than the whole index
    // walked record by record to find it.
    const QString sortKey = filter.conditions.isEmpty() || storageOrder ? QStringLiteral("r.") + key
                                                                         : QStringLiteral("+r.") + key;
    // In any order there is no ORDER BY at all.
    if (anyOrder)
        return sql;
    sql.text += storageOrder ? QStringLiteral(" ORDER BY r.seq")
                             : QStringLiteral(" ORDER BY %1, r.seq").arg(sortKey);
    return sql;
}

} // namespace

Status FileImpl::scan(ScanOrder order, const QString &fromKey, const QList<int> &fieldNumbers,
                      const ScanFilter &filter, const std::function<bool(const Record &values)> &visit)
{
    Record values;
    return scanRows(order, fromKey, fieldNumbers, filter, [&](const ScanRow &row) {
        // The same Record is cleared and filled for each row, and visit sees it only during its
        // call.
        values.clear();
        for (int c = 0; c < row.size(); ++c)
            values.append(row.value(c));
        return visit(values);
    });
}

Status FileImpl::scanRows(ScanOrder order, const QString &fromKey, const QList<int> &fieldNumbers,
                          const ScanFilter &filter, const std::function<bool(const ScanRow &row)> &visit)
{
    // A record before needs an order, so "any order" cannot ask for one.
    if (order.kind == ScanOrder::Kind::Any && !filter.fieldsOfRecordBefore.isEmpty())
        return StatusBadArgument;
    if (order.kind == ScanOrder::Kind::Key && !isKey(order.keyNumber))
        return StatusBadArgument;
    const auto isField = [this](int number) { return number >= 0 && number <= m_layout.fieldCount(); };
    const auto isTextField = [&](const ScanFilter::OneOf &condition) {
        // Conditions apply only to the primary key (field 0) or to a text field that is no array,
        // since their values bind as text.
        return condition.fieldNumber == 0
            || (isField(condition.fieldNumber)
                && m_layout.fields().at(condition.fieldNumber - 1).type == FieldType::Text
                && m_layout.fields().at(condition.fieldNumber - 1).arrayLength == 0);
    };
    if (fieldNumbers.isEmpty() || !std::all_of(fieldNumbers.begin(), fieldNumbers.end(), isField)
        || !std::all_of(filter.fieldsOfRecordBefore.begin(), filter.fieldsOfRecordBefore.end(), isField)
        || !std::all_of(filter.conditions.begin(), filter.conditions.end(), isTextField))
        return StatusBadArgument;

    for (const ScanFilter::OneOf &condition : filter.conditions) {
        if (condition.indexed && condition.fieldNumber != 0)
            ensureSearchIndex(condition.fieldNumber);
    }
    // One statement is one read transaction: the run sees the file as it was
    // when it started, and costs no lock per record.
    const ScanSql sql = scanSql(m_channel->table, order, fromKey, fieldNumbers, filter);
    Channel &channel = *m_channel;
    sqlite3 *db = channel.db;
    Statement statement;
    // A kept statement is taken out of the cache while it runs, so a scan of the same shape
    // started from inside visit prepares its own rather than stepping this one.
    if (const auto kept = channel.runs.find(sql.text); kept != channel.runs.end()) {
        statement = std::move(kept->second);
        channel.runs.erase(kept);
    } else {
        const QByteArray text = sql.text.toUtf8();
        sqlite3_stmt *fresh = nullptr;
        const int prepared = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &fresh, nullptr);
        statement.reset(fresh);
        if (prepared != SQLITE_OK)
            return statusFromSqlite(db, prepared);
    }
    sqlite3_stmt *prepared = statement.get();
    // However the run ends, its statement is ready for the next one.
    constexpr size_t KeptRuns = 32;
    // The guard is made after statement, so it runs first: the statement is reset and put back
    // before it could be finalized. It is not kept when 32 are already kept, when the same text is
    // already kept, or when the channel's connection changed meanwhile; a statement not kept is
    // finalized.
    const auto keep = qScopeGuard([&] {
        sqlite3_reset(prepared);
        sqlite3_clear_bindings(prepared);
        if (channel.runs.size() < KeptRuns && channel.db == db)
            channel.runs.emplace(sql.text, std::move(statement));
    });
    int result = SQLITE_OK;
    int parameter = 0;
    const auto bind = [&](const QByteArray &bytes) {
        // Transient bindings: SQLite copies the bytes, since each one passed in is a temporary.
        sqlite3_bind_text(prepared, ++parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    };
    // Parameters are bound in the order of their marks: the start key first when there is one,
    // then each condition's values.
    if (sql.fromKeyBound)
        bind(indexKey(order.keyNumber, fromKey));
    for (const ScanFilter::OneOf &condition : filter.conditions) {
        for (const QString &value : conditionBindings(condition)) {
            // A key is compared as the file holds it.
            bind(condition.fieldNumber == 0 ? indexKey(PrimaryKey, value) : value.toUtf8());
        }
    }

    // The row's columns are the fields asked for, then those of the record before, as scanSql
    // selected them.
    const QList<int> columns = fieldNumbers + filter.fieldsOfRecordBefore;
    const ScanRow row(*this, prepared, columns);
    while ((result = sqlite3_step(prepared)) == SQLITE_ROW) {
        // A visit that returns false ends the run early, and that counts as success.
        if (!visit(row))
            return StatusOk;
    }
    return result == SQLITE_DONE ? StatusOk : statusFromSqlite(db, result);
}

QVariant FileImpl::scanValue(sqlite3_stmt *statement, int column, int fieldNumber) const
{
    // NULL, as in the record-before columns of the first record, gives an invalid QVariant.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return {};
    if (fieldNumber != 0)
        return columnValue(statement, column, m_layout.fields().at(fieldNumber - 1));
    // Field 0 is the primary key, read back as stored text.
    return columnText(statement, column);
}

bool ScanRow::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString ScanRow::text(int column) const
{
    return columnText(m_statement, column);
}

void ScanRow::readText(int column, QString &out) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    // Codes, dates and amounts' texts are ASCII: widened in place, where the
    // previous record's text was, rather than into a new allocation.
    if (!data || !isAscii(data, size)) {
        out = textFromUtf8(data, size);
        return;
    }
    // resize keeps the buffer that the previous record's text used when it is large enough.
    out.resize(size);
    // An empty text read is a text all the same, never taken for no value.
    if (out.isNull())
        out = QStringLiteral("");
    // Each ASCII byte is widened to one UTF-16 unit.
    std::copy(data, data + size, reinterpret_cast<char16_t *>(out.data()));
}

double ScanRow::number(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

qint32 ScanRow::integer(int column) const
{
    return qint32(sqlite3_column_int(m_statement, column));
}

QVariant ScanRow::value(int column) const
{
    return m_file.scanValue(m_statement, column, m_fieldNumbers.at(column));
}

Status FileImpl::enterFolder(FolderLock &held) const
{
    if (const Status entered = Detail::enterFolder(held, m_folder); entered != StatusOk)
        return entered;
    // Even with the folder entered, a file replaced on disk since the open refuses the write.
    return isCurrent() ? StatusOk : StatusFileReplaced;
}

Status FileImpl::changeOne(sqlite3_stmt *statement)
{
    const int result = sqlite3_step(statement);
    // wrote() runs before the result is looked at, even for a failed step.
    wrote();
    const Status status = finish(statement, result);
    if (status != StatusOk)
        return status;
    // Zero changes means no record had that primary key.
    return sqlite3_changes(m_channel->db) > 0 ? StatusOk : StatusNotFound;
}

Status FileImpl::beginWrite(FolderLock &held) const
{
    // In a transaction the transaction's own write begins, and held stays unused.
    return m_transaction ? m_transaction->beginWriting() : enterFolder(held);
}

void FileImpl::ensureSearchIndex(int fieldNumber)
{
    // Inside a transaction the file is another connection's attachment, and a
    // schema change would hold up its commit: the run does without.
    if (m_own.searchIndexes.contains(fieldNumber) || m_transaction)
        return;
    FolderLock held;
    if (enterFolder(held) != StatusOk)
        return;   // the run reads every record meanwhile
    // The statement comes from searchIndexSql for this field.
    const QByteArray sql = searchIndexSql(fieldNumber).toUtf8();
    // Never waits: while another process writes, this run reads every record
    // and a later one makes the index.
    sqlite3 *db = m_own.db;
    sqlite3_busy_timeout(db, 0);
    const int result = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // The field is noted only on success, so a failed or busy attempt is tried again by a later
    // run.
    if (result == SQLITE_OK)
        m_own.searchIndexes.append(fieldNumber);
}

} // namespace Isam
