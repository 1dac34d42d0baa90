#pragma once

#include "journal/posting.h"

#include <QString>

#include <variant>

class Session;

namespace Isam {
class File;
}

// Revision of a registration by deleting and re-entering it: the opening of a
// revision takes the registration's lines out of the running totals and
// deletes them; saving posts the edited registration under a new number.
namespace Journal {

// Where the deletion of one registration's lines reports its calls: the
// account read and the deletion of the first line, then of every later one.
struct ReversalPositions {
    qint16 firstAccountRead;
    qint16 firstLineDelete;
    qint16 laterAccountRead;
    qint16 laterLineDelete;
};

namespace ReversalSites {
inline constexpr ReversalPositions GenericEntryRevision{460, 461, 462, 463};
} // namespace ReversalSites

// The opening of the generic entry revision. First everything the registration
// needs to be posted again is loaded and resolved: its header from its first
// journal line, each row's account from the line's account code (shown under
// the account's current description), amounts from the lines, and the extra
// descriptions from its entry rows. Only then, as one transaction, its lines
// leave the running totals of their three levels and are deleted (the entry
// rows stay). When something cannot be loaded or resolved, or the deletion
// fails, nothing is deleted and the refusal comes back for the window to show
// (already told when a file error was reported): the window does not open. A
// registration without lines gives an empty header.
std::variant<GenericEntry, Refusal> OpenGenericEntryRevision(Session &session,
                                                             const QString &registrationNumber);

} // namespace Journal
