/*
 * Implements the supplier credit note's checks, its entry and revision saves, and its opening for
 * revision, on top of the shared purchase save and revision plans. creditNotePlan starts from
 * PurchaseSavePlan for the credit note kind, then adds the credit note checks, the protocol
 * counter write and due dates that also need payment terms. The entry and revision saves differ in
 * the positions they report, whether due dates are written, the date order check and remembering
 * the description. ShowCreditNoteReference reshapes a form header for both credit note windows.
 */
#include "purchases/creditnote.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "core/records/journalrecords.h"

namespace Purchases {

using namespace Documents;

namespace {

const QString ErrorTitle = QStringLiteral("Errore");
// Passed as counterWrite by both the entry and the revision save.
constexpr qint16 ProtocolCounterWritePosition = 342;

// Builds a refusal titled "Errore" that points at the one field to fix.
Refusal missing(const QString &text, DocumentField field)
{
    return {text, ErrorTitle, {field}};
}

// Positions reported at each step of the entry registration; RevisionSites does the same for the
// revision and also goes into its revision plan.
constexpr Registration::Sites EntrySites{.numberRead = 321, .lineCounterRead = 325,
                                         .lineCounterWrite = 326, .lineInsert = 328,
                                         .rowCounterRead = 338, .rowCounterWrite = 339,
                                         .rowInsert = 340, .vatInsert = 337};
constexpr Registration::Sites RevisionSites{.numberRead = 464, .lineCounterRead = 468,
                                            .lineCounterWrite = 469, .lineInsert = 471,
                                            .rowCounterRead = 481, .rowCounterWrite = 482,
                                            .rowInsert = 483, .vatInsert = 480};

SavePlan creditNotePlan(const Registration::Sites &sites, bool dueDates, bool revision)
{
    SavePlan plan = PurchaseSavePlan(DocumentKinds::SupplierCreditNote, sites);
    // The lambda captures revision, so one checker serves both windows and skips date order only
    // in the revision.
    plan.checks = [revision](Session &, const VatDocument &doc) {
        return CheckSupplierCreditNote(doc, revision);
    };
    // A protocol above the counter (typed, or the next free one taken) raises
    // it in both windows, so the next proposal never offers a used number.
    plan.counterWrite = ProtocolCounterWritePosition;
    plan.dueDates = dueDates;
    // Due dates also require payment terms here; the invoice plan does not set this and relies
    // instead on whether a condition was selected.
    plan.dueDatesNeedPaymentTerms = true;
    return plan;
}

} // namespace

void ShowCreditNoteReference(FormOptions &options)
{
    options.registerName = QStringLiteral("Text10");
    options.referenceShown = true;
    options.referenceNumberName = QStringLiteral("Text8");
    options.referenceDateName = QStringLiteral("text9");
    options.referenceNumberLength = DocumentNumberLength;
}

CheckResult CheckSupplierCreditNote(const VatDocument &doc, bool revision)
{
    const DocumentHeader &h = doc.header;
    // Only the entry window checks date order; every later check runs in both.
    if (!revision) {
        if (CheckResult r = CheckDateOrder(h))
            return r;
    }
    if (CheckResult r = CheckPartyPresent(h, QStringLiteral("NON E' STATO INSERITO IL FORNITORE")))
        return r;
    // Any number whose value reads as zero, such as "000", is refused like a missing one.
    if (Val(h.documentNumber) == 0)
        return missing(QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"),
                       DocumentField::DocumentNumber);
    // An emptied protocol would post "00000" into the register.
    if (Val(h.protocolNumber) == 0)
        return missing(QStringLiteral("NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO"),
                       DocumentField::Protocol);
    if (CheckResult r = CheckTotalPresent(h))
        return r;
    if (Val(h.referenceNumber) == 0)
        return missing(QStringLiteral("NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA "
                                      "(NUMERO FATTURA)"),
                       DocumentField::ReferenceNumber);
    // The reference date goes into the open-item key: only a real date will do.
    if (Val(h.referenceDate) == 0 || !DateFromText(h.referenceDate).isValid())
        return missing(QStringLiteral("NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA "
                                      "(DATA FATTURA)"),
                       DocumentField::ReferenceDate);
    if (CheckResult r = CheckBalance(h, doc.rows))
        return r;
    // Every non-zero amount, negative ones too: a negative taxable without
    // its counter-account would leave the registration unbalanced.
    return CheckRows(doc.rows);
}

SaveOutcome SaveSupplierCreditNote(Session &session, VatDocument &doc)
{
    // Entry save: due dates requested (still subject to payment terms), and not a revision.
    SavePlan plan = creditNotePlan(EntrySites, true, false);
    // Only the entry save remembers the description.
    plan.rememberDescription = true;
    return SaveDocument(session, plan, doc);
}

SaveOutcome SaveRevisedSupplierCreditNote(Session &session, VatDocument &doc, bool writeDueDates)
{
    // The register field is hidden: a register that is no digit ends silently.
    if (Val(doc.header.registerNumber) == 0)
        return SaveOutcome::refusedWith(Refusal::alreadyTold());
    return SaveDocument(session, creditNotePlan(RevisionSites, writeDueDates, true), doc);
}

std::optional<LoadedInvoice> OpenSupplierCreditNoteRevision(Session &session,
                                                            const QString &registrationNumber)
{
    // The five removal positions and the message for a note that cannot be revised are the credit
    // note's own; the rest of the plan is shared with the invoice.
    return OpenRevision(session,
                        PurchaseRevisionPlan(DocumentKinds::SupplierCreditNote, RevisionSites,
                                             {485, 487, 489, 490, 491},
                                             QStringLiteral("La nota di credito non può essere "
                                                            "revisionata: non è stato "
                                                            "cancellato nulla.")),
                        registrationNumber);
}

} // namespace Purchases
