#include "platform/isam/transaction_p.h"

#include "platform/isam/faultinjection_p.h"
#include "platform/isam/fileimpl_p.h"
#include "platform/isam/folder_p.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <list>
#include <mutex>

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

// A kept connection: its main file and attachments, with the statements
// prepared on each.
struct TransactionConnection {
    struct Attachment {
        QByteArray schema;
        QString dataPath;
        FileIdentity identity;
        std::unique_ptr<Channel> channel;
        quint64 lastEnlisted = 0;
    };

    sqlite3 *db = nullptr;
    std::vector<Attachment> attached;
    int nextSchema = 1;
    quint64 enlistments = 0;
    bool spoiled = false; // holds an attachment of a replaced file

    ~TransactionConnection()
    {
        for (Attachment &attachment : attached)
            attachment.channel->clearStatements();
        attached.clear();
        if (db)
            sqlite3_close(db);
    }

    Attachment *find(const QString &dataPath)
    {
        for (Attachment &attachment : attached) {
            if (attachment.dataPath == dataPath)
                return &attachment;
        }
        return nullptr;
    }

    bool hasAttached(const QString &dataPath) const
    {
        return std::any_of(attached.begin(), attached.end(), [&](const Attachment &attachment) {
            return attachment.dataPath == dataPath;
        });
    }

    // Only an attachment the open transaction has not touched can go: the
    // transaction reserves its members alone, so that is any other one.
    bool detach(size_t index)
    {
        attached[index].channel->clearStatements();
        const QByteArray sql = "DETACH " + attached[index].schema;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        attached.erase(attached.begin() + qsizetype(index));
        return true;
    }
};

namespace {

// A few connections, one per file that starts transactions: enough for a
// bookkeeper's work, without holding many page caches.
class IdleTransactionConnections {
public:
    static IdleTransactionConnections &instance()
    {
        static IdleTransactionConnections idle;
        return idle;
    }

    // A kept connection whose main file is that disk file.
    std::unique_ptr<TransactionConnection> take(const QString &dataPath,
                                                const FileIdentity &identity)
    {
        const std::lock_guard guard(m_mutex);
        for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
            const TransactionConnection::Attachment &main = (*it)->attached.front();
            if (main.dataPath != dataPath)
                continue;
            std::unique_ptr<TransactionConnection> connection = std::move(*it);
            m_connections.erase(it);
            if (main.identity != identity)
                return nullptr;
            return connection;
        }
        return nullptr;
    }

    void put(std::unique_ptr<TransactionConnection> connection)
    {
        const std::lock_guard guard(m_mutex);
        m_connections.push_front(std::move(connection));
        while (m_connections.size() > Largest)
            m_connections.pop_back();
    }

    void drop(const QString &dataPath)
    {
        const std::lock_guard guard(m_mutex);
        std::erase_if(m_connections, [&](const std::unique_ptr<TransactionConnection> &connection) {
            return connection->hasAttached(dataPath);
        });
    }

    // Those with a disk file attached that another was renamed over since.
    void dropReplaced()
    {
        const std::lock_guard guard(m_mutex);
        std::erase_if(m_connections, [](const std::unique_ptr<TransactionConnection> &connection) {
            return std::any_of(connection->attached.begin(), connection->attached.end(),
                               [](const TransactionConnection::Attachment &attachment) {
                                   return FileIdentity::of(attachment.dataPath)
                                       != attachment.identity;
                               });
        });
    }

private:
    static constexpr size_t Largest = 4;
    std::mutex m_mutex;
    std::list<std::unique_ptr<TransactionConnection>> m_connections;
};

// A connection's page cache beyond this is given back before it is kept.
constexpr int LargestKeptCacheBytes = 4 << 20;

} // namespace

void DropIdleTransactionConnections(const QString &dataPath)
{
    IdleTransactionConnections::instance().drop(dataPath);
}

void DropReplacedIdleTransactionConnections()
{
    IdleTransactionConnections::instance().dropReplaced();
}

