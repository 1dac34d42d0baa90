/*
 * Runs the window that registers a new customer or supplier. Leaving the name field warns when
 * that name is already registered. OK passes the fields to RegisterParty, and after a save it
 * empties the form, goes back to the first tab and puts the cursor on the name, ready for the next
 * party.
 */
#include "parties/partyregistration.h"

#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace Parties {

PartyRegistration::PartyRegistration(Session &session, PartyKind kind, QWidget *parent)
    : PartyEntryWindow(session, kind, Traits(kind).registrationCaption, parent)
{
    layOut(nullptr);
    Forms::OnLeave(Text1, [this] { Text1_LostFocus(); });
    connect(command1, &QPushButton::clicked, this, &PartyRegistration::command1_Click);
}

void PartyRegistration::Text1_LostFocus()
{
    if (!IsNameRegistered(m_session, Text1->text()))
        return;
    Ui::dialogs().beep();
    Ui::dialogs().message(QStringLiteral("Già registrato"), QStringLiteral("Errore"),
                          Ui::Icon::Exclamation);
    // The cursor goes back to the name so it can be changed before anything is saved.
    focusLater(Text1);
}

void PartyRegistration::command1_Click()
{
    // An opening balance typed and never left is checked as leaving it would.
    if (!Forms::CommitAmountFields(*this))
        return;
    const PartyOutcome outcome = RegisterParty(m_session, partyKind(), fieldValues());
    // What was typed stays for another try.
    if (!outcome.saved) {
        showRefusal(outcome.refusal);
        return;
    }
    emptyFields(true);
    // The next party's entry starts on the first tab, wherever the last one ended.
    TabPro1->setCurrentIndex(0);
    focusLater(Text1);
}

} // namespace Parties
