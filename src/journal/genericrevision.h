#pragma once

#include "journal/posting.h"

#include <QString>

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

// Takes every line of the registration out of the running totals of its
// account, group and account level, and deletes it. `journal` is open.
// Returns the number of lines deleted.
int ReverseAndDeleteRegistration(Session &session, Isam::File &journal,
                                 const QString &registrationNumber,
                                 const ReversalPositions &positions);

// The opening of the generic entry revision: reads the registration's header
// from its first journal line and its grid from its entry rows (rows not
// loaded hold one blank in their texts), then reverses and deletes its lines.
// The entry rows stay as they are. A registration without lines gives an
// empty header.
GenericEntry OpenGenericEntryRevision(Session &session, const QString &registrationNumber);

} // namespace Journal
