#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3_stmt;

// Keyed record files. A data file is three disk files named after its base name:
// ".ISD" holds the records, ".ISM" the file's description, ".ISF" the record locks.
// Every call answers with a status number; callers store it and report it.
namespace Isam {

using Status = qint16;

inline constexpr Status StatusOk = 0;
inline constexpr Status StatusNotFound = 1;      // get found nothing, or a scan ran off its end
inline constexpr Status StatusDuplicateKey = 2;  // insert met an existing primary key
inline constexpr Status StatusNotOpen = 3;       // call through a handle that is not open
inline constexpr Status StatusLocked = 4;        // record lock held by another handle or process
inline constexpr Status StatusBadArgument = 5;   // layout, key number or record shape not valid
inline constexpr Status StatusDiskFull = 11;
inline constexpr Status StatusOutOfMemory = 12;
inline constexpr Status StatusDosError = 13;     // file missing on open
inline constexpr Status StatusDiskError = 14;    // any other I/O or corruption failure
inline constexpr Status StatusTooManyFiles = 18;
// A write refused by the folder's lock (FolderLock), or through a handle whose
// disk file is no longer the one at its name: written, it would be lost.
inline constexpr Status StatusRestoreRunning = 20;      // a restore holds the folder
inline constexpr Status StatusFolderHeld = 21;          // another holds the folder for itself
inline constexpr Status StatusFolderUnusable = 22;      // the folder's lock file cannot be used
inline constexpr Status StatusRestoreInterrupted = 23;  // a dead restore's swap could be neither
                                                        // finished nor undone
inline constexpr Status StatusFileReplaced = 24;        // another file now stands at the name

inline constexpr int PrimaryKey = 0;

// The files SQLite keeps beside a data file (".ISD"), named after it: a stale
// one beside a new data file would be replayed into it, so they go wherever
// the data file goes.
inline constexpr const char *DataFileCompanions[] = {"-journal", "-wal", "-shm"};

// The order a run (File::scan) hands its records in.
struct ScanOrder {
    enum class Kind {
        Key,      // key number keyNumber's: PrimaryKey, or the index on that field
        Storage,  // the order the records were first written: the file's own, the
                  // cheapest to read whole
        Any,      // whatever order the file reads cheapest, for a caller whom no
                  // order concerns (a sum); no record before is handed over
    };
    Kind kind = Kind::Key;
    int keyNumber = PrimaryKey;  // of Kind::Key only

    // A key number names its index's order.
    constexpr explicit ScanOrder(int keyNumber) : keyNumber(keyNumber) {}
    constexpr explicit ScanOrder(Kind kind) : kind(kind) {}

    static const ScanOrder Storage;
    static const ScanOrder Any;
};
inline constexpr ScanOrder ScanOrder::Storage{ScanOrder::Kind::Storage};
inline constexpr ScanOrder ScanOrder::Any{ScanOrder::Kind::Any};

enum class GetOperation : qint16 { Equal = 1, Next = 2, Previous = 4 };
enum class PutMode : qint16 { Write = 0, Insert = 1, Update = 2 };

enum class FieldType { Text, Double, Int16, Int32 };

struct FieldSpec {
    FieldType type = FieldType::Text;
    int arrayLength = 0;   // 0: a single value; n: an array of n elements
    int indexLength = 0;   // 0: no index; n: an index on the first n characters
    // An index of names and descriptions: its keys compare without regard to
    // letter case ("città" finds "CITTÀ"). Declared apart from the layout string.
    bool caseless = false;
    bool operator==(const FieldSpec &) const = default;
};

// A parsed layout string: "$" text, "#" double, "%" 16-bit, "&" 32-bit integer;
// "x<n>"/"X<n>" before a field indexes it on n characters, "A<n>" makes it an
// array; commas between fields are optional.
class Layout {
public:
    static std::optional<Layout> parse(const QString &text);

