#pragma once

#include "platform/isam/folderlock.h"
#include "platform/isam/isam_p.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace Isam {

class TransactionImpl;

struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct KeyStatements {
    Statement equal;
    Statement next;
    Statement previous;
};

// A connection a data file is used through, with the statements prepared on
// it for that file. Kept with its connection when the file closes or its
// transaction ends, so the next open or transaction prepares nothing again.
struct Channel {
    sqlite3 *db = nullptr;
    QString table = QStringLiteral("records");
    std::vector<KeyStatements> keyStatements;
    Statement write;
    Statement insert;
    Statement update;
    // The same write of a record whose index keys stay as they are: it leaves
    // the indexes alone (a running-totals or counter rewrite touches no index
    // page), and changes nothing when a key differs.
    Statement writeSameKeys;
    Statement updateSameKeys;
    Statement remove;
    Statement exists;
    Statement reserve;  // a write that changes nothing: takes the write lock
    // The statements of runs (File::scan) by their text, for the next run of
    // the same shape; one in use is out of here, so a run within a run
    // prepares its own.
    std::unordered_map<QString, Statement> runs;
    // The reads and rewrites of some fields of one record (File::getFields,
    // File::rewriteFields), by their text.
    std::unordered_map<QString, Statement> fieldAccess;
    // Fields whose search index the disk file is known to hold; an index is
    // never dropped, so this holds for as long as the connection.
    QList<int> searchIndexes;
    void clearStatements();
};

// Closes the connection kept for a closed file of that disk file, if any: its
// disk files are about to go or be replaced.
void DropIdleConnection(const QString &dataPath);

// One open data file: a SQLite connection on its ".ISD", the ".ISF" lock file,
// the statements prepared for it, and the position of its scans.
class FileImpl {
public:
    FileImpl() = default;
    ~FileImpl();
    FileImpl(const FileImpl &) = delete;
    FileImpl &operator=(const FileImpl &) = delete;

    Status open(const QString &baseName);
    Status close();
    bool isOpen() const { return m_own.db != nullptr; }
    bool isCurrent() const { return m_identity && FileIdentity::of(m_dataPath) == m_identity; }
    const std::optional<FileIdentity> &identity() const { return m_identity; }
    bool holdsLocks() const { return m_locks.holdsAny(); }
    const Layout &layout() const { return m_layout; }
    const QString &baseName() const { return m_baseName; }
    QString keyText(int keyNumber, const QString &text) const;

    Status get(int keyNumber, GetOperation operation, const QString &key, Record &record,
               QString *foundKey, QString *foundPrimaryKey);
    Status beforeFirst(int keyNumber);
    Status scan(ScanOrder order, const QString &fromKey, const QList<int> &fieldNumbers,
                const ScanFilter &filter, const std::function<bool(const Record &values)> &visit);
    Status scanRows(ScanOrder order, const QString &fromKey, const QList<int> &fieldNumbers,
                    const ScanFilter &filter, const std::function<bool(const ScanRow &row)> &visit);
    Status put(const QString &primaryKey, const Record &record, PutMode mode);
    Status getFields(const QString &primaryKey, const QList<int> &fieldNumbers, Record &values);
    Status rewriteFields(const QString &primaryKey, const QList<int> &fieldNumbers,
                         const Record &values);
    Status remove(const QString &primaryKey);
    Status flush();
    Status lock(const QString &primaryKey);
    Status lockShared(const QString &primaryKey);
    Status unlock(const QString &primaryKey);

    const QString &dataPath() const { return m_dataPath; }
    const QString &folder() const { return m_folder; }

