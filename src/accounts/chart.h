#pragma once

#include "core/amounttext.h"
#include "core/records/accountrecord.h"
#include "core/refusal.h"
#include "platform/isam/isam.h"

#include <QString>
#include <QStringList>

#include <optional>

class Session;

// The chart of accounts as its windows keep it: finding entries by their
// description, registering, changing and deleting them.

// The chart file's keys the windows read through.
namespace ChartKey {
inline constexpr int Description = 1;
inline constexpr int Kind = 7;
inline constexpr int Hierarchy = 18;
inline constexpr int KindSearch = 58;
inline constexpr int PartySearch = 59;
} // namespace ChartKey

// One entry of the chart with its code.
struct ChartEntry {
    QString code;
    AccountRecord record;
};

// Reads one index of session.accountFile the way the chart's searches need it:
// a lookup either hits a key exactly or leaves the reading where the key would
// stand, so that next() returns the first entry after it. The record manager
// matches a shorter key as a prefix; the cursor hands such a hit out as the
// first next() instead.
class ChartIndexCursor {
public:
    ChartIndexCursor(Session &session, int keyNumber);

    // Looks `key` up; the entry whose key is `key` as the index compares it
    // (trailing blanks aside, and letter case on a description index), or
    // nullopt.
    std::optional<ChartEntry> seek(const QString &key);
    // The next entry in the index, or nullopt.
    std::optional<ChartEntry> next();
    // The status of the last seek() or next(): NotFound for a seek that only
    // found where the key would stand.
    Isam::Status status() const { return m_status; }

private:
    Session &m_session;
    int m_keyNumber;
    std::optional<ChartEntry> m_pending;
    Isam::Status m_status = Isam::StatusOk;
};

// The entry whose description is `description`, trailing blanks and letter case
// aside; an entry written exactly so is preferred to one in another case.
std::optional<ChartEntry> FindAccountByDescription(Session &session, const QString &description);
// The same lookup answering its status, for a caller that tells a failed read
// from an entry that is not there; `entry` is left as it was unless found.
Isam::Status ReadAccountByDescription(Session &session, const QString &description,
                                      ChartEntry &entry);
// The entry under `code`; a failed read is reported at `position` (operation 5,
// file 1) when position is not 0.
std::optional<ChartEntry> ReadAccount(Session &session, const QString &code, qint16 position = 0);
// Every entry of `kind` in description order.
QStringList DescriptionsOfKind(Session &session, const QString &kind);

// Descriptions are at most this long in the chart windows.
inline constexpr int ChartDescriptionLength = 30;
// The highest code the five-digit key can hold.
inline constexpr int HighestChartCode = 99999;

// Amount fields of the chart: two decimals, at most nine integer digits.
inline constexpr AmountFormat ChartAmountFormat{.integerDigits = 9};
// The amount of such a field: an empty text is 0; nullopt for a text that is
// no such amount.
std::optional<double> ChartAmountValue(const QString &text);

// --- Registration of a new entry (groups, accounts, sub-accounts) ---

enum class ChartLevel { Group, Account, Subaccount };

struct NewChartEntry {
    ChartLevel level = ChartLevel::Subaccount;
    QString description;        // as typed
    QString openingBalance;     // as typed; empty is 0
    bool economic = false;      // a group's nature: "Economico" rather than "Patrimoniale"
    QString parentDescription;  // the group (account) or account (sub-account) chosen; "" none
};

// The checks made before a number is taken, in their order; the first refusal
// or "" when the entry may be registered.
QString CheckNewChartEntry(Session &session, const NewChartEntry &entry);

// The record of a new entry under `code` below `parent` (the group of an
// account, the account of a sub-account; ignored for a group).
AccountRecord BuildChartEntryRecord(const NewChartEntry &entry, const QString &code,
                                    const ChartEntry &parent);

struct ChartRegistration {
    bool registered = false;
    QString code;     // the number taken, also when the entry was refused after it
    // Why not registered: titled "Errore"; already told when a file failure
    // was reported on the way.
    Refusal refusal;
};

// Checks the entry, takes its number from counter "conto" under its lock and
// inserts it. File failures are reported on the way; a refusal comes back for
// the window to show.
ChartRegistration RegisterChartEntry(Session &session, const NewChartEntry &entry);

// --- View ---

struct AccountView {
    ChartEntry entry;
    QString groupLine;         // nature word of a group, else its group's description
    QString accountLine;       // the account's description below the account level
    bool showsAccountLine = false;
};

std::optional<AccountView> LookUpAccountView(Session &session, const QString &description);

// --- Change ---

// The warning shown when a predefined entry is loaded for a change; "" for an
// entry that is not predefined.
QString PredefinedChangeWarning(const QString &code);

struct AccountChange {
    QString code;               // the loaded entry
    QString loadedDescription;  // as read when it was loaded
    QString accountFieldText;   // the text that loaded it
    QString description;        // the description field as typed
    QString openingBalance;     // the opening-balance field as typed
};

// The description differs from the loaded one by more than capitals and blanks
// around it, so the user is asked to confirm it.
bool ChangesDescription(const AccountChange &change);
// The refusal of a change or "": empty description, another entry's description.
QString CheckAccountChange(Session &session, const AccountChange &change);
// Rewrites the loaded entry under its record lock, flushes and logs the change.
// The refusal when the entry is gone or its balance would lie beyond what its
// record holds to the cent; "" when saved.
QString SaveAccountChange(Session &session, const AccountChange &change);
QString AccountChangeLogMessage(const AccountChange &change);

// --- Deletion ---

enum class DeletionCheck { Allowed, NotFound, Predefined, HasTotals, HasAssociatedEntries };

// The refusal's text for a check, "" for Allowed and NotFound.
QString DeletionRefusalMessage(DeletionCheck check);

// Predefined entries and entries with running totals; the field check.
DeletionCheck CheckEntryDeletable(const ChartEntry &entry);
bool HasRunningTotals(const AccountRecord &record);
// The entries whose group (for a group) or account level (for an account) is
// the entry's own code, itself included; 0 for every other kind.
int CountAssociatedEntries(Session &session, const ChartEntry &entry);
// Every check of the deletion, on the entry as stored now.
DeletionCheck CheckAccountDeletion(Session &session, const QString &description,
                                   ChartEntry *found = nullptr);
// Deletes the entry under its record lock after checking it again as stored;
// the outcome of that check (Allowed when it was deleted).
DeletionCheck DeleteAccount(Session &session, const QString &code);