    const QString &text() const { return m_text; }
    const QList<FieldSpec> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // Key number n is the index on field n (1-based); 0 is the primary key.
    bool isIndex(int keyNumber) const;
    bool isCaseless(int keyNumber) const;
    // The indexes whose keys compare without regard to letter case, ascending.
    QList<int> caselessKeys() const;
    // False, changing nothing, when one of keyNumbers is no index.
    bool setCaselessKeys(const QList<int> &keyNumbers);

private:
    QString m_text;
    QList<FieldSpec> m_fields;
};

// One record: one value per layout field. Text fields hold QString, "#" double,
// "%" qint16, "&" qint32; an array field holds a QVariantList of its elements.
using Record = QVariantList;

// An empty record of the layout's shape (empty texts, zeros, full arrays).
Record emptyRecord(const Layout &layout);

// caselessKeys: the indexes of the layout whose keys compare without regard to
// letter case; every other key, the primary one included, compares exactly.
Status create(const QString &baseName, int primaryKeyLength, int option, const QString &layout,
              const QList<int> &caselessKeys = {});
// Makes exactly caselessKeys the indexes of an existing file that compare
// without regard to letter case, rebuilding the keys of those that change; the
// records stay as they are. A file declared so already is left alone.
Status declareCaselessKeys(const QString &baseName, const QList<int> &caselessKeys);
Status kill(const QString &baseName);
// True when the three disk files of baseName exist (letter case ignored).
bool exists(const QString &baseName);
// The disk file of baseName with the given extension (".ISD", ...), as found on
// disk regardless of letter case; the upper-case form when none exists yet.
QString diskFileName(const QString &baseName, const QString &extension);

// Which disk file a path leads to: a file replaced under the same name (a
// restore renaming another over it, a deletion and re-creation) is another.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    // nullopt when the path leads to no file.
    static std::optional<FileIdentity> of(const QString &path);
    bool operator==(const FileIdentity &) const = default;
};
// The disk file that holds baseName's records now; nullopt when there is none.
// A copy read from a data file that is not kept open is the file's own for as
// long as this stays the same.
std::optional<FileIdentity> recordsIdentity(const QString &baseName);
// Closes the connections kept for the next open of a closed file, or for the
// next transaction, whose disk files were replaced since (a restore elsewhere
// renamed others over them): no replaced file is held open by them any longer.
// One look at the disk per file they hold.
void closeReplacedIdleConnections();

// What a run (File::scan) hands over beyond its order and fields.
struct ScanFilter {
    // Only records whose field `fieldNumber` holds exactly one of `values`;
    // tested by the database, so a record left out costs no conversion. Field
    // 0 is the primary key, each value compared as keyText() gives it. Built
    // with its members named ({.fieldNumber = 1, .values = {...}, .noneOf =
    // true}), so that no flag is told from the other by its place alone.
    struct OneOf {
        int fieldNumber = 0;
        QStringList values{};
        bool noneOf = false;  // only records holding none of `values` instead
        // The file keeps an index on the field, made by the first run that
        // asks while no other process writes to the file: from then on a run
        // reads the records it keeps and no others, however many the file
        // holds. Until then it reads them all, with the same result.
        bool indexed = false;
    };
    QList<OneOf> conditions{};  // every one must hold
    // Each record's values are followed by those of these fields of the record
    // just before it in the run's order, whether that one was kept or not;
    // invalid values when it is the first record.
    QList<int> fieldsOfRecordBefore{};
};

class FileImpl;
class TransactionImpl;

// One record of a run (File::scanRows) where the database holds it: column c
// is the c-th of the fields asked, then those of the record before. Each value
// is converted only when taken, with no Record built in between. Valid only
// during the visit that receives it.
class ScanRow {
public:
    int size() const { return int(m_fieldNumbers.size()); }
    // A column of the record before when there was none.
    bool isNull(int column) const;
    QString text(int column) const;
    // The same into `out`, reusing its memory when no other text shares it.
    void readText(int column, QString &out) const;
    double number(int column) const;
    qint32 integer(int column) const;
    // As a Record holds it: the form an array field is taken in.
    QVariant value(int column) const;

private:
    friend class FileImpl;
    ScanRow(const FileImpl &file, sqlite3_stmt *statement, const QList<int> &fieldNumbers)
        : m_file(file), m_statement(statement), m_fieldNumbers(fieldNumbers)
    {
    }

    const FileImpl &m_file;
    sqlite3_stmt *m_statement;
    const QList<int> &m_fieldNumbers;  // the field of each column, 0 the primary key
};

// An open data file. Not copyable; a default-constructed File is closed and
// every call on it answers StatusNotOpen.
class File {
public:
    File();
    ~File();
    File(File &&) noexcept;
    File &operator=(File &&) noexcept;
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    Status open(const QString &baseName);
    Status close();
    bool isOpen() const;
    // Open, and its name still leads to the disk file it opened: not deleted,
    // replaced by a restore or created again since.
    bool isCurrent() const;
    // The disk file it has open, as it was when opened (no look at the disk);
    // nullopt when closed. A copy read through it stands for that file.
    std::optional<FileIdentity> identity() const;
    // A handle kept open follows the disk: when its name now leads to another
    // disk file (a restore renamed one over it), it is opened again on that
    // one and answers Ok, as it does when current or closed; *reopened, when
    // asked, tells which. A handle taking part in a transaction or holding
    // record locks stays on the file those belong to (StatusLocked); one whose
    // name leads to no file, or to one that does not open, stays as it is and
    // answers the open's status. A current handle costs one look at the disk
    // file's identity, nothing more.
    Status followDisk(bool *reopened = nullptr);
    const Layout *layout() const;
    QString baseName() const;
    // `text` as key number keyNumber holds and compares it: cut to the key's
    // length, trailing blanks dropped, case-folded on a caseless index. Two
    // texts are the same key when these are equal.
    QString keyText(int keyNumber, const QString &text) const;

