#pragma once

#include <QString>

class QWidget;
class Session;

namespace Journal {

// What "&Varia" of the journal revision did, and so what its window does next.
enum class RevisionOutcome {
    NothingChosen,     // no row, or a separator row: the user was told
    NotFound,          // the registration is no longer in the journal
    DocumentIssue,     // written by the document-issuing program: refused
    PrintedForGood,    // dated within the journal book printed for good: refused
    RevisionShown,     // its revision window ran: the list is filled again
    NotAvailable,      // no revision window for its kind: the user was told
    Cancellation,      // a cancellation was offered: the revision window closes
    OtherKind,         // a kind nothing revises: nothing happens
};

// "&Varia": finds the registration of the chosen revision-list row and, by
// its first line's kind and origin, opens its revision window modally
// through the RevisionRegistry or offers the cancellation of a registration
// that has none.
RevisionOutcome OpenRevisionForm(Session &session, const QString &chosenRow, QWidget *parent);

// Registers the revision window of generic entries ("mg") in the RevisionRegistry.
void RegisterGenericEntryRevision();

} // namespace Journal
