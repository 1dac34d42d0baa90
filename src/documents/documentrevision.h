#pragma once

#include "core/printedregisters.h"
#include "core/registration.h"
#include "documents/documentposting.h"
#include "documents/vatdocument.h"

#include <QString>

#include <optional>

class Session;

// Opening a registered VAT document for revision, for every kind: the
// registration is read whole and everything its save again will need is
// resolved before anything is deleted; then its lines, VAT records and due
// dates go in one Registration. What sets the kinds apart is in a
// RevisionPlan.
namespace Documents {

// Where a removal reports reading the party and deleting the document's lines
// and VAT records (the first of each at a position of its own).
struct RemovalSites {
    qint16 partyRead = 0;
    qint16 firstLineRemove = 0;
    qint16 lineRemove = 0;
    qint16 firstVatRemove = 0;
    qint16 vatRemove = 0;
};

struct RevisionPlan {
    const VatDocumentKind *kind = nullptr;
    // Where the removal reports its calls, and its commit.
    Registration::Sites sites;
    RemovalSites at;
    qint16 commitPosition = 0;
    // The files the removal opens: the kind's VAT register, and the party's
    // due dates (0: the kind has none; the bank's due dates only for sales).
    qint16 vatFileOpen = 0;
    qint16 dueFileOpen = 0;
    qint16 bankDueFileOpen = 0;
    qint16 dueRemove = 0;
    qint16 bankDueRemove = 0;
    // The VAT register book whose months printed for good keep the document.
    std::optional<VatRegisterBook> registerBook;
    bool protocolShown = false;  // purchases: the protocol comes back too
    // What the user is told when the revision cannot go on:
    QString partyGone;          // "Il fornitore della registrazione non risulta più nel piano dei conti."
    QString partyNotOfKind;     // "Il fornitore non è più tra i fornitori."
    QString notRevisable;       // "La fattura non può essere revisionata: non è stato cancellato nulla."
};

// A registered document as its revision window shows it; its rates are
// those its VAT records were registered with.
struct LoadedDocument {
    VatDocument document;
    QString partyCode;
    // One of the document's due dates was already paid or collected: all of
    // them stayed, and the revision writes none (see DueDatesKeptMessage).
    bool dueDatesKept = false;
};

// Opens registration `registrationNumber` for revision: under the journal
// counter's lock it reads the registration whole (header from its first line,
// the party's name, rows from its entry rows, a credit note's credited
// invoice from the party line's open item), checks that neither the journal
// book nor the register was printed for good over it and that its party,
// accounts and VAT codes can be posted again; then it takes its lines out of
// the running totals and deletes them, its VAT records and its party's due
// dates of that document unless one of them is settled. When it cannot, the
// user is told, nothing is deleted and nullopt comes back.
std::optional<LoadedDocument> OpenRevision(Session &session, const RevisionPlan &plan,
                                           const QString &registrationNumber);

} // namespace Documents
