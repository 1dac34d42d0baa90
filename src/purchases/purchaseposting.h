#pragma once

#include "core/printedjournal.h"
#include "core/registration.h"
#include "purchases/purchaseinvoice.h"

#include <QString>

#include <optional>

// What the saves and revisions of the purchase documents (invoices "fa",
// supplier credit notes "ca") share: they differ in their kind, their checks
// and the places their calls report at, not in how they write.
namespace Purchases::Posting {

SaveOutcome RefusedAt(Documents::FieldRef focus);
// Shows the refusal and tells where the focus goes.
SaveOutcome Refused(const Documents::Refusal &refusal);

// An untyped document date becomes the registration date.
void DefaultDocumentDate(Documents::DocumentHeader &header);

// The dates become keys and register fields: a text that is no date would
// corrupt them, whatever the fields let through. The message is shown.
std::optional<SaveOutcome> CheckDatesValid(Session &session,
                                           const Documents::DocumentHeader &header);

// How one save writes its registration.
struct Plan {
    const Documents::VatDocumentKind *kind = nullptr;
    Registration::Sites sites;
    qint16 protocolCounterWrite = 0;  // 0: the protocol counter is left alone
    bool dueDates = false;
    // Only when the supplier's card holds payment terms (credit notes).
    bool dueDatesNeedPaymentTerms = false;
    bool entryDefaults = false;        // "nx" from row 1
    bool rememberDescription = false;
};

// Resolves every name, then writes the document as one registration under
// the protocol's lock, offering the next free protocol when the typed one was
// taken meanwhile (`doc` then holds it). A credit note's party line carries
// the open item of the invoice it refers to.
SaveOutcome Write(Session &session, Documents::VatDocument &doc, const Plan &plan);

// How a revision finds and removes a registration.
struct RevisionPlan {
    const Documents::VatDocumentKind *kind = nullptr;
    Registration::Sites sites;
    qint16 supplierRead = 0;
    qint16 firstLineRemove = 0;
    qint16 lineRemove = 0;
    qint16 firstVatRemove = 0;
    qint16 vatRemove = 0;
    qint16 dueRemove = 0;
    QString documentWord;  // "La fattura", "La nota di credito"
};

std::optional<LoadedInvoice> OpenRevision(Session &session, const QString &registrationNumber,
                                          const RevisionPlan &plan);

} // namespace Purchases::Posting
