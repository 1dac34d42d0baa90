/*
 * Parses field layouts, makes, redeclares and deletes data files, and forwards each operation of
 * File to its FileImpl. Each call that changes files on disk takes a FolderLock through
 * enterFolder first and keeps it for the rest of the call; when enterFolder answers other than
 * StatusOk, that status is returned and nothing is touched. create builds a complete SQLite file
 * under a temporary name, removes the old disk files, renames the new one into place, then makes
 * the .ISF file and writes the .ISM description last. File makes its FileImpl on the first open;
 * every other member answers StatusNotOpen, null or empty while no file is open.
 */
#include "platform/isam/isam.h"

#include "platform/isam/fileimpl_p.h"
#include "platform/isam/folder_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace Isam {

using namespace Detail;

std::optional<Layout> Layout::parse(const QString &text)
{
    // The caseless flags are never set here: setCaselessKeys sets them after parsing.
    Layout layout;
    layout.m_text = text;
    FieldSpec field;
    // True from an x/X or A prefix until the type character that ends its field, so "x10," fails
    // while "x10$,#" gives a text field indexed on 10 characters followed by a double.
    bool pending = false; // a prefix waits for its field
    // i advances inside the body, including past the digits that follow a prefix.
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i++);
        if (c == u',') {
            if (pending)
                return std::nullopt;
            continue;
        }
        if (c == u'x' || c == u'X' || c == u'A') {
            int length = 0;
            qsizetype digits = 0;
            // At most six digits are read, so length stays below 1000000 and cannot overflow an
            // int.
            for (; i < text.size() && text.at(i).isDigit() && digits < 6; ++i, ++digits)
                length = length * 10 + text.at(i).digitValue();
            // Fails on a missing or zero length ("x$", "x0$") and on a seventh digit
            // ("A1234567%").
            if (length < 1 || (i < text.size() && text.at(i).isDigit()))
                return std::nullopt;
            int &target = c == u'A' ? field.arrayLength : field.indexLength;
            // Each prefix may be given once per field: "x5x6$" fails.
            if (target != 0)
                return std::nullopt;
            target = length;
            pending = true;
            continue;
        }
        switch (c.unicode()) {
        case u'$': field.type = FieldType::Text; break;
        case u'#': field.type = FieldType::Double; break;
        case u'%': field.type = FieldType::Int16; break;
        case u'&': field.type = FieldType::Int32; break;
        default: return std::nullopt;
        }
        // Only a single text field can be indexed.
        if (field.indexLength > 0 && (field.type != FieldType::Text || field.arrayLength > 0))
            return std::nullopt;
        layout.m_fields.append(field);
        field = FieldSpec();
        pending = false;
    }
    // Fails on a prefix with no type after it and on text with no fields, such as an empty string
    // or only commas.
    if (pending || layout.m_fields.isEmpty())
        return std::nullopt;
    return layout;
}

bool Layout::isIndex(int keyNumber) const
{
    // Key numbers count fields from 1, so key n is field n-1; out-of-range numbers are no index.
    return keyNumber >= 1 && keyNumber <= fieldCount()
        && m_fields.at(keyNumber - 1).indexLength > 0;
}

bool Layout::isCaseless(int keyNumber) const
{
    return isIndex(keyNumber) && m_fields.at(keyNumber - 1).caseless;
}

QList<int> Layout::caselessKeys() const
{
    QList<int> keys;
    for (int n = 1; n <= fieldCount(); ++n) {
        if (isCaseless(n))
            keys.append(n);
    }
    return keys;
}

bool Layout::setCaselessKeys(const QList<int> &keyNumbers)
{
    // Every number is checked before any flag changes, so a bad list leaves the layout as it was.
    for (int keyNumber : keyNumbers) {
        if (!isIndex(keyNumber))
            return false;
    }
    // Flags are set from the list as a whole: fields not listed lose the flag, an empty list
    // clears them all, and duplicates are harmless.
    for (int n = 1; n <= fieldCount(); ++n)
        m_fields[n - 1].caseless = keyNumbers.contains(n);
    return true;
}

namespace {

QVariant emptyValue(FieldType type)
{
    switch (type) {
    case FieldType::Text: return QString();
    case FieldType::Double: return 0.0;
    // The integer types are given their exact width, not a plain int.
    case FieldType::Int16: return QVariant::fromValue(qint16(0));
    case FieldType::Int32: return QVariant::fromValue(qint32(0));
    }
    // Reached only for a value outside the enum; it gives an invalid QVariant.
    return {};
}

// Fresh SQLite files are made aside and renamed into place, so that a failure
// never leaves half a data file under the real name.
Status buildDataFile(const QString &path, const Layout &layout)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    // The table and user_version are written in one transaction, so the file either gets both or
    // neither.
    const QByteArray sql = "BEGIN;" + createTableSql(layout).toUtf8() + "PRAGMA user_version="
        + QByteArray::number(FormatVersion) + ";COMMIT;";
    if (result == SQLITE_OK)
        result = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    const Status status = statusFromSqlite(db, result);
    // sqlite3_close runs even when opening failed; a close failure turns only a successful build
    // into StatusDiskError, while an earlier error keeps its own status.
    if (sqlite3_close(db) != SQLITE_OK && status == StatusOk)
        return StatusDiskError;
    return status;
}