    // Reads through key number keyNumber. Equal reads the first record whose key
    // starts with key (trailing blanks ignored); when none does, the position is
    // left where the key would stand. Next/Previous step from the position and
    // ignore key. On any status but Ok, record and the found keys are unchanged.
    Status get(int keyNumber, GetOperation operation, const QString &key, Record &record,
               QString *foundKey = nullptr, QString *foundPrimaryKey = nullptr);
    // Positions before the first record of that index.
    Status beforeFirst(int keyNumber);

    // A whole run in one read: in `order`, for every record whose key is not
    // below fromKey (in a key's order; otherwise fromKey is not used), hands
    // `visit` the values of the fields fieldNumbers (1-based, in the order
    // asked; 0 is the record's primary key, as keyText() gives it) until visit
    // answers false. What others write meanwhile is not seen; the position of
    // get() is left alone. Answers Ok when the run ended, else the failure's
    // status.
    Status scan(ScanOrder order, const QString &fromKey, const QList<int> &fieldNumbers,
                const std::function<bool(const Record &values)> &visit);
    // The same run keeping only what `filter` keeps: its cost grows with the
    // records kept, not with those of the whole file.
    Status scan(ScanOrder order, const QString &fromKey, const QList<int> &fieldNumbers,
                const ScanFilter &filter, const std::function<bool(const Record &values)> &visit);
    // The same run handing each record as the database holds it, for a caller
    // that takes every value into a typed record of its own.
    Status scanRows(ScanOrder order, const QString &fromKey, const QList<int> &fieldNumbers,
                    const ScanFilter &filter, const std::function<bool(const ScanRow &row)> &visit);

    Status put(const QString &primaryKey, const Record &record, PutMode mode);
    // Reads only the fields `fieldNumbers` (1-based) of the record whose
    // primary key is `primaryKey`, into `values` in that order; the position
    // of get() is left alone. StatusNotFound, `values` unchanged, when no
    // record has that key.
    Status getFields(const QString &primaryKey, const QList<int> &fieldNumbers, Record &values);
    // Rewrites only the fields `fieldNumbers` of that record with `values`,
    // the others staying as they are: fields no index holds, and no arrays
    // (StatusBadArgument otherwise). StatusNotFound when no record has the key.
    // A fault armed for a rewrite fails it.
    Status rewriteFields(const QString &primaryKey, const QList<int> &fieldNumbers,
                         const Record &values);
    Status remove(const QString &primaryKey);
    // Makes every write so far durable on disk and visible to other processes.
    Status flush();

    // Record locks, held across processes until unlock, close or process death.
    // Answers StatusLocked at once when another handle holds it; StatusNotFound at
    // once when no record has the key. Re-locking one's own lock answers Ok.
    Status lock(const QString &primaryKey);
    // The same, as one of many readers: other handles may hold it shared too,
    // while lock() answers StatusLocked to all of them until the last lets go.
    // A handle holds a key one way: to change, unlock first.
    Status lockShared(const QString &primaryKey);
    Status unlock(const QString &primaryKey);

private:
    friend class Transaction;
    std::unique_ptr<FileImpl> d;
};

// Writes to several data files that commit together or not at all. Files join
// with enlist(); from then until commit() or rollback() every read and write
// through them is part of the transaction (reads see its own writes), and
// flush() on them does nothing, since the commit makes everything durable at
// once. Writes to an enlisted file must go through that handle: another handle
// on the same file would wait for the transaction to end. Destroying an active
// transaction rolls it back.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Joins an open file; enlisting one twice is harmless.
    Status enlist(File &file);
    bool isEnlisted(const File &file) const;
    // Reserves every member for writing now rather than at the first write, so
    // that the reads before it are part of the transaction too (each read
    // outside one is a read transaction of its own). Members enlisted later
    // are reserved as they join. Nothing to do without members.
    Status begin();
    // True from begin() or the first write through a member to the end.
    bool isWriting() const;
    // Makes every write of the transaction durable and visible to others, in all
    // its files at once; on failure nothing of it is written.
    Status commit();
    Status rollback();
    // Whether the last failure to begin or to commit the writing was that of
    // `file`: a write through one member fails when another cannot be
    // reserved for writing, and the failure is that member's.
    bool failedIn(const File &file) const;

private:
    std::unique_ptr<TransactionImpl> d;
};

} // namespace Isam

// Failures on demand, for tests of every failure path: the next operations of
// a kind on a data file fail with a chosen status instead of being carried out.
namespace Isam::FaultInjection {

enum class Operation {
    Insert,   // put in Insert or Write mode
    Rewrite,  // put in Update mode
    Delete,
    Flush,
    Commit,   // the commit of a Transaction the file is part of
    Open,     // the open of an existing file, which stays closed
    Close,    // the close of an open file, which is closed all the same
};

// The (skip + 1)-th next `operation` on a file whose base name ends with
// `fileName` (letter case ignored, e.g. "mc" or "2024ABmc") fails with
// `status`. Several armed faults wait independently; each fires once.
void failNext(const QString &fileName, Operation operation, Status status, int skip = 0);
// Disarms every fault not yet fired.
void clear();
// How many armed faults have not fired yet.
int pending();

} // namespace Isam::FaultInjection
