#pragma once

#include "core/refusal.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>

class Session;

// Collections of customer invoices ("if") and payments of supplier invoices
// ("pf"): the party's open due dates as the entry windows list them, the
// invoice rows they fill, the posting of a collection or payment with the
// closing of the due dates it settles, its revision, and the removal of the
// party's open credit-note due dates afterwards. The windows gather their
// fields into a Settlement, call these and show the outcome.
namespace Settlements {

// The two twin entries; everything below holds for both unless it says so.
enum class SettlementKind {
    Collection,  // customers, due dates "sd", discounts on "00020"
    Payment,     // suppliers and agents, due dates "sf", discounts on "00015"
};

inline constexpr int InvoiceRowCount = 10;

// Field limits of the entry and revision windows.
inline constexpr int DocumentNumberLength = 6;
inline constexpr int InvoiceNumberLength = 6;
inline constexpr int DescriptionLength = 25;
inline constexpr int PartyLength = 30;
inline constexpr int AccountLength = 30;

// The entry kind every journal line of a settlement carries ("if", "pf").
QLatin1StringView EntryKindOf(SettlementKind kind);
// The kind of the lines of `entryKind`; nullopt for any other entry kind.
std::optional<SettlementKind> SettlementKindOfEntry(const QString &entryKind);
// The description a new entry window starts with: "Incasso fattura",
// "Pagamento fattura".
QString DefaultDescription(SettlementKind kind);
// True when a chart entry of `accountKind` may be the party: "c" for
// collections, "f" or "ag" for payments.
bool IsPartyKind(SettlementKind kind, const QString &accountKind);

// --- What the windows hold ---

// One invoice row as shown: the texts of its cells. Amount cells hold the
// text the number field shows (Italian form, "" when empty); date cells
// "dd/mm/yyyy", where "", the bare mask and the date template all mean no date.
struct InvoiceRow {
    QString invoiceNumber{};  // "N. fattura", digits only
    QString invoiceDate{};    // "Data fattura"
    QString amountText{};     // "Importo"
    QString discountText{};   // "Abbuono", may be negative
    QString dueDate{};        // "Scadenza"; the revision windows have none

    double amount() const;
    double discount() const;
    bool operator==(const InvoiceRow &) const = default;
};

using InvoiceRows = std::array<InvoiceRow, InvoiceRowCount>;

struct SettlementHeader {
    QString registrationDate;  // "Data reg.:"
    QString documentNumber;    // "N. doc.:", digits only
    QString documentDate;      // "Data doc.:"
    QString description;       // "Descrizione:"
    QString party;             // "Cliente:" / "Fornitore:": the party's chart description
    double amount = 0;         // "Importo:"
    QString counterAccount;    // "Contropartita:": the cash or bank sub-account's description

    bool operator==(const SettlementHeader &) const = default;
};

struct Settlement {
    SettlementKind kind = SettlementKind::Collection;
    SettlementHeader header;
    InvoiceRows rows;

