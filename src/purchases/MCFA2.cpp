#include "purchases/MCFA2.h"

#include "purchases/creditnote.h"

#include "accounts/chart.h"
#include "core/dates.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "documents/documentform.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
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

namespace Purchases {

using namespace Documents;

namespace {

// The description takes 30 characters here: a registered one may be longer
// than the entry window's 25.
constexpr int RevisedDescriptionLength = 30;

FormOptions revisionForm(MCFA2::Document document)
{
    FormOptions options;
    // A credit note's register stays hidden, as in its entry window.
    options.registerShown = document == MCFA2::Document::Invoice;
    if (document == MCFA2::Document::CreditNote) {
        ShowCreditNoteReference(options);
        options.descriptionLength = RevisedDescriptionLength;
        options.referenceDateCaption = QStringLiteral("Data:");
    }
    options.grid.accountKinds = DocumentKinds::PurchaseInvoice.accountKinds;
    return options;
}

} // namespace

MCFA2::MCFA2(Session &session, const QString &registrationNumber, QWidget *parent)
    : MCFA2(session, Document::Invoice, registrationNumber, parent)
{
}

MCFA2::MCFA2(Session &session, Document document, const QString &registrationNumber,
             QWidget *parent)
    : RevisionDialog(parent), m_session(session), m_document(document)
{
    const bool invoice = document == Document::Invoice;
    setObjectName(invoice ? QStringLiteral("MCFA2") : QStringLiteral("mcca2"));
    setWindowTitle(invoice ? QStringLiteral("Revisione fattura acquisto")
                           : QStringLiteral("Revisione nota credito fornitore"));
    setCloseQuestion((invoice ? QStringLiteral("La fattura è stata tolta")
                              : QStringLiteral("La nota di credito è stata tolta"))
                     + QStringLiteral(" dalla prima nota: chiudendo senza registrare resterà "
                                      "cancellata. Chiudere ugualmente?"));

    form = new DocumentForm(session, revisionForm(document), this);
    Text1 = form->Text1;
    Text8 = form->Text8;
    text2 = form->text2;
    text3 = form->text3;
    Forms::MakeDateField(text3);
    text4 = form->text4;
    TEXT7 = form->TEXT7;
    text5 = form->text5;
    text6 = form->text6;
    grid = form->grid;
    const RevisionControls controls = AddRevisionControls(*this, form);
    Check1 = controls.Check1;
    command1 = controls.command1;
    command4 = controls.command4;
    Forms::MapNumpadDecimalToComma(*this);

    auto onLeave = [this](QWidget *field, void (MCFA2::*handler)()) {
        Forms::OnLeave(field, [this, handler] {
            if (form->focusStaysInWindow())
                (this->*handler)();
        });
    };
    onLeave(Text1, &MCFA2::Text1_LostFocus);
    if (invoice)
        onLeave(Text8, &MCFA2::Text8_LostFocus);
    onLeave(text3, &MCFA2::text3_LostFocus);
    onLeave(TEXT7, &MCFA2::TEXT7_LostFocus);
    onLeave(text5, &MCFA2::text5_LostFocus);
    for (QLineEdit *field : {Text8, text2, text4, text5})
        Forms::OnEnter(field, [field] { field->selectAll(); });
    if (!invoice) {
        Forms::MakeDateField(form->referenceDate);
        onLeave(form->referenceDate, &MCFA2::text9_LostFocus);
        for (QLineEdit *field : {TEXT7, form->referenceNumber})
            Forms::OnEnter(field, [field] { field->selectAll(); });
    }

    connect(command1, &QPushButton::clicked, this, &MCFA2::command1_Click);
    connect(command4, &QPushButton::clicked, this, &MCFA2::command4_Click);

    Form_Load(registrationNumber);
}

void MCFA2::Form_Load(const QString &registrationNumber)
{
    Forms::ApplyFormBackground(*this, m_session);
    const std::optional<LoadedInvoice> loaded =
        m_document == Document::Invoice
            ? OpenPurchaseInvoiceRevision(m_session, registrationNumber)
            : OpenSupplierCreditNoteRevision(m_session, registrationNumber);
    if (!loaded)
        return;
    m_loaded = true;
    form->setHandlersEnabled(false);
    form->showDocument(loaded->document);
    form->setHandlersEnabled(true);
    if (loaded->dueDatesKept)
        KeepDueDates(*this, Check1, DueParty::Supplier);
}

void MCFA2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    Forms::CentreWindow(*this);
    Text1->setFocus(Qt::OtherFocusReason);
}

