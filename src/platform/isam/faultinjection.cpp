/*
 * Lets tests make one chosen operation on one chosen file fail with a given status. failNext
 * queues a fault under a mutex. The file code calls injected before its operations; it finds the
 * first queued fault for that operation whose file name ends the base name's, lets it pass skip
 * times, then returns its status once and removes it. clear empties the queue and pending counts
 * it.
 */
#include "platform/isam/faultinjection_p.h"

#include <QFileInfo>

#include <mutex>
#include <vector>

namespace Isam::FaultInjection {

namespace {

struct Fault {
    QString fileName;
    Operation operation;
    Status status;
    int skip;
};

std::mutex mutex;
std::vector<Fault> faults;
// Checked without the mutex on every write, so that tests cost nothing else.
std::atomic<bool> armed{false};

} // namespace

void failNext(const QString &fileName, Operation operation, Status status, int skip)
{
    const std::lock_guard guard(mutex);
    faults.push_back({fileName, operation, status, skip});
    armed = true;
}

void clear()
{
    const std::lock_guard guard(mutex);
    faults.clear();
    armed = false;
}

int pending()
{
    const std::lock_guard guard(mutex);
    return int(faults.size());
}

Status injected(const QString &baseName, Operation operation)
{
    if (!armed)
        return StatusOk;
    const std::lock_guard guard(mutex);
    const QString name = QFileInfo(baseName).fileName();
    for (auto fault = faults.begin(); fault != faults.end(); ++fault) {
        if (fault->operation != operation || !name.endsWith(fault->fileName, Qt::CaseInsensitive))
            continue;
        // With skip 2, the first two matching calls go through and the third gets the status; a
        // fault still skipping lets the loop go on, so a later fault may match the same call.
        if (fault->skip-- > 0)
            continue;
        const Status status = fault->status;
        faults.erase(fault);
        // The flag drops with the last fault, so calls made after it cost only the atomic read
        // again.
        armed = !faults.empty();
        return status;
    }
    return StatusOk;
}

} // namespace Isam::FaultInjection
