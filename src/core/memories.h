#pragma once

#include "core/records/memoryrecords.h"
#include "platform/isam/isam.h"

#include <QLatin1StringView>
#include <QString>

#include <optional>

class Session;

// The files the program creates itself the first time they are needed: the
// descriptions memory "dx" (all companies), the entry-defaults memory "nx", the
// deferred-VAT file "is" and the assets file "ba" (one each per company). Each
// open creates its file when missing; each close reports at position 3008.

Isam::Status OpenDescriptionsFile(Session &session, Isam::File &file);
Isam::Status CloseDescriptionsFile(Session &session, Isam::File &file);
Isam::Status OpenEntryDefaultsFile(Session &session, Isam::File &file);
Isam::Status CloseEntryDefaultsFile(Session &session, Isam::File &file);
// Creating "is" also sets up its counter and chart entry (EnsureDeferredVatSetup).
Isam::Status OpenDeferredVatFile(Session &session, Isam::File &file);
Isam::Status CloseDeferredVatFile(Session &session, Isam::File &file);
// Creating "ba" also adds the counter "ba" with 0 when it is missing.
Isam::Status OpenAssetsFile(Session &session, Isam::File &file);
Isam::Status CloseAssetsFile(Session &session, Isam::File &file);

// What goes with a new deferred-VAT file, in the working year's files (which
// must be open): the counter "is" with 0, and the chart entry "00025"
// (DeferredVatAccount), each only when missing.
void EnsureDeferredVatSetup(Session &session);

// Stores a description as typed, once: typing it again replaces its own
// record. A text of blanks only is not stored. Long descriptions share a record
// when their first DescriptionKeyLength characters are equal.
void RememberDescription(Session &session, const QString &text);

// The description a field shows when `typed` has been typed at its end: the
// first remembered description, from where `typed` would stand, that begins
// with it regardless of letter case; `typed` itself when it is shorter than
// three characters, is itself remembered, or nothing begins with it.
QString DescriptionCompletion(Session &session, const QString &typed);

// The kinds of entry-defaults record, each followed in the key by a party's code.
namespace EntryDefaultsKind {
inline constexpr QLatin1StringView PurchaseInvoice("FA");  // supplier: fields 1, 2
inline constexpr QLatin1StringView SalesInvoice("FV");     // customer: fields 1, 2
inline constexpr QLatin1StringView Collection("IF");       // customer: field 1
inline constexpr QLatin1StringView Payment("PF");          // supplier: field 1
inline constexpr QLatin1StringView DailyReceipts("CO");    // single record: fields 1 to 3
} // namespace EntryDefaultsKind

// The party code of the single daily-receipts record.
inline constexpr QLatin1StringView DailyReceiptsDefaultsParty("00000");

QString EntryDefaultsKey(QLatin1StringView kind, const QString &partyCode);

// The defaults last stored for the party, nullopt when none are.
std::optional<EntryDefaultsRecord> ReadEntryDefaults(Session &session, QLatin1StringView kind,
                                                     const QString &partyCode);
// Stores the defaults of a saved document, replacing the party's previous ones.
// The write's status is left in session.lastIsamStatus, not reported.
void StoreEntryDefaults(Session &session, QLatin1StringView kind, const QString &partyCode,
                        const EntryDefaultsRecord &defaults);
