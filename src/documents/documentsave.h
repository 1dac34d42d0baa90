#pragma once

#include "core/documentimage.h"
#include "core/printedjournal.h"
#include "core/printedregisters.h"
#include "core/refusal.h"
#include "core/registration.h"
#include "documents/documentchecks.h"
#include "documents/documentposting.h"
#include "documents/registernumbering.h"
#include "documents/vatdocument.h"

#include <QLatin1StringView>
#include <QString>

#include <functional>
#include <optional>

class Session;

// "&Registra" of every VAT document window: one road from the document as
// the window holds it to its registration. What sets purchase invoices,
// supplier credit notes, sales invoices and customer credit notes, and daily
// receipts apart stands side by side in a SavePlan; the kind files fill it
// with their checks and constants.
namespace Documents {

using DocumentCheck = std::function<CheckResult(Session &session, const VatDocument &doc)>;

// Where a typed document date may lie.
enum class DocumentDateRule {
    AnyDate,        // any real date (invoices and credit notes)
    InWorkingYear,  // within the working year (daily receipts)
};

// What happens when the document's number in its register was taken by
// another workstation since its field was left.
enum class NumberingRule {
    // The registration starts under the register counter's lock; the user is
    // asked whether to take the next free number (purchase protocols,
    // receipts numbers).
    NextFreeOffered,
    // The registration starts under the journal's lock only; the save is
    // refused with takenRefusal (sales document numbers).
    RefusedWhenTaken,
};

// The entry defaults ("nx") a save leaves for the next document.
enum class DefaultsMemory {
    None,
    PerParty,  // the first row's account and VAT code, under the party's code
    Receipts,  // the single receipts record: the party, the first row's account and VAT code
};

struct SavePlan {
    const VatDocumentKind *kind = nullptr;
    // Where the registration reports its calls, and its commit.
    Registration::Sites sites;
    qint16 commitPosition = 0;

    // --- Checks, in the order they run ---
    DocumentDateRule documentDateRule = DocumentDateRule::AnyDate;
    // A typed reference date (customer credit notes) must be a real date; an
    // untyped one is left to the kind's checks.
    bool referenceDateValidated = false;
    JournalChange journalChange = JournalChange::Register;
    // The VAT register book whose months printed for good refuse the document.
    std::optional<VatRegisterBook> registerBook;
    DocumentCheck checks;
    // The same document registered already: the user is asked (default No)
    // whether to register it again, then checksAfterQuestion run.
    std::function<bool(Session &session, const VatDocument &doc)> alreadyRegistered;
    QString alreadyRegisteredQuestion;
    DocumentCheck checksAfterQuestion;

    // --- The number in the register ---
    NumberingRule numberingRule = NumberingRule::NextFreeOffered;
    const RegisterNumbering *numbering = nullptr;
    QString DocumentHeader::*numberField = &DocumentHeader::documentNumber;
    // Where a counter raised to the number used reports; 0: left alone.
    qint16 counterWrite = 0;
    // RefusedWhenTaken: what the user is told, which names what holds the number.
    std::function<Refusal(Session &session, const DocumentHeader &header)> takenRefusal;

    // --- What the registration writes besides the document ---
    bool dueDates = false;
    // Only when the party's card holds payment terms.
    bool dueDatesNeedPaymentTerms = false;
    DefaultsMemory defaults = DefaultsMemory::None;
    QLatin1StringView defaultsKind;  // EntryDefaultsKind
    bool rememberDescription = false;
    // Non-deductible VAT booked as cost when the parameters say so.
    bool vatAsCostFromParameters = false;
    // Offered once the registration is written.
    std::optional<DocumentImageKind> offerImage;

    // Asks the questions the save needs on its way (a duplicate document, a
    // number taken meanwhile). By default through the dialogs layer, so the
    // question is the window's box like every other; the save itself shows
    // nothing.
    Confirm confirm = AskThroughDialogs;
};

// The document date defaults to the registration date (in `doc` too, for the
// window to show); then the plan's checks and questions; every name resolved
// before any lock; the registration with its number made sure of by the
// plan's rule (`doc` then holds the number used); the VAT records, entry
// rows, counter, due dates and memories the plan asks for, committed whole.
// Due dates the party already has for the document's reference and date are
// not written again: the outcome's notice then says so
// (DueDatesAlreadyThereMessage). Shows nothing but the plan's questions: the
// refusal or the notice comes back for the window to show.
SaveOutcome SaveDocument(Session &session, const SavePlan &plan, VatDocument &doc);

} // namespace Documents
