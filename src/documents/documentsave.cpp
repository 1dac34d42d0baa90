/*
 * Takes a VAT document from the window to one committed registration. The road runs in fixed
 * steps: fill a blank document date, run checkDocument, resolve every name with ResolveDocument,
 * then startRegistration. After that, BuildDocumentRegistration produces the lines, VAT records
 * and entry rows, which go into the registration together with the counter, due dates and
 * memories, and are committed at once. Every refusal comes back in the SaveOutcome for the window
 * to show. startRegistration fills the unique_ptr<Registration> that the later steps write
 * through.
 */
#include "documents/documentsave.h"

#include "core/dates.h"
#include "core/memories.h"
#include "core/numbers.h"
#include "core/records/memoryrecords.h"
#include "core/session.h"
#include "platform/ui/busycursor.h"

#include <memory>

namespace Documents {
namespace {

// The dates become keys and register fields: a text that is no date would
// corrupt them, whatever the fields let through. The date checks tell the
// user themselves.
CheckResult checkDatesValid(Session &session, const SavePlan &plan, const DocumentHeader &header)
{
    // Each validator gets a local copy, so the header passed in as const stays as the user typed
    // it.
    QString registrationDate = header.registrationDate;
    if (!ValidateDateInWorkingYear(registrationDate, session))
        return Refusal::alreadyTold({DocumentField::RegistrationDate});
    QString documentDate = header.documentDate;
    // Daily receipts need a document date inside the working year; invoices and credit notes
    // accept any real date.
    const bool documentDateValid = plan.documentDateRule == DocumentDateRule::InWorkingYear
        ? ValidateDateInWorkingYear(documentDate, session)
        : ValidateDate(documentDate);
    if (!documentDateValid)
        return Refusal::alreadyTold({DocumentField::DocumentDate});
    // An untyped reference is refused by the checks with its own message.
    if (plan.referenceDateValidated && Val(header.referenceDate) != 0) {
        QString referenceDate = header.referenceDate;
        if (!ValidateDate(referenceDate))
            return Refusal::alreadyTold({DocumentField::ReferenceDate});
    }
    return std::nullopt;
}

// Everything before the registration starts, in the plan's order.
CheckResult checkDocument(Session &session, const SavePlan &plan, const VatDocument &doc)
{
    const DocumentHeader &header = doc.header;
    if (CheckResult invalid = checkDatesValid(session, plan, header))
        return invalid;
    // The journal check uses the plan's own change kind, while the register check below always
    // checks for a new registration.
    if (CheckResult printed =
            CheckJournalOpen(session, header.registrationDate, plan.journalChange))
        return printed;
    if (plan.registerBook) {
        if (CheckResult printed =
                CheckRegisterOpen(session, *plan.registerBook, header.registerNumber,
                                  header.registrationDate, JournalChange::Register))
            return printed;
    }
    if (plan.checks) {
        if (CheckResult refusal = plan.checks(session, doc))
            return refusal;
    }
    // The question is asked only when the plan has an alreadyRegistered test and that test says
    // yes. Answering No ends the save with an already-told refusal, so the window shows nothing
    // more.
    if (plan.alreadyRegistered && plan.alreadyRegistered(session, doc)
        && !plan.confirm({plan.alreadyRegisteredQuestion, false}))
        return Refusal::alreadyTold();
    if (plan.checksAfterQuestion)
        return plan.checksAfterQuestion(session, doc);
    return std::nullopt;
}

// Starts the registration with the document's number still free in its
// register, by the plan's rule.
CheckResult startRegistration(Session &session, const SavePlan &plan, VatDocument &doc,
                              std::unique_ptr<Registration> &registration)
{
    // StartWithFreeNumber may put the next free number into the document's number field once the
    // user agrees.
    if (plan.numberingRule == NumberingRule::NextFreeOffered)
        return StartWithFreeNumber(session, *plan.numbering, doc.header.registerNumber,
                                   doc.header.*plan.numberField, plan.sites, plan.confirm,
                                   registration);
    // If the registration fails to start, the save ends with an already-told refusal and shows
    // nothing more here.
    registration = std::make_unique<Registration>(session, QStringList{}, plan.sites);
    if (!registration->isStarted())
        return Refusal::alreadyTold();
    // Tested again under the journal's lock: another workstation may have
    // registered the number since the field was left. The lock is let go
    // before the box, so nobody waits on it.
    if (plan.numbering->taken(session, doc.header.registerNumber, doc.header.*plan.numberField)) {
        registration.reset();
        return plan.takenRefusal(session, doc.header);
    }
    return std::nullopt;
}

void storeDefaults(Registration &registration, const SavePlan &plan,
                   const ResolvedDocument &resolved, const VatDocument &doc)
{
    // With DefaultsMemory::None nothing is left for the next document.
    if (plan.defaults == DefaultsMemory::None)
        return;
    EntryDefaultsRecord defaults;
    // Both the window's document and the resolved one are read at row 0, so the document needs at
    // least one row by this point.
    defaults.accountCode = resolved.accounts.value(doc.rows[0].account).code;
    defaults.vatCode = resolved.document.rows[0].vatCode;
    if (plan.defaults == DefaultsMemory::Receipts) {
        defaults.partyCode = resolved.party.code;
        // Receipts keep one record under a fixed key and store the party inside it. PerParty
        // stores the record under the party's own code.
        registration.storeEntryDefaults(plan.defaultsKind, QString(DailyReceiptsDefaultsParty),
                                        defaults);
    } else {
        registration.storeEntryDefaults(plan.defaultsKind, resolved.party.code, defaults);
    }
}

} // namespace

SaveOutcome SaveDocument(Session &session, const SavePlan &plan, VatDocument &doc)
{
    // The registration date is written into doc itself, so showSaved can put it back on screen.
    if (IsBlankDocumentDate(doc.header.documentDate))
        doc.header.documentDate = doc.header.registrationDate;
    if (CheckResult refusal = checkDocument(session, plan, doc))
        return SaveOutcome::refusedWith(*refusal);

    // Every name resolved before any lock: nothing is posted under a stale code.
    const auto resolution = ResolveDocument(session, *plan.kind, doc);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolution))
        return SaveOutcome::refusedWith(*refusal);

    std::unique_ptr<Registration> registration;
    if (CheckResult refusal = startRegistration(session, plan, doc, registration))
        return SaveOutcome::refusedWith(*refusal);

    // startRegistration may have changed the number after resolution, so the resolved copy takes
    // the number finally used.
    ResolvedDocument resolved = std::get<ResolvedDocument>(resolution);
    resolved.document.header.*plan.numberField = doc.header.*plan.numberField;
    // Non-deductible VAT is booked as cost only when the plan allows it and the parameter is
    // exactly "s".
    const bool vatAsCost = plan.vatAsCostFromParameters
        && session.parameters.nonDeductibleVatAsCost == QLatin1String("s");
    const DocumentRegistration records =
        BuildDocumentRegistration(*plan.kind, resolved, vatAsCost);

    // The busy cursor covers the writes and the commit. It is released before the image offer, so
    // that dialog does not appear under it.
    Ui::BusyCursor busy;
    for (const JournalLineRecord &line : records.lines)
        registration->addJournalLine(line);
    for (const PurchaseVatRecord &record : records.purchaseVat)
        registration->addPurchaseVat(record);
    for (const SalesVatRecord &record : records.salesVat)
        registration->addSalesVat(record);
    for (const ReceiptsVatRecord &record : records.receiptsVat)
        registration->addReceiptsVat(record);
    for (const EntryRowRecord &row : records.entryRows)
        registration->addEntryRow(row);
    // The counter is raised to the number used only when the plan gives a position to report from.
    if (plan.counterWrite)
        RaiseCounter(*registration, plan.numbering->counterKey(doc.header.registerNumber),
                     qint32(Val(doc.header.*plan.numberField)), plan.counterWrite);
    bool dueDatesThere = false;
    // Due dates are written only when the plan wants them and, if the plan requires it, the
    // party's card has payment terms. AlreadyThere turns into the notice returned below.
    if (plan.dueDates
        && (!plan.dueDatesNeedPaymentTerms || !resolved.party.account.paymentTerms.isEmpty())) {
        const DueDateRequest &due = records.dueDates;
        dueDatesThere =
            registration->addDueDates(due.partyName, due.amount, due.documentRef, due.documentDate)
            == Registration::DueDates::AlreadyThere;
    }
    storeDefaults(*registration, plan, resolved, doc);
    if (plan.rememberDescription)
        registration->rememberDescription(doc.header.description);
    // A failed commit returns the registration's own refusal.
    if (!registration->commit(plan.commitPosition))
        return SaveOutcome::refusedWith(registration->refusal());
    busy.release();
    if (plan.offerImage)
        OfferDocumentImage(session, *plan.offerImage);
    return SaveOutcome::written(registration->number(),
                                dueDatesThere ? DueDatesAlreadyThereMessage(DuePartyOf(*plan.kind))
                                              : QString());
}

} // namespace Documents
