#pragma once

#include "accounts/chart.h"
#include "core/amounttext.h"
#include "core/records/accountrecord.h"
#include "core/refusal.h"
#include "parties/partykind.h"

#include <QString>

#include <optional>

class Session;

// Registering and changing customers and suppliers: the logic behind the
// registration and change windows, on plain values.
namespace Parties {

// The characters each field of a party takes.
namespace FieldLength {
inline constexpr int Name = 30;
inline constexpr int NameLine2 = 30;
inline constexpr int Address = 30;
inline constexpr int City = 25;
inline constexpr int Province = 2;
inline constexpr int PostalCode = 5;
inline constexpr int VatNumber = 11;
inline constexpr int TaxCode = 16;
inline constexpr int Phone = 24;
inline constexpr int BirthPlace = 25;
// Integer digits of the opening balance.
inline constexpr int OpeningBalanceDigits = 8;
} // namespace FieldLength

// The opening balance: two decimals, either sign.
inline constexpr AmountFormat OpeningBalanceFormat{
    .integerDigits = FieldLength::OpeningBalanceDigits};

// What the registration and change windows hold, as typed.
struct PartyData {
    QString description;     // "Ragione sociale", stored as typed
    QString nameLine2;
    QString address;
    QString city;
    QString province;
    QString postalCode;
    QString vatNumber;
    QString taxCode;
    QString phone;
    QString fax;
    QString mobilePhone;
    QString email;
    QString paymentTerms;    // the chosen terms' description, "" for none
    QString openingBalance;  // as typed; empty is 0
    QString notes;           // rich text (RTF)
    QString birthDate;       // supplier: "dd/mm/yyyy", the empty template or ""
    QString birthPlace;
    QString birthProvince;
};

// The field a refusal sends the user back to.
enum class PartyField { None, Name, OpeningBalance, BirthDate, PartyName };

// How a save went: saved, or refused (already told after a file error).
struct PartyOutcome {
    bool saved = false;
    QString code;
    Refusal refusal;  // when not saved
};

// Any chart entry (group, account, sub-account, party) of that description.
bool IsNameRegistered(Session &session, const QString &name);

// The record a registration inserts under `code`, or a rewrite writes before
// the stored identity and totals are put back.
AccountRecord BuildPartyRecord(PartyKind kind, const PartyData &data, const QString &code);

// The checks of a new party, in their order.
CheckResult CheckNewParty(Session &session, PartyKind kind, const PartyData &data);

// Checks the party again, takes its code from counter "conto" and inserts it.
// The number and the insert are one unit: a failed insert (reported at its
// position) leaves the counter as it was. A code already in the chart is
// passed over for the next.
PartyOutcome RegisterParty(Session &session, PartyKind kind, const PartyData &data);

// --- Change ---

// The party of `kind` named exactly `name` (blanks after it aside).
std::optional<ChartEntry> FindParty(Session &session, PartyKind kind, const QString &name);
// The window's fields for a stored party.
PartyData PartyDataFromRecord(const AccountRecord &record);

struct PartyChange {
    QString code;        // the loaded party; "" when none is loaded
    QString loadedName;  // its name when it was loaded
    PartyData data;
};

// The name differs from the loaded one by more than its letter case.
bool ChangesName(const PartyChange &change);
// The checks before the question about a new name, in their order.
CheckResult CheckPartyChange(Session &session, PartyKind kind, const PartyChange &change);
// Rewrites the loaded party under its record lock, from the stored record read
// again under that lock, so totals posted meanwhile are kept. Refused when the
// party is no longer there; a failed rewrite is reported and not saved.
PartyOutcome SavePartyChange(Session &session, PartyKind kind, const PartyChange &change);

} // namespace Parties
