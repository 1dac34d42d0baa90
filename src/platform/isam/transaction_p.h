#pragma once

#include "platform/isam/isam.h"

#include <vector>

namespace Isam {

class FileImpl;

class TransactionImpl {
public:
    ~TransactionImpl();

    Status enlist(FileImpl *file);
    bool contains(const FileImpl *file) const;
    // A file closed before the end leaves the transaction; its writes are lost,
    // so the transaction can no longer commit.
    void forget(FileImpl *file);
    Status end(bool commit);

private:
    std::vector<FileImpl *> m_files;
    bool m_lostFile = false;
};

} // namespace Isam