void removeWithCompanions(const QString &dataFile)
{
    // Each removal that finds nothing is ignored, so this also serves to clear leftovers before a
    // build.
    QFile::remove(dataFile);
    for (const char *companion : DataFileCompanions)
        QFile::remove(dataFile + QLatin1String(companion));
}

} // namespace

void Detail::syncFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // Syncing the directory makes the file creations, renames and removals inside it reach the
    // disk; a folder that cannot be opened is not synced and no error is given.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

Record emptyRecord(const Layout &layout)
{
    Record record;
    record.reserve(layout.fieldCount());
    for (const FieldSpec &field : layout.fields()) {
        // An array field becomes a QVariantList of arrayLength empty values, e.g. "A3%" gives
        // three qint16 zeros.
        if (field.arrayLength == 0) {
            record.append(emptyValue(field.type));
            continue;
        }
        QVariantList elements;
        elements.reserve(field.arrayLength);
        for (int i = 0; i < field.arrayLength; ++i)
            elements.append(emptyValue(field.type));
        record.append(QVariant(elements));
    }
    return record;
}

// An existing file of the same name is replaced: the new one is built first,
// and the old disk files (in any letter case) go only once it is complete.
Status create(const QString &baseName, int primaryKeyLength, int option, const QString &layoutText,
              const QList<int> &caselessKeys)
{
    auto layout = Layout::parse(layoutText);
    // The layout, the key length and the caseless keys are all checked before any file or lock is
    // touched.
    if (!layout || primaryKeyLength < 1 || !layout->setCaselessKeys(caselessKeys))
        return StatusBadArgument;
    const QFileInfo base(baseName);
    // A name with no file part, or one whose folder does not exist, fails before the folder lock
    // is asked for.
    if (base.fileName().isEmpty() || !base.dir().exists())
        return StatusDosError;
    const QString folder = base.absolutePath();
    FolderLock held;
    if (const Status entered = enterFolder(held, folder); entered != StatusOk)
        return entered;

    // The process id keeps builds from two processes apart: base "CLIENTI" in process 4242 builds
    // "CLIENTI.ISD.4242.new".
    const QString fresh = baseName + QStringLiteral(".ISD.%1.new").arg(::getpid());
    // Clears what an earlier failed build of this process may have left at that name.
    removeWithCompanions(fresh);
    Status status = buildDataFile(fresh, *layout);
    if (status != StatusOk) {
        removeWithCompanions(fresh);
        return status;
    }
    for (const QString &old : allDiskFiles(baseName)) {
        // Each old file is passed to DropIdleConnection before its removal.
        DropIdleConnection(old);
        if (!QFile::remove(old)) {
            removeWithCompanions(fresh);
            return StatusDiskError;
        }
    }
    // The fresh file takes the upper-case .ISD name whatever case the old files had.
    if (!QFile::rename(fresh, baseName + QStringLiteral(".ISD"))) {
        removeWithCompanions(fresh);
        return StatusDiskError;
    }
    QFile locks(baseName + QStringLiteral(".ISF"));
    // The description comes last: until it is there the file does not exist.
    const Description description{*layout, primaryKeyLength, option};
    // Opening for writing makes the .ISF file, or empties one already there; because of the
    // short-circuit the description is written only once that succeeds.
    if (!locks.open(QIODevice::WriteOnly)
        || !writeDescription(baseName + QStringLiteral(".ISM"), description))
        return StatusDiskError;
    syncFolder(folder);
    return StatusOk;
}

