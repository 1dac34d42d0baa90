#pragma once

#include "accounts/chart.h"
#include "core/records/journalrecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Session;

// The on-screen ledger card: an account's totals, its journal lines from a
// date on, and the lines of the registration one of them belongs to.
namespace Ledger {

// The most rows one listing adds after the line that falls on the from date.
inline constexpr int LedgerListingLimit = 5000;

// The account a card shows, looked up by its whole description, letter case
// aside; nullopt when there is none or it is a group or an account level.
std::optional<ChartEntry> FindCardAccount(Session &session, const QString &description);

// The four totals labels of an account: opening balance, progressive debit,
// progressive credit and balance ("###,###,##0.00"), each from the exact value
// the chart stores, asterisks for one beyond the currency type.
QStringList CardTotalsTexts(const AccountRecord &account);
// Tells the user, once, when a label shows asterisks.
void TellCardTotalsOverflow(const AccountRecord &account);

// One ledger row: its seven cells and, hidden, the key of its journal line.
struct LedgerRow {
    QStringList cells;
    QString lineKey;
};

// The seven cells of a journal line's row: date, document number, document
// date, protocol (empty when 0), description, debit and credit (empty when 0).
QStringList LedgerRowCells(const JournalLineRecord &line);

struct LedgerListing {
    QList<LedgerRow> rows;
    bool truncated = false;  // the account has more lines than were listed
};

// The lines of account `code` from `fromYmd` on, in date order: the line on
// the from date itself and at most LedgerListingLimit more.
LedgerListing ListLedgerRows(Session &session, const QString &code, const QString &fromYmd);

// The fixed-width text of one line of a registration: the account's
// description in 30, debit and credit in 14 each (blank when 0), 10 blanks
// and the account's code.
QString RegistrationLineText(const QString &accountDescription, const JournalLineRecord &line);

// Every line of the registration that the journal line `lineKey` belongs
// to, as registration line texts; empty when that line is gone.
QStringList RegistrationLines(Session &session, const QString &lineKey);

// The account code a registration line text ends with.
QString AccountCodeOfRegistrationLine(const QString &text);

} // namespace Ledger
