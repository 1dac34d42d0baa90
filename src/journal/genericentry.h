#pragma once

#include <QList>
#include <QString>

// A generic journal entry as its windows hold it: the header and the grid of
// rows the bookkeeper typed (journal/posting.h writes it).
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

} // namespace Journal
