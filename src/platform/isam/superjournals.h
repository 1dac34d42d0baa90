#pragma once

#include <QString>

namespace Isam {

// Removes from `folder` the super-journals (the "-mj" files that a commit of a
// Transaction over several files makes) that kills left behind: those no
// journal of the folder names. A journal naming one still needs it, for SQLite
// rolls that journal back only while its super-journal exists; and one whose
// commit may still be under way (a journal it lists is there, its database
// locked for writing) is left to that commit.
void RemoveStaleSuperJournals(const QString &folder);

} // namespace Isam
