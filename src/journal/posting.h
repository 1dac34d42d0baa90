#pragma once

#include "core/numbers.h"
#include "core/refusal.h"
#include "core/records/accountrecord.h"
#include "journal/genericentry.h"

#include <QString>

class Session;

// The registration write of a generic journal entry: the checks made before
// anything is written, then the journal lines, their postings to the running
// totals and the entry rows, all under the lock of the journal counter "mc".
namespace Journal {

// Where one registration write reports its record-manager calls.
struct PostingPositions {
    qint16 registrationNumberRead;
    qint16 lineCounterRead;
    qint16 lineCounterWrite;
    qint16 accountLookup;
    qint16 lineInsert;
    qint16 rowCounterRead;
    qint16 rowCounterWrite;
    qint16 rowInsert;
    qint16 unlock;
};

namespace PostingSites {
inline constexpr PostingPositions GenericEntry{223, 224, 225, 226, 227, 228, 229, 230, 231};
inline constexpr PostingPositions GenericEntryRevision{449, 450, 451, 452, 453, 454, 455, 456, 457};
} // namespace PostingSites

// Chart entries a journal line may be posted to: sub-accounts, customers,
// suppliers and agents; never a group or an account level.
bool IsPostableKind(const QString &kind);

// |sum of debits - sum of credits| of rows 0..99, each amount taken to the
// currency type before it is added, then rounded half up to the cent.
Currency EntryImbalance(const EntryGrid &rows);

// The balance test: when the imbalance is not zero, the refusal showing it
// ("0.00") titled "SBILANCIO".
CheckResult ImbalanceCheck(const EntryGrid &rows);

// The three row passes (an amount without an account, an account without an
// amount, an amount on both sides), each stopping at its first failing row,
// then the balance test.
CheckResult CheckEntryRows(const EntryGrid &rows);

// Writes the registration as one Registration (core/registration.h): locks
// "mc", takes the registration number, looks up every account, writes one
// journal line per present row (each posted to the running totals of its
// account, group and account level), then one entry row per present row, and
// with `rememberDescription` the movement's description; then commits it all
// at once. Answers the registration number, or the refusal when nothing was
// written (already told when a file error was reported).
SaveOutcome WriteGenericRegistration(Session &session, const GenericEntry &entry,
                                     const PostingPositions &positions,
                                     bool rememberDescription = false);

// "&Registra" of the generic entry window: the document date defaults to the
// registration date (in `entry` too), the dates are checked, then the rows,
// then the registration is written and its description remembered. A refusal
// comes back for the window to show.
SaveOutcome SaveGenericEntry(Session &session, GenericEntry &entry);

// "&Registra" of the revision window: as SaveGenericEntry, but a registration
// date before the document date is accepted and no description is remembered.
SaveOutcome SaveRevisedGenericEntry(Session &session, GenericEntry &entry);

} // namespace Journal