void MCFA2::Text1_LostFocus()
{
    if (!Forms::CommitRegistrationDate(Text1, m_session))
        form->refocus(Text1);
}

void MCFA2::Text8_LostFocus()
{
    if (Text8->text().toInt() == 0)
        Text8->setText(QStringLiteral("1"));
}

void MCFA2::text3_LostFocus()
{
    if (Forms::DateFieldText(text3) == QLatin1String(EmptyDateMask))
        text3->setText(Forms::DateFieldText(Text1));
    QString checked = Forms::DateFieldText(text3);
    if (!ValidateDate(checked))
        form->refocus(text3);
}

void MCFA2::TEXT7_LostFocus()
{
    if (CheckResult taken = CheckProtocolFree(m_session, Text8->text(), TEXT7->text())) {
        ShowRefusal(*taken);
        form->refocus(TEXT7);
    }
}

void MCFA2::text5_LostFocus()
{
    Forms::ClearSearchHint();
    const QString name = text5->text();
    if (name.isEmpty())
        return;
    const std::optional<ChartEntry> supplier = FindAccountByDescription(m_session, name);
    if (!supplier
        || (supplier->record.kind != AccountKind::Supplier
            && supplier->record.kind != AccountKind::Agent)) {
        Ui::dialogs().beep();
        form->refocus(text5);
    }
}

void MCFA2::command1_Click()
{
    VatDocument doc = form->document();
    const SaveOutcome outcome =
        m_document == Document::Invoice
            ? SaveRevisedPurchaseInvoice(m_session, doc, Check1->isChecked())
            : SaveRevisedSupplierCreditNote(m_session, doc, Check1->isChecked());
    text3->setText(doc.header.documentDate);
    TEXT7->setText(doc.header.protocolNumber);
    if (outcome.refused()) {
        form->refuse(outcome.refusal);
        return;
    }
    leave(QDialog::Accepted);
}

void MCFA2::text9_LostFocus()
{
    QString checked = Forms::DateFieldText(form->referenceDate);
    if (!ValidateDate(checked))
        form->refocus(form->referenceDate);
}

void MCFA2::command4_Click()
{
    leave(QDialog::Rejected);
}

void ShowPurchaseInvoiceRevision(Session &session, const QString &registrationNumber,
                                 QWidget *parent)
{
    MCFA2 window(session, registrationNumber, parent);
    if (window.isLoaded())
        Ui::dialogs().execModal(window);
}

void RegisterPurchaseInvoiceRevision()
{
    RevisionRegistry::registerOpener(QString(EntryKind::PurchaseInvoiceEntry),
                                     &ShowPurchaseInvoiceRevision);
}

mcca2::mcca2(Session &session, const QString &registrationNumber, QWidget *parent)
    : MCFA2(session, Document::CreditNote, registrationNumber, parent)
{
    Text8 = form->referenceNumber;
    text9 = form->referenceDate;
    Text10 = form->Text8;
}

void ShowSupplierCreditNoteRevision(Session &session, const QString &registrationNumber,
                                    QWidget *parent)
{
    mcca2 window(session, registrationNumber, parent);
    if (window.isLoaded())
        Ui::dialogs().execModal(window);
}

void RegisterSupplierCreditNoteRevision()
{
    RevisionRegistry::registerOpener(QString(EntryKind::SupplierCreditNoteEntry),
                                     &ShowSupplierCreditNoteRevision);
}

void MCFA2::stopFieldHandlers()
{
    form->setHandlersEnabled(false);
}

} // namespace Purchases
