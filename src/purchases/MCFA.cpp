#include "purchases/MCFA.h"

#include "purchases/creditnote.h"

#include "accounts/accountentryopener.h"
#include "accounts/chart.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/memories.h"
#include "core/records/duerecords.h"
#include "core/session.h"
#include "documents/documentform.h"
#include "documents/windowopener.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "journal/entryfields.h"
#include "platform/ui/dialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Purchases {

using namespace Documents;

namespace {

FormOptions entryForm(MCFA::Document document)
{
    FormOptions options;
    options.grid.accountKinds = DocumentKinds::PurchaseInvoice.accountKinds;
    if (document == MCFA::Document::CreditNote) {
        ShowCreditNoteReference(options);
        options.totalCaption = QStringLiteral("Totale");
    }
    return options;
}

} // namespace

MCFA::MCFA(Session &session, QWidget *parent) : MCFA(session, Document::Invoice, parent) {}

MCFA::MCFA(Session &session, Document document, QWidget *parent)
    : QWidget(parent), m_session(session), m_document(document)
{
    const bool invoice = document == Document::Invoice;
    setObjectName(invoice ? QStringLiteral("MCFA") : QStringLiteral("mcca"));
    setWindowTitle(invoice ? QStringLiteral("Registrazione fattura acquisto")
                           : QStringLiteral("Registrazione nota credito fornitore"));

    form = new DocumentForm(session, entryForm(document), this);
    Text1 = form->Text1;
    Text8 = form->Text8;
    text2 = form->text2;
    text3 = form->text3;
    text4 = form->text4;
    TEXT7 = form->TEXT7;
    text5 = form->text5;
    text6 = form->text6;
    grid = form->grid;
    if (invoice) {
        Combo1 = new QComboBox(this);
        Combo1->setObjectName(QStringLiteral("Combo1"));
        Combo1->hide();
    }

    command1 = Forms::EntryButton(QStringLiteral("&Registra"), QStringLiteral("command1"), this);
    Command2 = Forms::EntryButton(invoice ? QStringLiteral("Nuovo &fornitore")
                                 : QStringLiteral("&Nuovo fornitore"),
                         QStringLiteral("Command2"), this);
    command3 = Forms::EntryButton(QStringLiteral("Nuovo &sottoc."), QStringLiteral("command3"), this);
    command4 = Forms::EntryButton(QStringLiteral("&Annulla"), QStringLiteral("command4"), this);
    Forms::SetClosingButton(command4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {command1, Command2, command3, command4})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(form);
    layout->addLayout(buttons);
    if (invoice) {
        QWidget::setTabOrder(grid->lastTabStop(), command1);
        QWidget::setTabOrder(command1, Command2);
        QWidget::setTabOrder(Command2, command3);
        QWidget::setTabOrder(command3, command4);
    } else {
        QWidget::setTabOrder(grid->lastTabStop(), command4);
        QWidget::setTabOrder(command4, command1);
        QWidget::setTabOrder(command1, Command2);
        QWidget::setTabOrder(Command2, command3);
    }
    Forms::MapNumpadDecimalToComma(*this);

    auto onLeave = [this](QWidget *field, void (MCFA::*handler)()) {
        Forms::OnLeave(field, [this, handler] {
            if (form->focusStaysInWindow())
                (this->*handler)();
        });
    };
    auto onEnter = [this](QWidget *field, void (MCFA::*handler)()) {
        Forms::OnEnter(field, [this, handler] {
            if (form->handlersEnabled())
                (this->*handler)();
        });
    };
    onLeave(Text1, &MCFA::Text1_LostFocus);
    onEnter(text3, &MCFA::text3_GotFocus);
    onLeave(text3, &MCFA::text3_LostFocus);
    onEnter(TEXT7, &MCFA::TEXT7_GotFocus);
    onLeave(TEXT7, &MCFA::TEXT7_LostFocus);
    onLeave(text5, &MCFA::text5_LostFocus);
    Journal::InstallDescriptionTypeAhead(session, text4);
    if (invoice) {
        for (QLineEdit *field : {text2, text4, text5})
            Forms::OnEnter(field, [field] { field->selectAll(); });
    } else {
        onEnter(form->referenceDate, &MCFA::text9_GotFocus);
        onLeave(form->referenceDate, &MCFA::text9_LostFocus);
    }

    connect(command1, &QPushButton::clicked, this, &MCFA::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MCFA::Command2_Click);
    connect(command3, &QPushButton::clicked, this, &MCFA::command3_Click);
    connect(command4, &QPushButton::clicked, this, &MCFA::command4_Click);

    Form_Load();
}

