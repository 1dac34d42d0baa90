#include "sales/salesentrywindow.h"

#include "accounts/accountentryopener.h"
#include "core/session.h"
#include "documents/documentform.h"
#include "documents/windowopener.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Sales {

using namespace Documents;

SalesEntryWindow::SalesEntryWindow(Session &session, SalesKind kind, QWidget *parent)
    : QWidget(parent), m_session(session), m_kind(kind)
{
    const bool invoice = kind == SalesKind::Invoice;
    setObjectName(invoice ? QStringLiteral("mcfv") : QStringLiteral("mccv"));
    setWindowTitle(invoice ? QStringLiteral("Registrazione fattura vendita")
                           : QStringLiteral("Registrazione nota credito cliente"));

    form = NewSalesForm(session, kind, this);
    Text1 = form->Text1;
    registerField = form->Text8;
    text2 = form->text2;
    text3 = form->text3;
    text4 = form->text4;
    text5 = form->text5;
    text6 = form->text6;
    grid = form->grid;
    command1 = Forms::EntryButton(QStringLiteral("&Registra"), QStringLiteral("command1"), this);
    Command2 = Forms::EntryButton(QStringLiteral("&Nuovo cliente"), QStringLiteral("Command2"), this);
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
    QWidget::setTabOrder(grid->lastTabStop(), command1);
    QWidget::setTabOrder(command1, Command2);
    QWidget::setTabOrder(Command2, command3);
    QWidget::setTabOrder(command3, command4);
    Forms::MapNumpadDecimalToComma(*this);

    m_fields = std::make_unique<SalesFields>(session, kind, false, form);
    connect(command1, &QPushButton::clicked, this, &SalesEntryWindow::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SalesEntryWindow::Command2_Click);
    connect(command3, &QPushButton::clicked, this, &SalesEntryWindow::command3_Click);
    connect(command4, &QPushButton::clicked, this, &SalesEntryWindow::command4_Click);

    Form_Load();
}

SalesEntryWindow::~SalesEntryWindow() = default;

void SalesEntryWindow::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    text4->setText(m_kind == SalesKind::Invoice ? QStringLiteral("Fattura vendita")
                                                : QStringLiteral("Nota credito"));
    registerField->setText(QStringLiteral("1"));
    Text1->setText(m_session.dateFieldTemplate);
}

void SalesEntryWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    Forms::PlaceWindow(*this);
    Text1->setFocus(Qt::OtherFocusReason);
    Text1->setCursorPosition(0);
}

void SalesEntryWindow::closeEvent(QCloseEvent *event)
{
    form->setHandlersEnabled(false);
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

void SalesEntryWindow::command1_Click()
{
    VatDocument doc = form->document();
    const SaveOutcome outcome = SaveSalesDocument(m_session, m_kind, doc);
    Forms::MakeDateField(text3);
    text3->setText(doc.header.documentDate);
    if (outcome.refused()) {
        form->refuse(outcome.refusal);
        return;
    }
    m_fields->clearForNextDocument();
}

void SalesEntryWindow::Command2_Click()
{
    DocumentWindows::open(QStringLiteral("RCLIENTE"));
}

void SalesEntryWindow::command3_Click()
{
    AccountEntryOpener::open();
}

void SalesEntryWindow::command4_Click()
{
    close();
}

mcfv::mcfv(Session &session, QWidget *parent)
    : SalesEntryWindow(session, SalesKind::Invoice, parent), TEXT7(registerField)
{
}

mccv::mccv(Session &session, QWidget *parent)
    : SalesEntryWindow(session, SalesKind::CreditNote, parent),
      text9(registerField),
      TEXT7(form->referenceNumber),
      Text8(form->referenceDate)
{
}

} // namespace Sales