namespace {

constexpr int RebuildBusyTimeoutMs = 10000;

// isam_key(text, length, caseless): a key column's value, as the record manager
// computes it when a record is written.
void keyFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    // The arguments are the field's text, its index length and a caseless flag, as built in
    // rebuildKeys.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const QString value = textFromUtf8(text, sqlite3_value_bytes(arguments[0]));
    const QByteArray key = keyBytes(value, sqlite3_value_int(arguments[1]),
                                    sqlite3_value_int(arguments[2]) != 0);
    // SQLITE_TRANSIENT has SQLite copy the key, since the QByteArray is gone once this returns.
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

Status rebuildKeys(const QString &dataFile, const Layout &layout, const QList<int> &keyNumbers)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE;
    int result = sqlite3_open_v2(QFile::encodeName(dataFile).constData(), &db, flags, nullptr);
    if (result == SQLITE_OK) {
        // Others' commits hold the file for their length, as for any writer.
        sqlite3_busy_timeout(db, RebuildBusyTimeoutMs);
        // Registered as deterministic on this connection only, for the UPDATE below.
        result = sqlite3_create_function(db, "isam_key", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                         nullptr, keyFunction, nullptr, nullptr);
    }
    QStringList assignments;
    for (int n : keyNumbers) {
        // One assignment per key: key 2 indexed on 10 characters and declared caseless gives its
        // key column set to isam_key of its field column, 10, 1.
        assignments.append(QStringLiteral("%1 = isam_key(%2, %3, %4)")
                               .arg(keyColumnName(n), columnName(n))
                               .arg(layout.fields().at(n - 1).indexLength)
                               .arg(layout.isCaseless(n) ? 1 : 0));
    }
    // One transaction: the keys are rebuilt all together or not at all.
    const QByteArray sql = "BEGIN IMMEDIATE;UPDATE records SET "
        + assignments.join(QStringLiteral(", ")).toUtf8() + ";COMMIT;";
    if (result == SQLITE_OK)
        result = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    const Status status = statusFromSqlite(db, result);
    if (result != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (sqlite3_close(db) != SQLITE_OK && status == StatusOk)
        return StatusDiskError;
    return status;
}

} // namespace

// The keys are rebuilt before the description changes: should the description
// not be written, the next declaration finds the keys already right (folding
// is idempotent) and writes it again.
Status declareCaselessKeys(const QString &baseName, const QList<int> &caselessKeys)
{
    const DiskFiles files = findDiskFiles(baseName);
    // A file with no description or no data file counts as not there.
    if (files.description.isEmpty() || files.data.isEmpty())
        return StatusDosError;
    auto description = readDescription(files.description);
    if (!description)
        return StatusDiskError;
    Layout declared = description->layout;
    if (!declared.setCaselessKeys(caselessKeys))
        return StatusBadArgument;
    // Only index fields whose flag differs: old caseless keys {2} and declared {3} give changed
    // {2, 3}.
    QList<int> changed;
    for (int n = 1; n <= declared.fieldCount(); ++n) {
        if (declared.isIndex(n) && declared.isCaseless(n) != description->layout.isCaseless(n))
            changed.append(n);
    }
    if (changed.isEmpty())
        return StatusOk;
    FolderLock held;
    if (const Status entered = enterFolder(held, folderOf(files.data)); entered != StatusOk)
        return entered;
    // A failed rebuild leaves the description unchanged, matching the keys still on disk.
    if (const Status status = rebuildKeys(files.data, declared, changed); status != StatusOk)
        return status;
    description->layout = declared;
    return writeDescription(files.description, *description) ? StatusOk : StatusDiskError;
}

// Deleting a file that is not there is no failure: the caller wants it gone.
Status kill(const QString &baseName)
{
    const QStringList files = allDiskFiles(baseName);
    // No disk files: success without taking the folder lock.
    if (files.isEmpty())
        return StatusOk;
    FolderLock held;
    if (const Status entered = enterFolder(held, folderOf(files.first())); entered != StatusOk)
        return entered;
    Status status = StatusOk;
    for (const QString &file : files) {
        DropIdleConnection(file);
        // A failed removal counts only when the file is still there afterwards; the loop goes on
        // through the other files either way.
        if (!QFile::remove(file) && QFileInfo::exists(file))
            status = StatusDiskError;
    }
    return status;
}

bool exists(const QString &baseName)
{
    const DiskFiles files = findDiskFiles(baseName);
    // A file exists only when all three of its disk files are found.
    return !files.description.isEmpty() && !files.data.isEmpty() && !files.locks.isEmpty();
}

QString diskFileName(const QString &baseName, const QString &extension)
{
    const DiskFiles files = findDiskFiles(baseName);
    const QString upper = extension.toUpper();
    const QString found = upper == QLatin1String(".ISM") ? files.description
        : upper == QLatin1String(".ISD")                 ? files.data
        : upper == QLatin1String(".ISF")                 ? files.locks
                                                         : QString();
    // An unknown extension, or a file not found, gives the base name with the extension in upper
    // case: ".ism" becomes baseName + ".ISM".
    return found.isEmpty() ? baseName + upper : found;
}

std::optional<FileIdentity> recordsIdentity(const QString &baseName)
{
    // Under the name the program writes: one look at the disk, as a rule.
    const std::optional<FileIdentity> written = FileIdentity::of(baseName + QLatin1String(".ISD"));
    if (written)
        return written;
    const QString data = findDiskFiles(baseName).data;
    // Falls back to the data file that findDiskFiles finds, when the upper-case name is not there.
    return data.isEmpty() ? std::nullopt : FileIdentity::of(data);
}

