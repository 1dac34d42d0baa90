#pragma once

#include "documents/documentchecks.h"
#include "documents/documentposting.h"
#include "documents/documentrevision.h"
#include "documents/documentsave.h"
#include "documents/vatdocument.h"

#include <QString>

#include <optional>

class Session;

// Sales invoices ("fv") and customer credit notes ("cv"): the checks of
// "&Registra", the posting of a new document and of a revised one, and the
// revision's loading and removal of a registered one. The two kinds share one
// number space per register in the sales VAT register.
namespace Sales {

enum class SalesKind { Invoice, CreditNote };

namespace DocumentKinds {
// "fv": the customer in debit for the total, the counter-accounts and the VAT
// on "00012" in credit.
extern const Documents::VatDocumentKind SalesInvoice;
// "cv": the mirror of an invoice, on the credited invoice's open item, with
// its VAT records and due date negated.
extern const Documents::VatDocumentKind CustomerCreditNote;
} // namespace DocumentKinds

const Documents::VatDocumentKind &DocumentKindOf(SalesKind kind);

// True when the sales VAT register holds a document of that register and
// number, invoice or credit note (index 10: register digit and number in 5).
bool DocumentNumberTaken(Session &session, const QString &registerNumber,
                         const QString &documentNumber);

// Leaving the number field: "Fattura già registrata" when taken, or "Nota di
// credito già registrata" when a credit note holds the number.
CheckResult CheckDocumentNumberFree(Session &session, const QString &registerNumber,
                                    const QString &documentNumber);

// The checks of "&Registra" on a document whose document date has been
// defaulted, in their order; `revision` drops the date order test.
CheckResult CheckSalesDocument(Session &session, SalesKind kind,
                               const Documents::VatDocument &doc, bool revision);

// "&Registra" of mcfv and mccv: the document date defaults to the registration
// date (in `doc` too, for the window to show); the checks, then the
// registration under the journal counter's lock, refused when the register and
// number were taken meanwhile. Then the customer's due dates, and for invoices
// the entry defaults "nx"; the description is remembered. The refusal comes
// back for the window to show.
SaveOutcome SaveSalesDocument(Session &session, SalesKind kind, Documents::VatDocument &doc);

// "&Registra" of mcfv2 and mccv2: the revision's checks and the registration;
// due dates when `writeDueDates` (the check box). No memories.
SaveOutcome SaveRevisedSalesDocument(Session &session, SalesKind kind,
                                     Documents::VatDocument &doc, bool writeDueDates);

// A registered sales document as its revision window shows it: partyCode is
// the customer's.
using LoadedSalesDocument = Documents::LoadedDocument;

// Opens a registration for revision: reads it whole (header from its first
// line, customer name, rows from its entry rows, the credited invoice from the
// customer line's open item) under the journal counter's lock, checks that
// everything a save needs is still there, then takes its lines out of the
// running totals and deletes them, its sales VAT records (register and
// number) and the customer's due dates of that document (reference and date)
// unless one of those is already collected. When the registration is gone, of
// another kind, or cannot be read whole, the user is told, nothing is deleted
// and nullopt comes back.
std::optional<LoadedSalesDocument> OpenSalesDocumentRevision(Session &session, SalesKind kind,
                                                             const QString &registrationNumber);

} // namespace Sales
