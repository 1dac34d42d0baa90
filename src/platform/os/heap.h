#pragma once

// The allocator's behaviour for the whole run.
namespace Os {

// glibc's defaults map every block over 128 KiB afresh and hand the top of
// the heap back as soon as 128 KiB lie free; it raises both as blocks come
// and go, but only until the first mallopt() anywhere fixes them. A print
// (Qt's PDF writer grows each page in buffers of that size) and a register
// read (SQLite's sorter grows its list the same way) then fault their memory
// in anew every time. This sets both thresholds, once a run, to those glibc
// itself would reach at most. Safe to call repeatedly.
void SteadyHeap();

} // namespace Os