void MCFA::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Text8->setText(QStringLiteral("1"));
    Text1->setText(m_session.dateFieldTemplate);
    if (m_document == Document::CreditNote) {
        text4->setText(QStringLiteral("Nota credito"));
        return;
    }
    text4->setText(QStringLiteral("Fattura acquisto"));

    // Every payment condition in description order, none selected.
    Isam::File terms;
    OpenPaymentTermsFile(m_session, terms);
    terms.beforeFirst(PaymentTermsRecord::DescriptionIndex);
    PaymentTermsRecord record;
    while (ReadRecord(terms, PaymentTermsRecord::DescriptionIndex, Isam::GetOperation::Next,
                      QString(), record)
           == Isam::StatusOk)
        Combo1->addItem(record.description);
    ClosePaymentTermsFile(m_session, terms);
    Combo1->setCurrentIndex(-1);
}

void MCFA::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    Forms::PlaceWindow(*this);
    Text1->setFocus(Qt::OtherFocusReason);
    Text1->setCursorPosition(0);
}

void MCFA::closeEvent(QCloseEvent *event)
{
    form->setHandlersEnabled(false);
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

void MCFA::Text1_LostFocus()
{
    if (!Forms::CommitRegistrationDate(Text1, m_session))
        form->refocus(Text1);
}

void MCFA::text3_GotFocus()
{
    Forms::EnterDateField(text3, m_session);
}

void MCFA::text3_LostFocus()
{
    if (Forms::DateFieldText(text3) == m_session.dateFieldTemplate)
        text3->setText(Forms::DateFieldText(Text1));
    QString checked = Forms::DateFieldText(text3);
    if (!ValidateDate(checked))
        form->refocus(text3);
}

void MCFA::TEXT7_GotFocus()
{
    m_proposal = ProposeProtocol(m_session, Text8->text(),
                                 m_document == Document::Invoice
                                     ? qint16(274)
                                     : CreditNoteProtocolProposalPosition);
    TEXT7->setText(QString::number(m_proposal.inUse));
    TEXT7->selectAll();
}

void MCFA::TEXT7_LostFocus()
{
    if (CheckResult taken = CheckProtocolFree(m_session, Text8->text(), TEXT7->text())) {
        ShowRefusal(*taken);
        form->refocus(TEXT7);
        return;
    }
    WarnIfPurchaseRegisterPrinted(m_session, Forms::DateFieldText(Text1),
                                  ProtocolCounterKey(Text8->text()));
}

void MCFA::text5_LostFocus()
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
        return;
    }
    if (Combo1) {
        const int terms = Combo1->findText(supplier->record.paymentTerms, Qt::MatchExactly);
        if (!supplier->record.paymentTerms.isEmpty() && terms >= 0)
            Combo1->setCurrentIndex(terms);
    }

    const std::optional<EntryDefaultsRecord> defaults =
        ReadEntryDefaults(m_session, EntryDefaultsKind::PurchaseInvoice, supplier->code);
    if (!defaults)
        return;
    if (const std::optional<ChartEntry> account = ReadAccount(m_session, defaults->accountCode))
        grid->setAccountAndVatCode(0, account->record.description, defaults->vatCode);
}

void MCFA::command1_Click()
{
    VatDocument doc = form->document();
    const SaveOutcome outcome = m_document == Document::Invoice
                                    ? SavePurchaseInvoice(m_session, doc,
                                                          Combo1->currentIndex() >= 0)
                                    : SaveSupplierCreditNote(m_session, doc);
    Forms::MakeDateField(text3);
    text3->setText(doc.header.documentDate);
    TEXT7->setText(doc.header.protocolNumber);
    if (outcome.refused()) {
        form->refuse(outcome.refusal);
        return;
    }
    clearForNextInvoice();
}

void MCFA::clearForNextInvoice()
{
    form->setHandlersEnabled(false);
    text2->clear();
    text3->setInputMask(QString());
    text3->clear();
    text5->clear();
    text6->clear();
    TEXT7->clear();
    if (Combo1)
        Combo1->setCurrentIndex(-1);
    if (form->referenceNumber) {
        form->referenceNumber->clear();
        form->referenceDate->setInputMask(QString());
        form->referenceDate->clear();
    }
    grid->clear();
    Text1->setFocus(Qt::OtherFocusReason);
    form->setHandlersEnabled(true);
}

// The reference date has no default: the template while empty, and a whole
// valid date to leave.
void MCFA::text9_GotFocus()
{
    Forms::EnterDateField(form->referenceDate, m_session);
}

void MCFA::text9_LostFocus()
{
    QString checked = Forms::DateFieldText(form->referenceDate);
    if (!ValidateDate(checked))
        form->refocus(form->referenceDate);
}

void MCFA::Command2_Click()
{
    DocumentWindows::open(QStringLiteral("regforn"));
}

void MCFA::command3_Click()
{
    AccountEntryOpener::open();
}

void MCFA::command4_Click()
{
    close();
}

mcca::mcca(Session &session, QWidget *parent) : MCFA(session, Document::CreditNote, parent)
{
    Text8 = form->referenceNumber;
    text9 = form->referenceDate;
    Text10 = form->Text8;
}

} // namespace Purchases
