#pragma once

#include "documents/documentform.h"
#include "purchases/purchaseinvoice.h"

#include <QString>

#include <optional>

class Session;

// Supplier credit notes ("ca"): a supplier's note against an earlier invoice
// of theirs. They are purchase documents with the sides swapped: the
// supplier is debited, the counter-accounts and VAT credited, the purchase
// VAT register and the due date receive negative amounts, and the supplier
// line reduces the open item of the invoice credited (the reference).
namespace Purchases {

// The credit note windows' header: the register is Text10 (hidden), the
// reference of the invoice credited Text8 (6 digits, as invoice numbers) and
// text9.
void ShowCreditNoteReference(Documents::FormOptions &options);

// Where the entry window's protocol proposal reports a failed counter read.
inline constexpr qint16 CreditNoteProtocolProposalPosition = 343;

// The checks of "&Registra", in order, on a document whose document date has
// been defaulted: (entry window only) date order; supplier present; document
// number, protocol, total, reference number and a valid reference date
// present; balance; rows (every non-zero amount needs its account and code).
CheckResult CheckSupplierCreditNote(const Documents::VatDocument &doc, bool revision);

// "&Registra" of mcca: checks, then the registration under the protocol lock
// (the next free protocol offered when the typed one was taken meanwhile),
// the one due date of minus the total when the supplier's card holds payment
// terms, the protocol counter raised to the protocol used (never lowered)
// and the description remembered.
SaveOutcome SaveSupplierCreditNote(Session &session, Documents::VatDocument &doc);

// "&Registra" of mcca2: the revision's checks and the registration; the due
// date only with `writeDueDates` (the check box). The protocol counter is
// raised as in the entry window.
SaveOutcome SaveRevisedSupplierCreditNote(Session &session, Documents::VatDocument &doc,
                                          bool writeDueDates);

// Opens a registered credit note for revision: reads it whole, then removes
// its lines (out of the running totals), its VAT records and the supplier's
// due dates of that note (number and date) unless one of those is already
// paid (LoadedInvoice::dueDatesKept). The entry rows stay. When it is
// gone or cannot be read whole, the user is told, nothing is deleted and
// nullopt comes back.
std::optional<LoadedInvoice> OpenSupplierCreditNoteRevision(Session &session,
                                                            const QString &registrationNumber);

} // namespace Purchases