// Defaulted here, where FileImpl is complete, as std::unique_ptr requires for its destructor and
// move assignment.
File::File() = default;
File::~File() = default;
File::File(File &&) noexcept = default;
File &File::operator=(File &&) noexcept = default;

Status File::open(const QString &baseName)
{
    // The same FileImpl is kept for later opens of this File.
    if (!d)
        d = std::make_unique<FileImpl>();
    const Status status = d->open(baseName);
    // Missing or half there while a restore swaps it on another workstation:
    // that, not a disk error, is what the user is told.
    if ((status == StatusDosError || status == StatusDiskError)
        && FolderLock::restoreUnderWay(folderOf(baseName)))
        return StatusRestoreRunning;
    return status;
}

Status File::close()
{
    return d ? d->close() : StatusNotOpen;
}

bool File::isOpen() const
{
    return d && d->isOpen();
}

const Layout *File::layout() const
{
    return isOpen() ? &d->layout() : nullptr;
}

bool File::isCurrent() const
{
    return isOpen() && d->isCurrent();
}

std::optional<FileIdentity> File::identity() const
{
    return isOpen() ? d->identity() : std::nullopt;
}

Status File::followDisk(bool *reopened)
{
    if (reopened)
        *reopened = false;
    // A file still current on disk, or not open, needs nothing done.
    if (!isOpen() || d->isCurrent())
        return StatusOk;
    // A transaction or held record locks belong to the old FileImpl, so it is not replaced while
    // either is live.
    if (d->transaction() || d->holdsLocks())
        return StatusLocked;
    auto current = std::make_unique<FileImpl>();
    // Should the new open fail, the old FileImpl stays and its status is returned.
    if (const Status status = current->open(d->baseName()); status != StatusOk)
        return status;
    d = std::move(current);
    if (reopened)
        *reopened = true;
    return StatusOk;
}

QString File::baseName() const
{
    return isOpen() ? d->baseName() : QString();
}

QString File::keyText(int keyNumber, const QString &text) const
{
    return isOpen() ? d->keyText(keyNumber, text) : QString();
}

Status File::get(int keyNumber, GetOperation operation, const QString &key, Record &record,
                 QString *foundKey, QString *foundPrimaryKey)
{
    return isOpen() ? d->get(keyNumber, operation, key, record, foundKey, foundPrimaryKey)
                    : StatusNotOpen;
}

Status File::beforeFirst(int keyNumber)
{
    return isOpen() ? d->beforeFirst(keyNumber) : StatusNotOpen;
}

Status File::scan(ScanOrder order, const QString &fromKey, const QList<int> &fieldNumbers,
                  const std::function<bool(const Record &values)> &visit)
{
    // The filterless scan passes an empty ScanFilter.
    return isOpen() ? d->scan(order, fromKey, fieldNumbers, {}, visit) : StatusNotOpen;
}

Status File::scan(ScanOrder order, const QString &fromKey, const QList<int> &fieldNumbers,
                  const ScanFilter &filter, const std::function<bool(const Record &values)> &visit)
{
    return isOpen() ? d->scan(order, fromKey, fieldNumbers, filter, visit) : StatusNotOpen;
}

Status File::scanRows(ScanOrder order, const QString &fromKey, const QList<int> &fieldNumbers,
                      const ScanFilter &filter, const std::function<bool(const ScanRow &row)> &visit)
{
    return isOpen() ? d->scanRows(order, fromKey, fieldNumbers, filter, visit) : StatusNotOpen;
}

Status File::put(const QString &primaryKey, const Record &record, PutMode mode)
{
    return isOpen() ? d->put(primaryKey, record, mode) : StatusNotOpen;
}

Status File::getFields(const QString &primaryKey, const QList<int> &fieldNumbers, Record &values)
{
    return isOpen() ? d->getFields(primaryKey, fieldNumbers, values) : StatusNotOpen;
}

Status File::rewriteFields(const QString &primaryKey, const QList<int> &fieldNumbers,
                           const Record &values)
{
    return isOpen() ? d->rewriteFields(primaryKey, fieldNumbers, values) : StatusNotOpen;
}

Status File::remove(const QString &primaryKey)
{
    return isOpen() ? d->remove(primaryKey) : StatusNotOpen;
}

Status File::flush()
{
    return isOpen() ? d->flush() : StatusNotOpen;
}

Status File::lock(const QString &primaryKey)
{
    return isOpen() ? d->lock(primaryKey) : StatusNotOpen;
}

Status File::lockShared(const QString &primaryKey)
{
    return isOpen() ? d->lockShared(primaryKey) : StatusNotOpen;
}

Status File::unlock(const QString &primaryKey)
{
    return isOpen() ? d->unlock(primaryKey) : StatusNotOpen;
}

} // namespace Isam