    bool operator==(const Settlement &) const = default;
};

// "Importo:" after a row amount is left, and on F6: the sum of the ten row
// amounts in row order; discounts are not added.
double RowsTotal(const InvoiceRows &rows);

// --- Refusals ---

// The fields a refusal (core/refusal.h) sends the focus to; the row cells
// carry their row.
enum class SettlementField {
    None,  // the focus stays where it is
    RegistrationDate,
    DocumentNumber,
    DocumentDate,
    Description,
    Party,
    Amount,
    CounterAccount,
    InvoiceNumber,
    InvoiceDate,
    InvoiceAmount,
    DueDate,
    Discount,
};

// --- The party's open due dates (the "&Scadenzario" list) ---

// One due date of "sd" (collections) or "sf" (payments).
struct OpenItem {
    QString key;          // primary key, eight digits
    QString documentRef;  // "sd": register digit and five digits; "sf": six characters
    QString documentDate; // "yyyymmdd"
    QString partyCode;
    double amount = 0;    // negative for credit notes
    QString dueDate;      // "yyyymmdd"
    bool operator==(const OpenItem &) const = default;
};

// The invoice number of a due date as the list and the rows show it: the last
// five (collections) or six (payments) characters of its reference read as a
// number, written without leading zeros ("100012" gives "12").
QString InvoiceNumberOf(SettlementKind kind, const QString &documentRef);

// The party's due dates that are still open, credit notes included, in
// due-date order. A file that does not open is reported and gives none; the
// scan ends at the party's last due date or at the first failed read.
QList<OpenItem> OpenItemsOfParty(Session &session, SettlementKind kind, const QString &partyCode);

// The list line of an open item, 64 characters: invoice number left-aligned in
// 6, two blanks, invoice date "dd/mm/yyyy", a blank, the amount
// "##,###,##0.00" right-aligned in 14, three blanks, the due date, ten blanks,
// and the record's key in the last eight characters (a longer amount pushes the
// line wider; the key stays last).
QString OpenItemLine(SettlementKind kind, const OpenItem &item);
// The lines of OpenItemsOfParty, for the window's list.
QStringList OpenItemLines(Session &session, SettlementKind kind, const QString &partyCode);
// The record key a list line carries (its last eight characters).
QString KeyOfLine(const QString &line);

// The double-click on a list line: the due date under the line's key is read
// again and, when its amount is above 0, copied into the first row whose
// amount is 0 (number, date, amount and due date; the discount stays). Answers
// the row filled, nullopt when none was (a credit note, a due date that is
// gone, ten rows holding amounts). The caller recomputes "Importo:".
std::optional<int> FillRowFromOpenItem(Session &session, SettlementKind kind,
                                       const QString &line, InvoiceRows &rows);

// --- Accepting the party and the counter-account ---

// The chart entry named `name` when it may be the party of `kind`.
struct NamedAccount {
    QString code;
    QString description;
    QString kind;
};
std::optional<NamedAccount> FindParty(Session &session, SettlementKind kind, const QString &name);
// The sub-account ("s") named `name`.
std::optional<NamedAccount> FindCounterAccount(Session &session, const QString &name);
// The counter-account remembered for the party by its last settlement: its
// current description; nullopt when none is remembered or it has gone.
std::optional<QString> RememberedCounterAccount(Session &session, SettlementKind kind,
                                                const QString &partyCode);

// --- Saving ---

enum class SaveUse {
    NewSettlement,  // "&Registra" of the entry windows
    Revision,       // "&Registra" of the revision windows
};

// "&Registra". The document date defaults to the registration date when none
// was typed (in `settlement` too, for the window to show); the dates must be
// real dates, the registration date not on or before the day the journal book
// is printed for good; then the checks in their order (a new settlement only:
// the registration date not before the document date; the party, the amount,
// the counter-account, no discount without an amount, the balance) and the
// party and counter-account looked up before any lock. Then one registration
// under the journal counter's lock writes the cash or bank line, one party line
// per row with an amount above 0, two lines per row with a discount, one entry
// row per row whose amount cell is not empty and, for a new settlement, closes
// the party's open due dates that a row names (invoice number, invoice date and
// due date) with the registration date and remembers the counter-account and
// the description: all of it or, after any failure, nothing. A row naming a
// due date that is no longer open (collected or paid by another workstation
// since the list was read) refuses the registration, naming it, with the focus
// on the row's due date: a due date is collected or paid once. A revision
// touches no due date and no memory. A refusal comes back for the window to
// show (already told when a file error was reported where it happened).
SaveOutcome SaveSettlement(Session &session, Settlement &settlement, SaveUse use);

// After a save of `use`: the code of the settlement's party when the window is
// to offer the removal of its open credit-note due dates (a new settlement
// whose party still has one); empty otherwise.
QString PartyToOfferCreditNotes(Session &session, const Settlement &settlement, SaveUse use);

// --- Revision ---

// Opens a registration for revision: under the journal counter's lock it reads
// the registration whole (the header from its first line, the party from its
// first party line, every entry row it stored), checks that it may be revised
// (not printed for good in the journal book) and could be posted again (its
// accounts still there), and only then takes its lines out of the running
// totals and deletes them, in one transaction; its entry rows and due dates
// stay. When the registration is gone or cannot be revised, nothing is deleted
// and the refusal comes back for the window to show (already told when a file
// error was reported).
std::variant<Settlement, Refusal> OpenSettlementRevision(Session &session, SettlementKind kind,
                                                         const QString &registrationNumber);

// "Lo scadenzario non viene aggiornato": shown at every opening of a revision.
QString RevisionNotice();

// --- Credit-note due dates ---

// The party's open due dates with an amount below 0, in due-date order; the
// scan ends at the party's last due date or at the first read that fails.
QList<OpenItem> OpenCreditNotes(Session &session, SettlementKind kind, const QString &partyCode);
// True when the party has an open credit-note due date.
bool HasOpenCreditNote(Session &session, SettlementKind kind, const QString &partyCode);
// The removal window's line, 51 characters: document number left-aligned in
// 6, two blanks, document date, a blank, the amount right-aligned in 14, ten
// blanks and the record's key in the last eight characters.
QString CreditNoteLine(SettlementKind kind, const OpenItem &item);
QStringList CreditNoteLines(Session &session, SettlementKind kind, const QString &partyCode);
// The removal window's column heading and explanation.
QString CreditNoteHeading();
QString CreditNoteExplanation(SettlementKind kind);

// "OK" of the removal window: deletes the due dates under `keys` (the keys of
// the selected lines) in one transaction. A key whose record has gone meanwhile,
// or is no longer an open credit note of the party, is passed over. False when
// the deletion failed (reported; nothing deleted).
bool RemoveCreditNotes(Session &session, SettlementKind kind, const QString &partyCode,
                       const QStringList &keys);

} // namespace Settlements
