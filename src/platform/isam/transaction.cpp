#include "platform/isam/transaction_p.h"

#include "platform/isam/faultinjection_p.h"
#include "platform/isam/fileimpl_p.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>

namespace Isam {

using namespace Detail;

namespace {

// As for a single file: another process's commit holds the files for its length.
constexpr int BusyTimeoutMs = 10000;

// The packaged SQLite attaches at most ten files beside the main one.
constexpr int LargestMemberCount = 11;

// Enough page cache that a large transaction (a rebuild of the totals) never
// spills into its files before the commit, which would lock out their readers.
constexpr const char *ConnectionSettings = "PRAGMA cache_size=-65536";

} // namespace

TransactionImpl::~TransactionImpl()
{
    end(false);
}

Status TransactionImpl::enlist(FileImpl *file)
{
    if (!file || !file->isOpen())
        return StatusNotOpen;
    if (contains(file))
        return StatusOk;
    if (file->transaction())
        return StatusBadArgument; // part of another transaction
    if (int(m_members.size()) >= LargestMemberCount)
        return StatusTooManyFiles;

    const QByteArray path = QFile::encodeName(file->dataPath());
    QByteArray schema;
    if (!m_db) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
        const int result = sqlite3_open_v2(path.constData(), &m_db, flags, nullptr);
        if (result != SQLITE_OK) {
            const Status status = statusFromSqlite(m_db, result);
            closeConnection();
            return status;
        }
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
        sqlite3_exec(m_db, ConnectionSettings, nullptr, nullptr, nullptr);
        schema = "main";
    } else {
        schema = "f" + QByteArray::number(m_nextSchema++);
        sqlite3_stmt *attach = nullptr;
        int result = sqlite3_prepare_v2(m_db, "ATTACH ?1 AS ?2", -1, &attach, nullptr);
        if (result == SQLITE_OK) {
            sqlite3_bind_text(attach, 1, path.constData(), int(path.size()), SQLITE_STATIC);
            sqlite3_bind_text(attach, 2, schema.constData(), int(schema.size()), SQLITE_STATIC);
            result = sqlite3_step(attach);
        }
        sqlite3_finalize(attach);
        if (result != SQLITE_DONE)
            return statusFromSqlite(m_db, result);
    }
    // Synced fully: a commit is durable when it returns.
    const QByteArray settings = "PRAGMA " + schema + ".synchronous=FULL";
    sqlite3_exec(m_db, settings.constData(), nullptr, nullptr, nullptr);
    if (m_writing) {
        if (const Status status = reserve(schema); status != StatusOk)
            return status;
    }
    file->joinTransaction(this, m_db, schema);
    m_members.push_back({file, schema});
    return StatusOk;
}

bool TransactionImpl::contains(const FileImpl *file) const
{
    return std::any_of(m_members.begin(), m_members.end(),
                       [file](const Member &member) { return member.file == file; });
}

void TransactionImpl::forget(FileImpl *file)
{
    const auto found = std::find_if(m_members.begin(), m_members.end(),
                                    [file](const Member &member) { return member.file == file; });
    if (found == m_members.end())
        return;
    found->file->leaveTransaction();
    m_members.erase(found);
    m_lostFile = true;
}

// A write statement that changes nothing still takes the file's write lock.
Status TransactionImpl::reserve(const QByteArray &schema)
{
    const QByteArray sql = "DELETE FROM " + schema + ".records WHERE 0";
    const int result = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    return statusFromSqlite(m_db, result);
}

Status TransactionImpl::beginWriting()
{
    if (m_writing)
        return StatusOk;
    if (m_lostFile)
        return StatusDiskError;
    // Every member is reserved at once, so that a read inside the transaction
    // never has to be upgraded to a write against another process's.
    const int result = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        return statusFromSqlite(m_db, result);
    m_writing = true;
    return StatusOk;
}

Status TransactionImpl::end(bool commit)
{
    commit = commit && !m_lostFile;
    Status status = m_lostFile ? StatusDiskError : StatusOk;
    if (m_writing) {
        for (const Member &member : m_members) {
            if (!commit)
                break;
            status = FaultInjection::injected(member.file->baseName(),
                                              FaultInjection::Operation::Commit);
            commit = status == StatusOk;
        }
        int result = SQLITE_OK;
        if (commit) {
            result = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
            if (result != SQLITE_OK)
                status = statusFromSqlite(m_db, result);
        }
        if (!commit || result != SQLITE_OK) {
            if (sqlite3_get_autocommit(m_db) == 0)
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        m_writing = false;
    }
    for (const Member &member : m_members)
        member.file->leaveTransaction();
    m_members.clear();
    m_lostFile = false;
    closeConnection();
    return status;
}

void TransactionImpl::closeConnection()
{
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
    m_nextSchema = 1;
}

Transaction::Transaction() : d(std::make_unique<TransactionImpl>()) {}

Transaction::~Transaction() = default;

Status Transaction::enlist(File &file)
{
    return file.isOpen() ? d->enlist(file.d.get()) : StatusNotOpen;
}

bool Transaction::isEnlisted(const File &file) const
{
    return file.isOpen() && d->contains(file.d.get());
}

bool Transaction::isWriting() const
{
    return d->isWriting();
}

Status Transaction::commit()
{
    return d->end(true);
}

Status Transaction::rollback()
{
    return d->end(false);
}

} // namespace Isam
