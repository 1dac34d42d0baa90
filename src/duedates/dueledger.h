#pragma once

#include "core/amounttext.h"
#include "core/refusal.h"
#include "platform/isam/isam.h"

#include <QString>
#include <QStringList>

#include <optional>

class Session;

// The due-date ledger: the three files of customer and supplier due dates read
// as lists, changed and deleted one record at a time, and due dates entered by
// hand. Windows gather their fields, call these and show the outcome.
namespace DueDates {

// Which of the three due-date files a list or an entry works on.
enum class DueDateListKind {
    CustomerRemittance,   // "sd", customers by direct remittance; open while not collected
    CustomerBankReceipt,  // "st", customers by bank receipt; every due date is open
    Supplier,             // "sf", suppliers and agents; open while not paid
};

// The two list windows lay their rows out apart: the change window has a wider
// number column and the record's key at the end of every row.
enum class RowLayout { List, Change };

// One due record of any of the three files, as the lists show and change it.
struct DueItem {
    QString key;             // primary key, eight digits
    QString documentRef;
    QString documentDate;    // "yyyymmdd"
    QString partyCode;
    double amount = 0;
    QString dueDate;         // "yyyymmdd"
    QString collectionType;  // "sf" only: "rd" or "rb"
    bool open = true;
};

// At most this many rows follow the first one of a list.
int RowLimit(RowLayout layout);
// The column heading over the list.
QString ListHeading(DueDateListKind kind, RowLayout layout);

// The fixed-width row of one due date, every "&" doubled for the list.
QString DueDateRow(DueDateListKind kind, RowLayout layout, const DueItem &item,
                   const QString &partyName);

// The rows of the open due dates on or after startYmd, in due-date order: the
// one on the start date itself (if any) and at most RowLimit() more. A file
// that does not open is reported by its open procedure and gives no rows.
QStringList FillDueDateList(Session &session, DueDateListKind kind, RowLayout layout,
                            const QString &startYmd);

// What a change-window row holds: the key (its last eight characters), the
// amount as listed and the due date "dd/mm/yyyy".
struct ChangeRowValues {
    QString key;
    QString amountText;
    QString dueDateText;
};
ChangeRowValues ReadChangeRow(const QString &row);

// The amount of a due date: eight integer digits, two decimals, either sign.
inline constexpr AmountFormat DueAmountFormat{.integerDigits = 8};

// The fields a refusal of "&Varia" sends the focus to.
enum class ChangeField { None, Amount, DueDate };
// The checks "&Varia" makes before it writes: the amount is not 0, the due
// date is there and is a calendar date.
CheckResult CheckDueDateChange(const QString &amountText, const QString &dueDateText);

enum class ChangeOutcome {
    Changed,
    NotFound,    // the record could not be read (deleted meanwhile): nothing written
    NotWritten,  // the rewrite failed: the record is as it was
};
// Rewrites the amount and the due date of the record under `key`, keeping what
// else it holds; reads and rewrites are reported at the file's positions.
ChangeOutcome ChangeDueDate(Session &session, DueDateListKind kind, const QString &key,
                            double amount, const QString &dueDateText);

// Deletes the record under `key`; false when the record manager refused.
bool DeleteDueDate(Session &session, DueDateListKind kind, const QString &key);

// --- Manual entry ---

// What the entry window holds when "&Registra" is pressed.
struct ManualDueDate {
    bool customers = true;       // "Clienti"; otherwise "Fornitori"
    bool bankReceipts = false;   // "Ricevute bancarie"; otherwise "Rimesse dirette"
    QString partyName;
    QString registerDigit = QStringLiteral("1");
    QString invoiceNumber;       // as typed, digits only
    QString invoiceDate;         // "dd/mm/yyyy" as shown
    QString amountText;          // as typed, Italian form
    QString dueDate;             // "dd/mm/yyyy" as shown
};

// The file a manual due date goes to.
DueDateListKind ManualDueDateKind(const ManualDueDate &entry);

// The fields a refusal of "&Registra" sends the focus to.
enum class EntryField { None, PartyName, InvoiceNumber, InvoiceDate, Amount, DueDate };

// The checks of "&Registra" in their order (a refusal with no text is a beep
// only). On success the party's chart code is returned in *partyCode.
CheckResult CheckManualDueDate(Session &session, const ManualDueDate &entry, QString *partyCode);

// Writes the checked entry into its file under the next number of the file's
// counter, taken and used under the counter's lock; a number whose key is
// already taken is passed over. Returns the number, or nullopt when nothing
// was written (the failure has been reported).
std::optional<qint32> RegisterManualDueDate(Session &session, const ManualDueDate &entry,
                                            const QString &partyCode);

} // namespace DueDates
