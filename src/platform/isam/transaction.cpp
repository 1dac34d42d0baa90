#include "platform/isam/transaction_p.h"

#include "platform/isam/faultinjection_p.h"
#include "platform/isam/fileimpl_p.h"

#include <algorithm>

namespace Isam {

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
        return StatusBadArgument; // already part of another transaction
    file->joinTransaction(this);
    m_files.push_back(file);
    return StatusOk;
}

bool TransactionImpl::contains(const FileImpl *file) const
{
    return std::find(m_files.begin(), m_files.end(), file) != m_files.end();
}

void TransactionImpl::forget(FileImpl *file)
{
    const auto found = std::find(m_files.begin(), m_files.end(), file);
    if (found == m_files.end())
        return;
    m_files.erase(found);
    m_lostFile = true;
}

Status TransactionImpl::end(bool commit)
{
    commit = commit && !m_lostFile;
    Status status = m_lostFile ? StatusDiskError : StatusOk;
    for (FileImpl *file : m_files) {
        if (!commit)
            break;
        status = FaultInjection::injected(file->baseName(), FaultInjection::Operation::Commit);
        commit = status == StatusOk;
    }
    for (FileImpl *file : m_files) {
        const Status ended = file->endTransaction(commit);
        if (ended != StatusOk && status == StatusOk) {
            status = ended;
            commit = false;
        }
    }
    m_files.clear();
    m_lostFile = false;
    return status;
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

Status Transaction::commit()
{
    return d->end(true);
}

Status Transaction::rollback()
{
    return d->end(false);
}

} // namespace Isam
