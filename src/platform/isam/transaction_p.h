#pragma once

#include "platform/isam/folderlock.h"
#include "platform/isam/isam.h"

#include <QByteArray>

#include <memory>
#include <vector>

struct sqlite3;

namespace Isam {

class FileImpl;
struct Channel;
struct TransactionConnection;

// One SQLite connection on which the data files of a transaction are attached
// (the first one as "main", the others as "f1", "f2", ...). SQLite commits a
// transaction over attached files in rollback-journal mode atomically, through
// a super-journal beside the main file: after a crash the next reader of any
// of the files finishes or undoes the commit in all of them.
//
// The connection outlives the transaction: when it ends, the connection, its
// attachments and the statements prepared on them are kept for the next
// transaction that starts on the same file, so a registration pays for its
// commit and its rows, not for opening, attaching and preparing again. Kept
// connections hold no transaction and no lock.
class TransactionImpl {
public:
    TransactionImpl();
    ~TransactionImpl();

    Status enlist(FileImpl *file);
    bool contains(const FileImpl *file) const;
    // A file closed before the end leaves the transaction; its writes are lost,
    // so the transaction can no longer commit.
    void forget(FileImpl *file);
    // Called before every write through an enlisted file: the first one opens
    // the SQL transaction, reserving every file enlisted so far for writing.
    Status beginWriting();
    bool isWriting() const { return m_writing; }
    Status end(bool commit);
    // The member that failed the last time the transaction's writing began or
    // ended: the file a failure belongs to, whichever file's write met it.
    const FileImpl *failedMember() const { return m_failedMember; }

private:
    Status reserve(Channel &channel);
    // Holds the folder of `file` for the rest of the transaction (see
    // FolderLock) and answers whether its writes go to the disk file at its
    // name.
    Status holdFolderOf(const FileImpl &file);
    bool isUsed(const QByteArray &schema) const;
    bool makeRoom();
    Status attach(const QByteArray &path, const QString &dataPath, const FileIdentity &identity);
    void releaseConnection(bool keep);

    struct Member {
        FileImpl *file;
        QByteArray schema;
        Channel *channel;  // on the transaction's connection
    };

    std::unique_ptr<TransactionConnection> m_connection;
    std::vector<Member> m_members;
    bool m_writing = false;
    bool m_lostFile = false;
    // The folders written into, held from the first write to the end.
    std::vector<std::pair<QString, std::unique_ptr<FolderLock>>> m_folders;
    const FileImpl *m_failedMember = nullptr;
};

// Closes the kept transaction connections that have that disk file attached.
void DropIdleTransactionConnections(const QString &dataPath);
// Closes those that have a disk file attached that was replaced since.
void DropReplacedIdleTransactionConnections();

} // namespace Isam
