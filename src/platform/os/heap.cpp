/*
 * Once per run on glibc, raises malloc's mmap threshold to 32 MiB and its trim threshold to 64
 * MiB; elsewhere it does nothing.
 */
#include "platform/os/heap.h"

#include <QtGlobal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Os {

void SteadyHeap()
{
#ifdef __GLIBC__
    static const bool steady = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    Q_UNUSED(steady);
#endif
}

} // namespace Os
