/*
 * Shows the dialog that carries the previous year's open items into the working year. The
 * constructor builds the warning lines, the year line and the two buttons, and Form_Load then
 * fills in the two years from the session. Pressing OK runs CheckOpenItemsCarry first and closes
 * the dialog on any refusal. Only a Ready check leads on to the confirmation question and then to
 * CarryOpenItems, after which the dialog is accepted.
 */
#include "duedates/TRAPA.h"

#include "core/session.h"
#include "duedates/openitemscarry.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace DueDates {

namespace {

// Every refusal beeps first, then shows its text in an exclamation box titled "Errore".
void refuse(const QString &text)
{
    Ui::dialogs().beep();
    Ui::dialogs().message(text, QStringLiteral("Errore"), Ui::Icon::Exclamation);
}

// Builds the bold, red, centred warning lines, each keeping its object name like the other
// controls of the form.
QLabel *redLabel(const QString &text, QAnyStringView name, QWidget *parent)
{
    auto *label = Forms::NamedControl<QLabel>(text, name, parent);
    label->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TRAPA::TRAPA(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("TRAPA"));
    setWindowTitle(QStringLiteral("Trasferimento partite aperte"));

    Label1 = redLabel(QStringLiteral("ATTENZIONE"), "Label1", this);
    Label2 = redLabel(QStringLiteral("L'operazione può essere effettuata una sola volta"),
                      "Label2", this);
    Label3 = Forms::NamedControl<QLabel>(QStringLiteral("Trasferimento partite aperte dall'anno"),
                                         "Label3", this);
    Label4 = Forms::NamedControl<QLabel>(QString(), "Label4", this);
    Label5 = Forms::NamedControl<QLabel>(QStringLiteral("all'anno"), "Label5", this);
    Label6 = Forms::NamedControl<QLabel>(QString(), "Label6", this);
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    // The year line reads as one sentence, with the previous year and the working year between the
    // two fixed texts; the stretch keeps it to the left.
    auto *years = new QHBoxLayout;
    for (QLabel *label : {Label3, Label4, Label5, Label6})
        years->addWidget(label);
    years->addStretch();
    auto *content = new QVBoxLayout;
    content->addWidget(Label1);
    content->addWidget(Label2);
    content->addSpacing(12);
    content->addLayout(years);
    Forms::ContentAboveButtons(*this, content, Forms::ButtonRow({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &TRAPA::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last, once every label exists, because it writes into Label4 and Label6.
    Form_Load();
}

void TRAPA::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Label6->setText(m_session.workingYear);
    Label4->setText(PreviousYear(m_session));
    adjustSize();
    Forms::CentreWindow(*this);
}

void TRAPA::command1_Click()
{
    // A missing previous year or a carry already made closes the dialog after its message. A
    // control record that was not read closes it with no message from this code.
    switch (CheckOpenItemsCarry(m_session)) {
    case CarryCheck::PreviousYearMissing:
        refuse(QStringLiteral("Archivi anno precedente non presenti"));
        reject();
        return;
    case CarryCheck::AlreadyCarried:
        refuse(QStringLiteral("Operazione già effettuata"));
        reject();
        return;
    case CarryCheck::ControlNotRead:
        reject();
        return;
    case CarryCheck::Ready:
        break;
    }
    // The default answer is No, so pressing Enter on the question does not start the carry.
    if (Ui::dialogs().ask(QStringLiteral("Conferma l'operazione."), QStringLiteral("Attenzione"),
                          Ui::Buttons::YesNo, Ui::Answer::No, Ui::Icon::Question)
        != Ui::Answer::Yes)
        return;

    Ui::BusyCursor busy;
    const CarryOutcome outcome = CarryOpenItems(m_session);
    // The busy cursor is dropped before any message box, so the user is not left with a wait
    // cursor while reading it.
    busy.release();
    if (outcome == CarryOutcome::AlreadyCarried)
        refuse(QStringLiteral("Operazione già effettuata"));
    // Nothing was written: the carry can be made again once the cause is removed.
    if (outcome == CarryOutcome::Incomplete)
        refuse(QStringLiteral("Il trasferimento delle partite aperte non è stato completato: "
                              "nessuna partita è stata trasferita e l'operazione potrà essere "
                              "ripetuta."));
    // Once the carry has been attempted, the dialog is accepted whatever the outcome, including
    // the two refusals reported just above.
    accept();
}

} // namespace DueDates
