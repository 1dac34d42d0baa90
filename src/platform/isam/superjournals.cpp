// The super-journals that SQLite's commits over several files leave behind
// when a kill cuts them short.
#include "platform/isam/superjournals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <sqlite3.h>

namespace Isam {

namespace {

// A rollback journal that belongs to a commit over several files ends with the
// super-journal's name, the name's length (4 bytes, most significant first), a
// checksum (4 bytes) and the journal's magic (8 bytes).
const QByteArray JournalMagic = QByteArrayLiteral("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7");
constexpr qint64 TailSize = 16;
const QString JournalSuffix = QStringLiteral("-journal");

bool isSuperJournal(const QString &fileName)
{
    static const QRegularExpression name(QStringLiteral("-mj[0-9a-f]+$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(fileName).hasMatch();
}

// The file name of the super-journal a journal names; empty when it names none.
QString superJournalNamedBy(const QString &journalPath)
{
    QFile journal(journalPath);
    if (!journal.open(QIODevice::ReadOnly) || journal.size() < TailSize
        || !journal.seek(journal.size() - TailSize))
        return QString();
    const QByteArray tail = journal.read(TailSize);
    if (tail.size() != TailSize || tail.mid(8) != JournalMagic)
        return QString();
    const qint64 length = qFromBigEndian<quint32>(tail.constData());
    if (length == 0 || length > journal.size() - TailSize
        || !journal.seek(journal.size() - TailSize - length))
        return QString();
    return QFileInfo(QFile::decodeName(journal.read(length))).fileName();
}

// Whether a connection holds at least the reserved lock of the database, as
// SQLite asks before it takes a journal for one left by a dead writer. When
// the answer cannot be had, the database counts as being written.
bool beingWritten(const QString &databasePath)
{
    if (!QFileInfo::exists(databasePath))
        return false;
    sqlite3 *db = nullptr;
    int reserved = 1;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr)
        == SQLITE_OK) {
        sqlite3_file *file = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK
            || !file || !file->pMethods
            || file->pMethods->xCheckReservedLock(file, &reserved) != SQLITE_OK)
            reserved = 1;
    }
    sqlite3_close(db);
    return reserved != 0;
}

// Whether the commit that made the super-journal may still be under way: the
// super-journal is written before its journals are told its name, so for a
// moment none names it while another workstation commits.
bool commitUnderWay(const QDir &folder, const QString &superJournal)
{
    QFile file(folder.filePath(superJournal));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> journals = file.readAll().split('\0');
    for (const QByteArray &journal : journals) {
        const QString name = QFileInfo(QFile::decodeName(journal)).fileName();
        if (name.endsWith(JournalSuffix) && QFileInfo::exists(folder.filePath(name))
            && beingWritten(folder.filePath(name.chopped(JournalSuffix.size()))))
            return true;
    }
    return false;
}

} // namespace

void RemoveStaleSuperJournals(const QString &folder)
{
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    QSet<QString> named;
    for (const QString &entry : entries) {
        if (entry.endsWith(JournalSuffix, Qt::CaseInsensitive))
            named.insert(superJournalNamedBy(dir.filePath(entry)));
    }
    for (const QString &entry : entries) {
        if (isSuperJournal(entry) && !named.contains(entry) && !commitUnderWay(dir, entry))
            QFile::remove(dir.filePath(entry));
    }
}

} // namespace Isam
