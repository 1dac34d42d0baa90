#pragma once

#include "accounts/chart.h"
#include "core/numbers.h"
#include "parties/partykind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Session;

// The customer and supplier cards: a party's registry data and running totals
// with its open due dates and their totals.
namespace Parties {

// One list of due dates as the card shows it, and the sum of its amounts.
struct DueDateList {
    QString caption;   // "Rimesse dir.", "Ric. bancarie", "" for the supplier's one list
    QString heading;
    QStringList lines;
    CurrencyTotal total;
};

// Width of the document reference in the lines of each kind's lists.
int DueReferenceWidth(PartyKind kind);
// The column heading of each kind's lists.
QString DueDateHeading(PartyKind kind);

// One line: the reference as a plain number left-aligned, the document date,
// the amount right-aligned in 14 and the due date, one blank between them.
QString DueDateLine(PartyKind kind, const QString &documentRef, const QString &documentDate,
                    double amount, const QString &dueDate);

// A customer's open direct-remittance due dates of "sd", by due date.
DueDateList CustomerRemittanceDues(Session &session, const QString &customerCode);
// A customer's bank receipts of "st" due on `todayYmd` or later, in the order
// of the customer index.
DueDateList CustomerBankDues(Session &session, const QString &customerCode,
                             const QString &todayYmd);
// A supplier's open due dates of "sf", by due date.
DueDateList SupplierDues(Session &session, const QString &supplierCode);

struct PartyCard {
    ChartEntry party;
    QList<DueDateList> dueDates;  // customer: "sd" then "st"; supplier: "sf"
};

// The card of the party of `kind` named `name`; nullopt when no such party.
// `todayYmd` is the clock's date, which bank receipts are compared with.
std::optional<PartyCard> LookUpPartyCard(Session &session, PartyKind kind, const QString &name,
                                         const QString &todayYmd);

// The card's amounts: "###,###,##0.00", from their exact value; a sum the
// currency type cannot hold shows as asterisks.
QString CardAmount(const CurrencyTotal &value);
QString CardAmount(double value);

// Tells the user, once, when the card shows asterisks in place of a figure
// or a total.
void TellCardOverflow(const PartyCard &card);

} // namespace Parties
