/*
 * Builds the collection or payment entry window around an entry-mode SettlementForm, and the
 * form's registerRequested and closeRequested signals drive everything the window does.
 * Registering saves the settlement as a new one. It then offers credit-note removal for the party
 * that PartyToOfferCreditNotes returns, when that party is not empty, and clears the form for the
 * next registration. A refused save leaves the form untouched. The window is placed and its first
 * field focused only on the first show, and closing turns the form's handlers off before the close
 * goes on.
 */
#include "settlements/settlementwindow.h"

#include "settlements/creditnoteremovalwindow.h"

#include "forms/windowroutines.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace Settlements {

SettlementWindow::SettlementWindow(Session &session, SettlementKind kind, QWidget *parent)
    : QWidget(parent), m_session(session), m_kind(kind)
{
    const bool collection = kind == SettlementKind::Collection;
    setObjectName(collection ? QStringLiteral("MCIF") : QStringLiteral("MCPF"));
    setWindowTitle(collection ? QStringLiteral("Registrazione incasso fattura")
                              : QStringLiteral("Registrazione pagamento fattura"));
    form = new SettlementForm(session, kind, SettlementForm::Mode::Entry, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(form);
    Forms::MapNumpadDecimalToComma(*this);
    connect(form, &SettlementForm::registerRequested, this, &SettlementWindow::command1_Click);
    connect(form, &SettlementForm::closeRequested, this, &SettlementWindow::command4_Click);
    Form_Load();
}

void SettlementWindow::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
}

void SettlementWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_placed limits placement and first-field focus to the first show, so showing the window
    // again after a hide neither moves it nor takes focus away from where the user left it.
    if (m_placed)
        return;
    m_placed = true;
    Forms::PlaceWindow(*this);
    form->focusFirstField();
}

void SettlementWindow::closeEvent(QCloseEvent *event)
{
    // The form's handlers go off before the base close runs, so no field handler fires on a form
    // whose window is going away.
    form->setHandlersEnabled(false);
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

void SettlementWindow::command1_Click()
{
    const SaveOutcome outcome = form->save(SaveUse::NewSettlement);
    // A refused save returns here without clearing, so the user can correct the entered fields and
    // register again.
    if (outcome.refused())
        return;
    const QString creditNoteParty =
        PartyToOfferCreditNotes(m_session, form->settlement(), SaveUse::NewSettlement);
    if (!creditNoteParty.isEmpty())
        ShowCreditNoteRemoval(m_session, m_kind, creditNoteParty, this);
    form->clearForNextRegistration();
}

void SettlementWindow::command4_Click()
{
    close();
}

MCIF::MCIF(Session &session, QWidget *parent)
    : SettlementWindow(session, SettlementKind::Collection, parent)
{
}

MCPF::MCPF(Session &session, QWidget *parent)
    : SettlementWindow(session, SettlementKind::Payment, parent)
{
}

} // namespace Settlements
