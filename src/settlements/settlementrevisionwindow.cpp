/*
 * Hosts the settlement form in Revision mode, with MCIF2 and MCPF2 as the collection and payment
 * versions. The constructor loads the settlement through OpenSettlementRevision, and that call has
 * already deleted it from the journal. For that reason the window warns before closing without
 * saving, and Register saves it again as a revision. ShowCollectionRevision and
 * ShowPaymentRevision run the window only when the load succeeded, and RegisterSettlementRevisions
 * maps each entry kind to its opener.
 */
#include "settlements/settlementrevisionwindow.h"

#include "core/records/journalrecords.h"
#include "forms/windowroutines.h"
#include "journal/revisionregistry.h"
#include "platform/ui/dialogs.h"

#include <QVBoxLayout>

namespace Settlements {

SettlementRevisionWindow::SettlementRevisionWindow(Session &session, SettlementKind kind,
                                                   const QString &registrationNumber,
                                                   QWidget *parent)
    : RevisionDialog(parent), m_session(session), m_kind(kind)
{
    const bool collection = kind == SettlementKind::Collection;
    setObjectName(collection ? QStringLiteral("MCIF2") : QStringLiteral("MCPF2"));
    setWindowTitle(collection ? QStringLiteral("Revisione incasso fattura")
                              : QStringLiteral("Revisione pagamento fattura"));
    // The load has already committed the removal, so closing without registering leaves the
    // settlement out of the journal.
    setCloseQuestion((collection ? QStringLiteral("L'incasso è stato tolto")
                                 : QStringLiteral("Il pagamento è stato tolto"))
                     + QStringLiteral(" dalla prima nota: chiudendo senza registrare resterà "
                                      "cancellato. Chiudere ugualmente?"));
    form = new SettlementForm(session, kind, SettlementForm::Mode::Revision, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(form);
    Forms::MapNumpadDecimalToComma(*this);
    connect(form, &SettlementForm::registerRequested, this,
            &SettlementRevisionWindow::command1_Click);
    connect(form, &SettlementForm::closeRequested, this,
            &SettlementRevisionWindow::command4_Click);
    // Loading happens inside the constructor, so the show functions can check isLoaded before
    // running the window.
    Form_Load(registrationNumber);
}

void SettlementRevisionWindow::Form_Load(const QString &registrationNumber)
{
    Forms::ApplyFormBackground(*this, m_session);
    std::variant<Settlement, Refusal> loaded =
        OpenSettlementRevision(m_session, m_kind, registrationNumber);
    // On a refusal m_loaded stays false and the window is never shown.
    if (const Refusal *refusal = std::get_if<Refusal>(&loaded)) {
        ShowRefusal(*refusal);
        return;
    }
    m_loaded = true;
    form->showSettlement(std::get<Settlement>(loaded));
    Ui::dialogs().message(RevisionNotice(), QString(), Ui::Icon::Information);
}

void SettlementRevisionWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring and first focus happen on the first show only; later shows keep the position the
    // user left.
    if (m_placed)
        return;
    m_placed = true;
    Forms::CentreWindow(*this);
    form->focusFirstField();
}

void SettlementRevisionWindow::command1_Click()
{
    // A refused save keeps the window open with the user's edits; only a written revision closes
    // it.
    if (!form->save(SaveUse::Revision).refused())
        leave(QDialog::Accepted);
}

void SettlementRevisionWindow::command4_Click()
{
    leave(QDialog::Rejected);
}

void SettlementRevisionWindow::stopFieldHandlers()
{
    form->setHandlersEnabled(false);
}

MCIF2::MCIF2(Session &session, const QString &registrationNumber, QWidget *parent)
    : SettlementRevisionWindow(session, SettlementKind::Collection, registrationNumber, parent)
{
}

MCPF2::MCPF2(Session &session, const QString &registrationNumber, QWidget *parent)
    : SettlementRevisionWindow(session, SettlementKind::Payment, registrationNumber, parent)
{
}

void ShowCollectionRevision(Session &session, const QString &registrationNumber, QWidget *parent)
{
    MCIF2 window(session, registrationNumber, parent);
    // A failed load has already shown its refusal, so the window is simply discarded here.
    if (window.isLoaded())
        Ui::dialogs().execModal(window);
}

void ShowPaymentRevision(Session &session, const QString &registrationNumber, QWidget *parent)
{
    MCPF2 window(session, registrationNumber, parent);
    if (window.isLoaded())
        Ui::dialogs().execModal(window);
}

void RegisterSettlementRevisions()
{
    // The revision registry looks up openers by the same entry kind that the posting stores on
    // each journal line.
    RevisionRegistry::registerOpener(QString(EntryKindOf(SettlementKind::Collection)),
                                     &ShowCollectionRevision);
    RevisionRegistry::registerOpener(QString(EntryKindOf(SettlementKind::Payment)),
                                     &ShowPaymentRevision);
}

} // namespace Settlements
