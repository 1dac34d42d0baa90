#include "receipts/mcco2.h"

#include "core/records/journalrecords.h"
#include "documents/documentform.h"
#include "forms/windowroutines.h"
#include "journal/revisionregistry.h"
#include "platform/ui/dialogs.h"
#include "receipts/dailyreceipts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Receipts {

mcco2::mcco2(Session &session, const QString &registrationNumber, QWidget *parent)
    : RevisionDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("mcco2"));
    setWindowTitle(QStringLiteral("Revisione corrispettivo"));
    setCloseQuestion(QStringLiteral("Il corrispettivo è stato tolto dalla prima nota: chiudendo "
                                    "senza registrare resterà cancellato. Chiudere ugualmente?"));
    panel = new ReceiptsPanel(session, ReceiptsPanel::Mode::Revision, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    Forms::MapNumpadDecimalToComma(*this);
    connect(panel, &ReceiptsPanel::saved, this, [this] { leave(QDialog::Accepted); });
    connect(panel, &ReceiptsPanel::closeRequested, this, [this] { leave(QDialog::Rejected); });
    Form_Load(registrationNumber);
}

void mcco2::Form_Load(const QString &registrationNumber)
{
    Forms::ApplyFormBackground(*this, m_session);
    const std::optional<Documents::VatDocument> loaded =
        OpenDailyReceiptsRevision(m_session, registrationNumber);
    if (!loaded)
        return;
    m_loaded = true;
    panel->setHandlersEnabled(false);
    panel->form->showDocument(*loaded);
    panel->setHandlersEnabled(true);
}

void mcco2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    Forms::CentreWindow(*this);
    panel->focusFirstField();
}

void ShowDailyReceiptsRevision(Session &session, const QString &registrationNumber,
                               QWidget *parent)
{
    mcco2 window(session, registrationNumber, parent);
    if (window.isLoaded())
        Ui::dialogs().execModal(window);
}

void RegisterDailyReceiptsRevision()
{
    RevisionRegistry::registerOpener(QString(EntryKind::DailyReceiptsEntry),
                                     &ShowDailyReceiptsRevision);
}

void mcco2::stopFieldHandlers()
{
    panel->setHandlersEnabled(false);
}

} // namespace Receipts
