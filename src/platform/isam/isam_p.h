#pragma once

// Internals shared by the record manager's sources; not part of its interface.

#include "platform/isam/isam.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

struct sqlite3;

namespace Isam::Detail {

inline constexpr int FormatVersion = 1;

// What the ".ISM" file says about a data file.
struct Description {
    Layout layout;
    int primaryKeyLength = 0;
    int option = 0;
};

std::optional<Description> readDescription(const QString &path);
bool writeDescription(const QString &path, const Description &description);

// The three disk files of a base name as found on disk; empty where missing.
struct DiskFiles {
    QString description; // .ISM
    QString data;        // .ISD
    QString locks;       // .ISF
};
DiskFiles findDiskFiles(const QString &baseName);

// Every disk file that belongs to baseName, whatever its letter case, including
// the journal files SQLite keeps beside the data file.
QStringList allDiskFiles(const QString &baseName);

// Keys are kept right-trimmed and cut to their declared length, as UTF-8: byte
// order of UTF-8 is code point order, so keys compare ordinally.
QByteArray keyBytes(QStringView key, int length);
// The same for a key that compares without regard to letter case: the cut key
// case-folded, so the index still compares bytes (fast, and the same order for
// every reader) while "Crediti" and "crediti" become one key.
QByteArray keyBytes(QStringView key, int length, bool caseless);

// Makes the names made, moved or removed in `folder` durable.
void syncFolder(const QString &folder);

// NFS, SMB and friends cannot share SQLite's WAL index between machines.
bool isNetworkFolder(const QString &path);

// Plain ASCII, which needs no decoder: codes, dates and most names.
bool isAscii(const char *data, qsizetype size);
// Stored text as it was written: a leading U+FEFF is kept, not taken for a
// byte-order mark.
QString textFromUtf8(const char *data, qsizetype size);
inline QString textFromUtf8(const QByteArray &bytes)
{
    return textFromUtf8(bytes.constData(), bytes.size());
}

QString columnName(int fieldNumber);
QString keyColumnName(int keyNumber);
QString createTableSql(const Layout &layout);
// The index a filtered run makes on demand on field `fieldNumber` ("search"
// and the number), the only one a file may hold beyond those it is created with.
QString searchIndexSql(int fieldNumber);

// The status for a failed SQLite call, from its result and the system error.
Status statusFromSqlite(sqlite3 *db, int result);

QByteArray encodeArray(const FieldSpec &field, const QVariantList &values);
QVariantList decodeArray(const FieldSpec &field, const char *data, int size);

// Record locks: one byte of the ".ISF" file per primary key, locked with an
// open-file-description lock, so a lock belongs to this handle alone (not to the
// process), survives other handles closing, and dies with the process.
class RecordLocks {
public:
    enum class Result { Granted, Busy, Failed };
    enum class Mode { Exclusive, Shared };

    RecordLocks() = default;
    ~RecordLocks();
    RecordLocks(const RecordLocks &) = delete;
    RecordLocks &operator=(const RecordLocks &) = delete;

    bool open(const QString &path);
    void close();
    Result lock(const QByteArray &key, Mode mode = Mode::Exclusive);
    bool unlock(const QByteArray &key);
    bool holdsAny() const { return !m_held.isEmpty(); }

    static qint64 offsetOf(const QByteArray &key);

private:
    bool setLock(qint64 offset, short type);

    int m_fd = -1;
    QHash<QByteArray, qint64> m_held;
};

} // namespace Isam::Detail
