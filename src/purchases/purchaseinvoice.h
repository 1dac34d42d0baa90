#pragma once

#include "documents/documentchecks.h"
#include "documents/documentposting.h"
#include "documents/documentrevision.h"
#include "documents/documentsave.h"
#include "documents/registernumbering.h"
#include "documents/vatdocument.h"

#include <QString>

#include <optional>

class Session;

// Purchase invoices ("fa"): the protocol of the purchase VAT register, the
// checks of "&Registra", the posting of a new invoice and of a revised one,
// and the revision's loading and removal of a registered invoice.
namespace Purchases {

// --- Protocols ---

// "prot1".."prot9" for the register digit; "prot1" for anything else.
QString ProtocolCounterKey(const QString &registerNumber);

// The number the protocol field proposes when it gets the focus: the
// register's protocol counter + 1, read without a lock (a failed read is
// reported at `position` and proposes 1). Reserves nothing.
using ProtocolProposal = Documents::CounterProposal;
ProtocolProposal ProposeProtocol(Session &session, const QString &registerNumber,
                                 qint16 position = 274);

// True when the purchase VAT register holds a record of that register and
// protocol (index 11; the protocol padded with "0" to 5).
bool ProtocolTaken(Session &session, const QString &registerNumber, const QString &protocol);

// Leaving the protocol field: "Protocollo già registrato" when taken.
CheckResult CheckProtocolFree(Session &session, const QString &registerNumber,
                              const QString &protocol);

// The first protocol above `typed` that the register does not hold; nullopt
// when none fits the 5 digits of the protocol fields.
std::optional<qint32> NextFreeProtocol(Session &session, const QString &registerNumber,
                                       qint32 typed);

// The purchase protocols as numbers of their register.
const Documents::RegisterNumbering &ProtocolNumbering();

// --- Checks of "&Registra" ---

// True when a purchase invoice of that supplier, document date ("yyyymmdd")
// and number is already in the journal: every line of that open item is
// looked at, so an earlier credit note or payment on it hides nothing.
bool InvoiceAlreadyRegistered(Session &session, const QString &supplierCode,
                              const QString &documentDate, const QString &documentNumber);

// The header checks of the entry window's save, on a document whose document
// date has been defaulted: date order, supplier present and of kind "f" or
// "ag" (a beep only), protocol present, total present, balance. The rows
// (Documents::CheckRows) are checked after the duplicate-invoice question.
CheckResult CheckPurchaseInvoice(Session &session, const Documents::VatDocument &doc);

// The revision's checks: supplier present and valid, protocol, total,
// balance, rows (no date order and no duplicate question).
CheckResult CheckRevisedPurchaseInvoice(Session &session, const Documents::VatDocument &doc);

// --- Saving ---

// "&Registra" of MCFA on the document as the window holds it: the document
// date defaults to the registration date (in `doc` too, for the window to
// show); the checks, the duplicate-invoice question (default No, asked
// through the plan's Documents::AskThroughDialogs), then the registration
// under the protocol lock, offering the next free protocol when the typed one
// was taken meanwhile (`doc` then holds it). Due dates only with
// `paymentTermsSelected`; the entry defaults "nx" and the description are
// remembered after the registration. The refusal comes back for the window
// to show.
SaveOutcome SavePurchaseInvoice(Session &session, Documents::VatDocument &doc,
                                bool paymentTermsSelected);

// "&Registra" of MCFA2: the revision's checks and the registration, due dates
// when `writeDueDates` (the check box). No memories.
SaveOutcome SaveRevisedPurchaseInvoice(Session &session, Documents::VatDocument &doc,
                                       bool writeDueDates);

// The plans of the purchase documents' saves and revisions, for the credit
// notes beside the invoices: what they share.
Documents::SavePlan PurchaseSavePlan(const Documents::VatDocumentKind &kind,
                                     const Registration::Sites &sites);
Documents::RevisionPlan PurchaseRevisionPlan(const Documents::VatDocumentKind &kind,
                                             const Registration::Sites &sites,
                                             const Documents::RemovalSites &at,
                                             const QString &notRevisable);

// --- Revision ---

// A registered purchase invoice as its revision window shows it: partyCode
// is the supplier's.
using LoadedInvoice = Documents::LoadedDocument;

// Opens a registration for revision: reads it whole (header from its first
// line, supplier name, rows from its entry rows) under the journal counter's
// lock, then takes its lines out of the running totals and deletes them, its
// purchase VAT records (register and protocol) and its supplier's due dates of
// that document (number and date) unless one of those is already paid. When
// the registration is gone, or cannot be read whole, the user is told,
// nothing is deleted and nullopt comes back.
std::optional<LoadedInvoice> OpenPurchaseInvoiceRevision(Session &session,
                                                         const QString &registrationNumber);

} // namespace Purchases