    // Membership of a transaction (see Isam::Transaction): from join to leave,
    // reads and writes go through the transaction's connection.
    TransactionImpl *transaction() const { return m_transaction; }
    // `joined`: the statements on the transaction's connection where this
    // file's database is attached, owned by the transaction's connection.
    void joinTransaction(TransactionImpl *transaction, Channel *joined);
    void leaveTransaction();

private:
    friend class ScanRow;
    Status lockRecord(const QString &primaryKey, Detail::RecordLocks::Mode mode);
    // A scan position is kept as values, not as a live cursor: the index key and
    // insertion sequence it stands on (sequence -1: just before every record with
    // that key). So writes through this or any other handle never invalidate it,
    // and a scan goes on after the record just read even if that was rewritten or
    // deleted. The record it stands on is kept too, to carry the position over
    // to another index.
    struct Position {
        int keyNumber = PrimaryKey;
        QByteArray key;
        qint64 sequence = -1;
        bool onRecord = false;
        QByteArray primaryKey;
        Record record;
    };

    // Consecutive steps in one direction read the records that follow in one
    // query (a growing batch), since every query costs a read transaction and
    // its locks. The records kept are served only while nothing was written to
    // the file through any handle of this process and this handle took no lock
    // meanwhile, and only for a moment, so a scan sees others' writes about as
    // soon as it would step by step.
    struct ReadAhead {
        int keyNumber = -1;
        GetOperation direction = GetOperation::Next;
        std::vector<Position> records;
        size_t taken = 0;
        int batch = 1;
        quint64 generation = 0;
        std::chrono::steady_clock::time_point readAt;
    };

    bool isKey(int keyNumber) const;
    int keyLength(int keyNumber) const;
    // A key of that index as its column holds it.
    QByteArray indexKey(int keyNumber, QStringView text) const;
    sqlite3_stmt *prepare(Statement &slot, const QString &sql);
    sqlite3_stmt *readStatement(int keyNumber, GetOperation operation);
    sqlite3_stmt *writeStatement(PutMode mode, bool sameKeys = false);
    Status configureJournal(const QString &dataFile);
    void carryPositionTo(int keyNumber);
    Position readPosition(sqlite3_stmt *statement, int keyNumber) const;
    Status seek(int keyNumber, const QString &key);
    Status step(int keyNumber, GetOperation direction);
    void forgetReadAhead() { m_ahead.keyNumber = -1; m_ahead.records.clear(); }
    void wrote() { ++*m_generation; forgetReadAhead(); }
    // Makes the index a run filtering on that field asks for, if not there yet.
    void ensureSearchIndex(int fieldNumber);
    Record readFields(sqlite3_stmt *statement) const;
    QVariant columnValue(sqlite3_stmt *statement, int column, const FieldSpec &field) const;
    // A column of a run as a Record holds it: field 0 is the primary key, a
    // null column (no record before) an invalid value.
    QVariant scanValue(sqlite3_stmt *statement, int column, int fieldNumber) const;
    Status finish(sqlite3_stmt *statement, int result);
    // The statement of `sql` kept for field reads and rewrites.
    sqlite3_stmt *fieldStatement(const QString &sql);
    bool areFields(const QList<int> &fieldNumbers) const;
    // A write outside a transaction holds the folder for its length (see
    // FolderLock), and goes to the disk file at the name or nowhere.
    Status enterFolder(FolderLock &held) const;
    // Every write begins here: inside a transaction the transaction holds the
    // folder from its first write, outside one `held` holds it for this write.
    Status beginWrite(FolderLock &held) const;
    // Runs a bound statement that changes one record: not found when none was.
    Status changeOne(sqlite3_stmt *statement);

    QString m_baseName;
    Layout m_layout;
    int m_primaryKeyLength = 0;
    bool m_hasIndexes = false;
    QString m_dataPath;
    QString m_folder;
    std::optional<FileIdentity> m_identity;
    Status m_prepareStatus = StatusOk;
    bool m_wal = false;
    TransactionImpl *m_transaction = nullptr;
    Detail::RecordLocks m_locks;
    Channel m_own;        // this handle's own connection
    Channel *m_channel = &m_own;
    Position m_position;
    ReadAhead m_ahead;
    // Counts the writes to this disk file through every handle of the process.
    std::shared_ptr<std::atomic<quint64>> m_generation;
};

} // namespace Isam
