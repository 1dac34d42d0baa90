#pragma once

#include <QString>

namespace Archives {

// Copies the three disk files of data file `fromBase` over those of `toBase`.
// The records file is copied through the database's own backup; each copy is
// written beside its target first, and the targets are replaced only once all
// three copies are complete, so a failed copy leaves `toBase` as it was.
bool CopyDataFile(const QString &fromBase, const QString &toBase);

} // namespace Archives