TransactionImpl::TransactionImpl() = default;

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

    const QString &dataPath = file->dataPath();
    // What the name leads to now: a kept attachment of a file replaced since
    // (a restore) must not take the writes.
    const std::optional<FileIdentity> identity = FileIdentity::of(dataPath);
    if (!identity)
        return StatusDosError;
    const QByteArray path = QFile::encodeName(dataPath);
    if (!m_connection) {
        m_connection = IdleTransactionConnections::instance().take(dataPath, *identity);
        if (!m_connection) {
            auto connection = std::make_unique<TransactionConnection>();
            const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
            const int result = sqlite3_open_v2(path.constData(), &connection->db, flags, nullptr);
            if (result != SQLITE_OK)
                return statusFromSqlite(connection->db, result);
            sqlite3_busy_timeout(connection->db, BusyTimeoutMs);
            sqlite3_exec(connection->db, ConnectionSettings, nullptr, nullptr, nullptr);
            // Synced fully: a commit is durable when it returns.
            sqlite3_exec(connection->db, "PRAGMA main.synchronous=FULL", nullptr, nullptr,
                         nullptr);
            connection->attached.push_back({"main", dataPath, *identity,
                                            std::make_unique<Channel>()});
            m_connection = std::move(connection);
        }
    }
    TransactionConnection &connection = *m_connection;
    TransactionConnection::Attachment *attachment = connection.find(dataPath);
    if (attachment && attachment->identity != *identity) {
        // Another disk file now stands under that name (a restore, a
        // re-creation): the attachment goes. One a member still uses, or the
        // main file, stays unused, and the connection is not kept past this
        // transaction.
        const size_t index = size_t(attachment - connection.attached.data());
        if (index == 0 || isUsed(connection.attached[index].schema) || !connection.detach(index)) {
            attachment->dataPath.clear();
            connection.spoiled = true;
        }
        attachment = nullptr;
    }
    if (!attachment) {
        if (int(connection.attached.size()) >= LargestMemberCount && !makeRoom())
            return StatusTooManyFiles;
        if (const Status status = attach(path, dataPath, *identity); status != StatusOk)
            return status;
        attachment = &connection.attached.back();
    }
    attachment->lastEnlisted = ++connection.enlistments;
    Channel *channel = attachment->channel.get();
    channel->db = connection.db;
    channel->table = QString::fromLatin1(attachment->schema) + QStringLiteral(".records");
    const QByteArray schema = attachment->schema;
    if (m_writing) {
        if (const Status held = holdFolderOf(*file); held != StatusOk)
            return held;
        if (const Status status = reserve(*channel); status != StatusOk) {
            m_failedMember = file;
            return status;
        }
    }
    file->joinTransaction(this, channel);
    m_members.push_back({file, schema, channel});
    return StatusOk;
}

bool TransactionImpl::contains(const FileImpl *file) const
{
    return std::any_of(m_members.begin(), m_members.end(),
                       [file](const Member &member) { return member.file == file; });
}

bool TransactionImpl::isUsed(const QByteArray &schema) const
{
    return std::any_of(m_members.begin(), m_members.end(),
                       [&](const Member &member) { return member.schema == schema; });
}

// The attachments of earlier transactions fill the connection up to SQLite's
// limit: the one enlisted longest ago that this transaction does not use
// makes room, even in the middle of its writes, so that a registration never
// fails for files it does not use.
bool TransactionImpl::makeRoom()
{
    TransactionConnection &connection = *m_connection;
    std::vector<size_t> unused;
    for (size_t i = 1; i < connection.attached.size(); ++i) {
        if (!isUsed(connection.attached[i].schema))
            unused.push_back(i);
    }
    std::sort(unused.begin(), unused.end(), [&](size_t a, size_t b) {
        return connection.attached[a].lastEnlisted < connection.attached[b].lastEnlisted;
    });
    return std::any_of(unused.begin(), unused.end(),
                       [&](size_t index) { return connection.detach(index); });
}

Status TransactionImpl::attach(const QByteArray &path, const QString &dataPath,
                               const FileIdentity &identity)
{
    TransactionConnection &connection = *m_connection;
    const QByteArray schema = "f" + QByteArray::number(connection.nextSchema++);
    sqlite3_stmt *attach = nullptr;
    int result = sqlite3_prepare_v2(connection.db, "ATTACH ?1 AS ?2", -1, &attach, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_bind_text(attach, 1, path.constData(), int(path.size()), SQLITE_STATIC);
        sqlite3_bind_text(attach, 2, schema.constData(), int(schema.size()), SQLITE_STATIC);
        result = sqlite3_step(attach);
    }
    sqlite3_finalize(attach);
    if (result != SQLITE_DONE)
        return statusFromSqlite(connection.db, result);
    const QByteArray settings = "PRAGMA " + schema + ".synchronous=FULL";
    sqlite3_exec(connection.db, settings.constData(), nullptr, nullptr, nullptr);
    connection.attached.push_back({schema, dataPath, identity, std::make_unique<Channel>()});
    return StatusOk;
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
Status TransactionImpl::reserve(Channel &channel)
{
    sqlite3 *db = m_connection->db;
    if (!channel.reserve) {
        const QByteArray sql = "DELETE FROM " + channel.table.toLatin1() + " WHERE 0";
        sqlite3_stmt *statement = nullptr;
        const int prepared = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()),
                                                SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (prepared != SQLITE_OK) {
            sqlite3_finalize(statement);
            return statusFromSqlite(db, prepared);
        }
        channel.reserve.reset(statement);
    }
    const int result = sqlite3_step(channel.reserve.get());
    sqlite3_reset(channel.reserve.get());
    return statusFromSqlite(db, result);
}

