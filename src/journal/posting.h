#pragma once

#include "core/numbers.h"
#include "core/records/accountrecord.h"

#include <QList>
#include <QString>

#include <optional>

class Session;

// The registration write of a generic journal entry: the checks made before
// anything is written, then the journal lines, their postings to the running
// totals and the entry rows, all under the lock of the journal counter "mc".
namespace Journal {

// One row of the entry grid as the bookkeeper typed it.
struct EntryGridRow {
    QString accountText;       // the account's description; "" or " " for no account
    QString extraDescription;
    double debit = 0;
    double credit = 0;

    bool operator==(const EntryGridRow &) const = default;
};

// Elements 0..99 are the five pages of twenty rows; element 100 is never shown
// or saved.
inline constexpr int EntryGridSize = 101;
inline constexpr int EntryGridRowsUsed = 100;
inline constexpr int EntryGridPageRows = 20;
inline constexpr int EntryGridLastPage = 4;

using EntryGrid = QList<EntryGridRow>;

// A grid of EntryGridSize rows whose texts are `text` and amounts 0.
EntryGrid EmptyEntryGrid(const QString &text = QString());

// A row names an account unless its text is empty or a single blank (the
// account cells keep a typed blank as it is).
bool IsPresentRow(const EntryGridRow &row);

// A generic entry as the window holds it.
struct GenericEntry {
    QString registrationDate;  // "dd/mm/yyyy"
    QString documentNumber;    // up to six digits; "" when none
    QString documentDate;      // "dd/mm/yyyy"; "" or the empty mask when none
    QString description;
    EntryGrid rows = EmptyEntryGrid();
};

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

// The balance test: when the imbalance is not zero, beeps and shows it
// ("0.00") in a box titled "SBILANCIO", and answers false.
bool ImbalanceCheck(const EntryGrid &rows);

// The three row passes (an amount without an account, an account without an
// amount, an amount on both sides), each stopping at its first failing row,
// then the balance test. On false the user has been told.
bool CheckEntryRows(const EntryGrid &rows);

// Writes the registration as one Registration (core/registration.h): locks
// "mc", takes the registration number, looks up every account, writes one
// journal line per present row (each posted to the running totals of its
// account, group and account level), then one entry row per present row, and
// with `rememberDescription` the movement's description; then commits it all
// at once. Returns the registration number; nullopt when nothing was written
// (the user was told once).
std::optional<qint32> WriteGenericRegistration(Session &session, const GenericEntry &entry,
                                               const PostingPositions &positions,
                                               bool rememberDescription = false);

// "&Registra" of the generic entry window: the document date defaults to the
// registration date (in `entry` too), the dates are checked, then the rows,
// then the registration is written and its description remembered. Returns
// the registration number; nullopt when nothing was written.
std::optional<qint32> SaveGenericEntry(Session &session, GenericEntry &entry);

// "&Registra" of the revision window: as SaveGenericEntry, but a registration
// date before the document date is accepted and no description is remembered.
std::optional<qint32> SaveRevisedGenericEntry(Session &session, GenericEntry &entry);

} // namespace Journal
