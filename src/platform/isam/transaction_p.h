#pragma once

#include "platform/isam/isam.h"

#include <QByteArray>

#include <vector>

struct sqlite3;

namespace Isam {

class FileImpl;

// One SQLite connection on which the data files of a transaction are attached
// (the first one as "main", the others as "f1", "f2", ...). SQLite commits a
// transaction over attached files in rollback-journal mode atomically, through
// a super-journal beside the main file: after a crash the next reader of any
// of the files finishes or undoes the commit in all of them.
class TransactionImpl {
public:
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

private:
    Status reserve(const QByteArray &schema);
    void closeConnection();

    struct Member {
        FileImpl *file;
        QByteArray schema;
    };

    sqlite3 *m_db = nullptr;
    std::vector<Member> m_members;
    int m_nextSchema = 1;
    bool m_writing = false;
    bool m_lostFile = false;
};

} // namespace Isam