Status TransactionImpl::beginWriting()
{
    if (m_writing)
        return StatusOk;
    if (m_lostFile)
        return StatusDiskError;
    if (!m_connection)
        return StatusOk;
    // Every member is reserved at once, so that a read inside the transaction
    // never has to be upgraded to a write against another process's. Only the
    // members: BEGIN IMMEDIATE would reserve every file attached, holding off
    // other workstations from files this transaction never writes and keeping
    // those attachments from being detached to make room.
    m_failedMember = nullptr;
    for (const Member &member : m_members) {
        if (const Status held = holdFolderOf(*member.file); held != StatusOk) {
            m_folders.clear();
            return held;
        }
    }
    sqlite3 *db = m_connection->db;
    const int result = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        m_folders.clear();
        return statusFromSqlite(db, result);
    }
    for (const Member &member : m_members) {
        // A file that cannot be written (read-only, say) refuses here, at the
        // first write through any member.
        if (const Status status = reserve(*member.channel); status != StatusOk) {
            m_failedMember = member.file;
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_folders.clear();
            return status;
        }
    }
    m_writing = true;
    return StatusOk;
}

Status TransactionImpl::end(bool commit)
{
    commit = commit && !m_lostFile;
    Status status = m_lostFile ? StatusDiskError : StatusOk;
    bool keep = m_connection != nullptr;
    if (m_writing) {
        sqlite3 *db = m_connection->db;
        for (const Member &member : m_members) {
            if (!commit)
                break;
            status = FaultInjection::injected(member.file->baseName(),
                                              FaultInjection::Operation::Commit);
            commit = status == StatusOk;
            if (!commit)
                m_failedMember = member.file;
        }
        int result = SQLITE_OK;
        if (commit) {
            result = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            if (result != SQLITE_OK)
                status = statusFromSqlite(db, result);
        }
        if (!commit || result != SQLITE_OK) {
            if (sqlite3_get_autocommit(db) == 0)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            // After a failure the connection starts afresh next time.
            keep = result == SQLITE_OK && !commit && status == StatusOk;
        }
        m_writing = false;
    }
    for (const Member &member : m_members)
        member.file->leaveTransaction();
    m_members.clear();
    m_lostFile = false;
    m_folders.clear();
    releaseConnection(keep);
    return status;
}

Status TransactionImpl::holdFolderOf(const FileImpl &file)
{
    const QString &folder = file.folder();
    const bool held = std::any_of(m_folders.begin(), m_folders.end(),
                                  [&](const auto &lock) { return lock.first == folder; });
    if (!held) {
        auto lock = std::make_unique<FolderLock>();
        if (const Status entered = enterFolder(*lock, folder); entered != StatusOk)
            return entered;
        m_folders.emplace_back(folder, std::move(lock));
    }
    // Attached when it joined: the file at its name then, which a swap
    // finished or undone meanwhile may have moved away.
    const TransactionConnection::Attachment *attachment = m_connection->find(file.dataPath());
    return attachment && FileIdentity::of(file.dataPath()) == attachment->identity
        ? StatusOk
        : StatusFileReplaced;
}

// Kept only when nothing of the transaction is left on it.
void TransactionImpl::releaseConnection(bool keep)
{
    if (!m_connection)
        return;
    sqlite3 *db = m_connection->db;
    keep = keep && !m_connection->spoiled && sqlite3_get_autocommit(db) != 0;
    for (sqlite3_stmt *statement = sqlite3_next_stmt(db, nullptr); keep && statement;
         statement = sqlite3_next_stmt(db, statement))
        keep = !sqlite3_stmt_busy(statement);
    if (!keep) {
        m_connection.reset();
        return;
    }
    int used = 0;
    int highest = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    if (used > LargestKeptCacheBytes)
        sqlite3_db_release_memory(db);
    IdleTransactionConnections::instance().put(std::move(m_connection));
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

Status Transaction::begin()
{
    return d->beginWriting();
}

bool Transaction::isWriting() const
{
    return d->isWriting();
}

bool Transaction::failedIn(const File &file) const
{
    return file.d && d->failedMember() == file.d.get();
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
