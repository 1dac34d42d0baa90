#pragma once

#include <QString>

namespace Isam {

// Whether the records of baseName (its ".ISD") are kept in exactly the
// database a file of `layout` is created with: the records table with the same
// columns, of the same types and constraints, in the same order, its declared
// indexes, and nothing else: no other table, view, trigger or index but the
// search indexes a filtered run makes on demand. A declared index found
// missing is built first (the file is written then): it holds nothing but what
// the records say, so the file is made whole rather than turned away. Records
// paired with another file's description (which the file would open with, and
// then misread) do not pass.
bool conformsToLayout(const QString &baseName, const QString &layout);

} // namespace Isam
