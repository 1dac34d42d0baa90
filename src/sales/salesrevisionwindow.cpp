#include "sales/salesrevisionwindow.h"

#include "core/records/journalrecords.h"
#include "core/session.h"
#include "documents/documentform.h"
#include "forms/windowroutines.h"
#include "forms/formlayout.h"
#include "journal/revisionregistry.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Sales {

using namespace Documents;

SalesRevisionWindow::SalesRevisionWindow(Session &session, SalesKind kind,
                                         const QString &registrationNumber, QWidget *parent)
    : RevisionDialog(parent), m_session(session), m_kind(kind)
{
    const bool invoice = kind == SalesKind::Invoice;
    setObjectName(invoice ? QStringLiteral("mcfv2") : QStringLiteral("mccv2"));
    setWindowTitle(invoice ? QStringLiteral("Revisione fattura vendita")
                           : QStringLiteral("Revisione nota credito cliente"));
    setCloseQuestion(QStringLiteral("Il documento è stato tolto dalla prima nota: chiudendo "
                                    "senza registrare resterà cancellato. Chiudere ugualmente?"));

    form = NewSalesForm(session, kind, this);
    Text1 = form->Text1;
    registerField = form->Text8;
    text2 = form->text2;
    text3 = form->text3;
    text4 = form->text4;
    text5 = form->text5;
    text6 = form->text6;
    grid = form->grid;
    const RevisionControls controls = AddRevisionControls(*this, form);
    Check1 = controls.Check1;
    command1 = controls.command1;
    command4 = controls.command4;
    Forms::MapNumpadDecimalToComma(*this);

    m_fields = std::make_unique<SalesFields>(session, kind, true, form);
    connect(command1, &QPushButton::clicked, this, &SalesRevisionWindow::command1_Click);
    connect(command4, &QPushButton::clicked, this, &SalesRevisionWindow::command4_Click);

    Form_Load(registrationNumber);
}

SalesRevisionWindow::~SalesRevisionWindow() = default;

void SalesRevisionWindow::Form_Load(const QString &registrationNumber)
{
    Forms::ApplyFormBackground(*this, m_session);
    const std::optional<LoadedSalesDocument> loaded =
        OpenSalesDocumentRevision(m_session, m_kind, registrationNumber);
    if (!loaded)
        return;
    m_loaded = true;
    form->setHandlersEnabled(false);
    form->showDocument(loaded->document);
    form->setHandlersEnabled(true);
    if (loaded->dueDatesKept)
        KeepDueDates(*this, Check1, DueParty::Customer);
}

void SalesRevisionWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    Forms::CentreWindow(*this);
    Text1->setFocus(Qt::OtherFocusReason);
}

void SalesRevisionWindow::command1_Click()
{
    VatDocument doc = form->document();
    const SaveOutcome outcome = SaveRevisedSalesDocument(m_session, m_kind, doc,
                                                         Check1->isChecked());
    text3->setText(doc.header.documentDate);
    if (outcome.refused()) {
        form->refuse(outcome.refusal);
        return;
    }
    leave(QDialog::Accepted);
}

void SalesRevisionWindow::command4_Click()
{
    leave(QDialog::Rejected);
}

mcfv2::mcfv2(Session &session, const QString &registrationNumber, QWidget *parent)
    : SalesRevisionWindow(session, SalesKind::Invoice, registrationNumber, parent),
      TEXT7(registerField)
{
}

mccv2::mccv2(Session &session, const QString &registrationNumber, QWidget *parent)
    : SalesRevisionWindow(session, SalesKind::CreditNote, registrationNumber, parent),
      text9(registerField),
      TEXT7(form->referenceNumber),
      Text8(form->referenceDate)
{
}

namespace {

template <class W>
void showRevision(Session &session, const QString &registrationNumber, QWidget *parent)
{
    W window(session, registrationNumber, parent);
    if (window.isLoaded())
        Ui::dialogs().execModal(window);
}

} // namespace

void RegisterSalesRevisions()
{
    RevisionRegistry::registerOpener(QString(EntryKind::SalesInvoiceEntry), &showRevision<mcfv2>);
    RevisionRegistry::registerOpener(QString(EntryKind::CustomerCreditNoteEntry),
                                     &showRevision<mccv2>);
}

void SalesRevisionWindow::stopFieldHandlers()
{
    form->setHandlersEnabled(false);
}

} // namespace Sales
