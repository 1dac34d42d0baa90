#pragma once

#include "core/records/duerecords.h"
#include "core/records/journalrecords.h"

#include <QList>
#include <QString>

#include <optional>

class Session;

// Carrying the previous year's open items into the working year: the journal
// lines of every customer, supplier and agent item that does not balance, and
// the open "sd" and "sf" due dates. Everything is read before anything is
// written, and the writes, the counters they advance and the year's mark are
// one unit: a carry that cannot be completed leaves the working year as it was.
namespace DueDates {

// The year before the working year ("2026" gives "2025").
QString PreviousYear(const Session &session);

enum class CarryCheck {
    Ready,
    PreviousYearMissing,  // the previous year's control file does not open
    AlreadyCarried,       // the working year is marked as carried
    ControlNotRead,       // the working year's control record could not be read (reported)
};
// Whether the carry may run: the previous year exists and the working year is
// not marked yet.
CarryCheck CheckOpenItemsCarry(Session &session);

// What the previous year hands on.
struct OpenItems {
    QList<JournalLineRecord> lines;           // the counted lines of the open groups, in index order
    QList<CustomerDueRecord> customerDues;    // open "sd" due dates, in key order
    QList<SupplierDueRecord> supplierDues;    // open "sf" due dates, in key order
};

// Reads the open items of `otherYear`. nullopt when one of its files did not
// open or a read failed before the end (each failure reported).
std::optional<OpenItems> LoadOpenItems(Session &session, const QString &otherYear);

enum class CarryOutcome {
    Carried,
    Incomplete,      // something failed (reported): nothing was written
    AlreadyCarried,  // another workstation carried them meanwhile: nothing was written
};

// Writes the items under new numbers of "mc", "scaclird" and "scafornrd", each
// counter held under its lock, and marks the working year as carried; all or
// nothing.
CarryOutcome WriteOpenItems(Session &session, const OpenItems &items);

// Loads and writes in one go, for the previous year.
CarryOutcome CarryOpenItems(Session &session);

} // namespace DueDates
