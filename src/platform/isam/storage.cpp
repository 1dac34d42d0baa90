/*
 * Keeps the disk side of a records file: a text description (a magic first line, then key=value
 * lines), the lookup of a base name's three files, and the conversions the SQLite store needs.
 * Lookups try exact upper and lower case before paying for a case-insensitive folder scan. Keys
 * are cut to their declared length, optionally case-folded, and stored as UTF-8. The records
 * table, with a key column and index per indexed field, is generated as SQL from a Layout. SQLite
 * results and system errors map onto Status, and array fields are packed into and out of one blob.
 */
#include "platform/isam/isam_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

#include <sqlite3.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Isam::Detail {

namespace {

const QByteArray DescriptionMagic = QByteArrayLiteral("LEDRANO ISAM");

const char *const Extensions[] = {".ISM", ".ISD", ".ISF"};

// Tries only the all-upper and all-lower extension, so "base.Isd" is missed here and left to the
// folder scan in findDiskFiles; empty when neither exists.
QString findExact(const QString &baseName, const QString &extension)
{
    const QString upper = baseName + extension.toUpper();
    if (QFileInfo::exists(upper))
        return upper;
    const QString lower = baseName + extension.toLower();
    if (QFileInfo::exists(lower))
        return lower;
    return {};
}

QStringList folderEntries(const QFileInfo &base)
{
    // Hidden and system entries are listed too, and sorting by name makes the first
    // case-insensitive match the same on every run.
    return base.dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

std::optional<Description> readDescription(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != DescriptionMagic)
        return std::nullopt;

    QHash<QByteArray, QByteArray> values;
    // The magic line has no '=' and is skipped, as is a line starting with '='; a repeated key
    // keeps its last value, since QHash::insert replaces.
    for (const QByteArray &line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    bool versionOk = false, lengthOk = false, optionOk = false;
    const int version = values.value("version").toInt(&versionOk);
    Description description;
    description.primaryKeyLength = values.value("keylength").toInt(&lengthOk);
    // Only option has a default: a missing version, keylength or layout line fails its conversion
    // and rejects the file.
    description.option = values.value("option", "0").toInt(&optionOk);
    const auto layout = Layout::parse(QString::fromUtf8(values.value("layout")));
    if (!versionOk || version != FormatVersion || !lengthOk || description.primaryKeyLength < 1
        || !optionOk || !layout)
        return std::nullopt;
    description.layout = *layout;
    // Files written before indexes could ignore letter case have no such line.
    QList<int> caseless;
    // An absent or empty line splits into one empty piece, which is skipped, giving an empty list;
    // "2,5" as writeDescription writes it gives 2 and 5.
    for (const QByteArray &number : values.value("caseless").split(',')) {
        bool ok = false;
        if (number.trimmed().isEmpty())
            continue;
        caseless.append(number.toInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    // The layout judges the numbers, and a refusal rejects the whole description.
    if (!description.layout.setCaselessKeys(caseless))
        return std::nullopt;
    return description;
}

bool writeDescription(const QString &path, const Description &description)
{
    // QSaveFile writes a temporary file and replaces the path only on commit, so a failed write
    // leaves the previous description whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = DescriptionMagic + '\n';
    text += "version=" + QByteArray::number(FormatVersion) + '\n';
    text += "layout=" + description.layout.text().toUtf8() + '\n';
    text += "keylength=" + QByteArray::number(description.primaryKeyLength) + '\n';
    text += "option=" + QByteArray::number(description.option) + '\n';
    const QList<int> caseless = description.layout.caselessKeys();
    // Written only when non-empty, matching the reader's treatment of an absent line.
    if (!caseless.isEmpty()) {
        QByteArrayList numbers;
        for (int keyNumber : caseless)
            numbers.append(QByteArray::number(keyNumber));
        text += "caseless=" + numbers.join(',') + '\n';
    }
    file.write(text);
    return file.commit();
}

DiskFiles findDiskFiles(const QString &baseName)
{
    // Indexed as Extensions, so the result holds the .ISM, .ISD and .ISF paths in that order, each
    // empty when not found.
    QString found[3];
    bool missing = false;
    for (int i = 0; i < 3; ++i) {
        found[i] = findExact(baseName, QLatin1String(Extensions[i]));
        missing = missing || found[i].isEmpty();
    }
    if (missing) {
        // Only now pay for reading the folder: names written in another letter case.
        const QFileInfo base(baseName);
        const QStringList entries = folderEntries(base);
        for (int i = 0; i < 3; ++i) {
            if (!found[i].isEmpty())
                continue;
            // Matched against entries of the base's own folder, on the file name alone.
            const QString wanted = base.fileName() + QLatin1String(Extensions[i]);
            for (const QString &entry : entries) {
                if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
                    found[i] = base.dir().filePath(entry);
                    break;
                }
            }
        }
    }
    return {found[0], found[1], found[2]};
}

// Always scans the folder and returns every entry equal, ignoring case, to one of the three files
// or to the data file plus a companion suffix. Two entries differing only in case are both
// returned, in name order.
QStringList allDiskFiles(const QString &baseName)
{
    const QFileInfo base(baseName);
    QStringList wanted;
    for (const char *extension : Extensions)
        wanted.append(base.fileName() + QLatin1String(extension));
    for (const char *companion : DataFileCompanions)
        wanted.append(base.fileName() + QLatin1String(".ISD") + QLatin1String(companion));

    QStringList files;
    for (const QString &entry : folderEntries(base)) {
        for (const QString &name : std::as_const(wanted)) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                files.append(base.dir().filePath(entry));
                break;
            }
        }
    }
    return files;
}

namespace {

// Cuts to `length` UTF-16 units, drops a high surrogate the cut left without its pair, then strips
// trailing spaces. With length 3 and a pair starting at the third unit, "AB" plus the high
// surrogate becomes "AB"; "AB  " and "AB" give the same key.
QStringView cutKey(QStringView key, int length)
{
    if (key.size() > length) {
        key = key.first(length);
        if (!key.isEmpty() && key.back().isHighSurrogate())
            key.chop(1);
    }
    while (!key.isEmpty() && key.back() == u' ')
        key.chop(1);
    return key;
}

} // namespace

QByteArray keyBytes(QStringView key, int length)
{
    return cutKey(key, length).toUtf8();
}

QByteArray keyBytes(QStringView key, int length, bool caseless)
{
    // Cut first, fold after: the length counts the characters as written.
    const QStringView cut = cutKey(key, length);
    // Folding after the cut keeps a character whose folded form is longer from changing which
    // characters survive the length.
    return caseless ? cut.toString().toCaseFolded().toUtf8() : cut.toUtf8();
}

bool isNetworkFolder(const QString &path)
{
    struct statfs info;
    // A path statfs cannot examine counts as local.
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    switch (quint32(info.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x564C:     // NCP
    case 0x65735546: // FUSE (sshfs and other remote mounts)
    case 0x73757245: // Coda
    case 0x5346414F: // AFS
    case 0x01021997: // 9P
    case 0x00C36400: // Ceph
    case 0x01161970: // GFS2
    case 0x7461636F: // OCFS2
    case 0x0BD00BD0: // Lustre
        return true;
    default:
        return false;
    }
}

bool isAscii(const char *data, qsizetype size)
{
    return std::all_of(data, data + size, [](char c) { return uchar(c) < 0x80; });
}

QString textFromUtf8(const char *data, qsizetype size)
{
    // Bytes below 0x80 read the same as Latin-1 and as UTF-8, so pure ASCII skips the decoder.
    if (isAscii(data, size))
        return QString::fromLatin1(data, size);
    // ConvertInitialBom keeps a leading byte order mark in the text as U+FEFF instead of dropping
    // it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(data, size));
}

QString columnName(int fieldNumber)
{
    return QStringLiteral("f%1").arg(fieldNumber);
}

QString keyColumnName(int keyNumber)
{
    // Key number 3, for example, gives "k3".
    return keyNumber == PrimaryKey ? QStringLiteral("pk") : QStringLiteral("k%1").arg(keyNumber);
}

// A layout with an indexed text field 1 and an Int32 array field 2 gives "CREATE TABLE records(seq
// INTEGER PRIMARY KEY AUTOINCREMENT, pk TEXT NOT NULL UNIQUE, f1 TEXT, k1 TEXT NOT NULL, f2
// BLOB);CREATE INDEX index1 ON records(k1, seq);". The schema check compares files with what this
// creates, so any change here also changes which files conform.
QString createTableSql(const Layout &layout)
{
    // seq is the insertion sequence: equal index keys come back in the order
    // written, and a rewrite (an update of the row) keeps it.
    QString sql = QStringLiteral("CREATE TABLE records(seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "pk TEXT NOT NULL UNIQUE");
    QString indexes;
    for (int n = 1; n <= layout.fieldCount(); ++n) {
        const FieldSpec &field = layout.fields().at(n - 1);
        QString type = QStringLiteral("BLOB");
        // Arrays are BLOB whatever their element type.
        if (field.arrayLength == 0) {
            switch (field.type) {
            case FieldType::Text: type = QStringLiteral("TEXT"); break;
            case FieldType::Double: type = QStringLiteral("REAL"); break;
            case FieldType::Int16:
            case FieldType::Int32: type = QStringLiteral("INTEGER"); break;
            }
        }
        sql += QStringLiteral(", %1 %2").arg(columnName(n), type);
        if (layout.isIndex(n)) {
            sql += QStringLiteral(", %1 TEXT NOT NULL").arg(keyColumnName(n));
            // seq follows the key in the index, so rows with equal keys are read in insertion
            // order.
            indexes += QStringLiteral("CREATE INDEX index%1 ON records(%2, seq);")
                           .arg(n)
                           .arg(keyColumnName(n));
        }
    }
    return sql + QStringLiteral(");") + indexes;
}

QString searchIndexSql(int fieldNumber)
{
    // IF NOT EXISTS lets every filtered run ask for the index again; the "searchN" name is what
    // the schema check accepts as an extra index.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS search%1 ON records(%2)")
        .arg(fieldNumber)
        .arg(columnName(fieldNumber));
}

Status statusFromSqlite(sqlite3 *db, int result)
{
    // The system error is read only with a connection to ask; the switch uses the primary code, so
    // an extended code such as a busy snapshot maps as SQLITE_BUSY.
    const int error = db ? sqlite3_system_errno(db) : 0;
    switch (result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return StatusOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StatusLocked;
    case SQLITE_FULL:
        return StatusDiskFull;
    case SQLITE_NOMEM:
        return StatusOutOfMemory;
    case SQLITE_CANTOPEN:
        // A missing file is told apart; other open failures fall through to the system error
        // checks.
        if (error == ENOENT)
            return StatusDosError;
        [[fallthrough]];
    default:
        if (error == ENOSPC || error == EDQUOT)
            return StatusDiskFull;
        if (error == EMFILE || error == ENFILE)
            return StatusTooManyFiles;
        if (error == ENOMEM)
            return StatusOutOfMemory;
        return StatusDiskError;
    }
}

// Arrays are one blob: numbers as fixed-width little-endian values, texts as a
// 32-bit little-endian byte count followed by the UTF-8 bytes.
QByteArray encodeArray(const FieldSpec &field, const QVariantList &values)
{
    QByteArray blob;
    // The width comes from the type the caller passes: qint16 gives two bytes, so {1, -1} packs as
    // 01 00 FF FF, and text "ab" as 02 00 00 00 followed by its two bytes.
    auto append = [&blob](auto value) {
        const auto little = qToLittleEndian(value);
        blob.append(reinterpret_cast<const char *>(&little), sizeof little);
    };
    for (const QVariant &value : values) {
        switch (field.type) {
        case FieldType::Text: {
            const QByteArray text = value.toString().toUtf8();
            append(quint32(text.size()));
            blob.append(text);
            break;
        }
        case FieldType::Double: {
            const double number = value.toDouble();
            quint64 bits;
            // The double's bits are copied into an integer so they can be byte-swapped like one.
            std::memcpy(&bits, &number, sizeof bits);
            append(bits);
            break;
        }
        // The int is truncated to 16 bits by the cast.
        case FieldType::Int16: append(qint16(value.toInt())); break;
        case FieldType::Int32: append(qint32(value.toInt())); break;
        }
    }
    return blob;
}

QVariantList decodeArray(const FieldSpec &field, const char *data, int size)
{
    QVariantList values;
    // Always yields exactly arrayLength values: a short blob pads with zeros or empty texts, and
    // bytes left over are ignored.
    values.reserve(field.arrayLength);
    const char *const end = data + size;
    auto take = [&data, end](auto &value) {
        if (end - data < qsizetype(sizeof value))
            return false;
        value = qFromLittleEndian<std::remove_reference_t<decltype(value)>>(data);
        data += sizeof value;
        return true;
    };
    for (int i = 0; i < field.arrayLength; ++i) {
        switch (field.type) {
        case FieldType::Text: {
            quint32 length = 0;
            // A count that cannot be read, or that runs past the blob, makes this text empty;
            // later elements carry on from after the count.
            if (!take(length) || end - data < qint64(length))
                length = 0;
            values.append(textFromUtf8(data, length));
            data += length;
            break;
        }
        case FieldType::Double: {
            quint64 bits = 0;
            double number = 0;
            if (take(bits))
                std::memcpy(&number, &bits, sizeof number);
            values.append(number);
            break;
        }
        case FieldType::Int16: {
            qint16 number = 0;
            // A value that cannot be read stays zero.
            take(number);
            values.append(QVariant::fromValue(number));
            break;
        }
        case FieldType::Int32: {
            qint32 number = 0;
            take(number);
            values.append(QVariant::fromValue(number));
            break;
        }
        }
    }
    return values;
}

} // namespace Isam::Detail
