/*
 * Dialog confirming the update of the working year's opening balances from the preceding year, its
 * four labels reading as one sentence with the previous year in Label2 and the working year in
 * Label4. OK runs the update under a busy cursor. It then shows either the refusal text derived
 * from the update or, when there is none but the update failed, a message that the balances are
 * unchanged. Last it shows one warning per missing account, and the dialog always closes with
 * accept.
 */
#include "yearend/agg.h"

#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"
#include "yearend/nextyear.h"
#include "yearend/openingbalances.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace YearEnd {

agg::agg(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("agg"));
    setWindowTitle(QStringLiteral("Aggiornamento saldi iniziali"));
    Label1 = Forms::Named(new QLabel(QStringLiteral("Aggiornamento saldi dall'anno "), this), "Label1");
    Label2 = Forms::Named(new QLabel(this), "Label2");
    Label3 = Forms::Named(new QLabel(QStringLiteral("all'anno "), this), "Label3");
    Label4 = Forms::Named(new QLabel(this), "Label4");
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    // The four labels share one row with a trailing stretch, so the sentence stays together at the
    // left edge however wide the dialog is.
    auto *labels = new QHBoxLayout;
    for (QLabel *label : {Label1, Label2, Label3, Label4})
        labels->addWidget(label);
    labels->addStretch();
    Forms::ContentAboveButtons(*this, labels, Forms::ButtonRow({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &agg::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &agg::Command2_Click);
    Form_Load();
}

void agg::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Label4->setText(m_session.workingYear);
    Label2->setText(PrecedingYear(m_session.workingYear));
    adjustSize();
    Forms::CentreWindow(*this);
}

void agg::command1_Click()
{
    OpeningBalancesUpdate update;
    {
        Ui::BusyCursor busy;
        update = UpdateOpeningBalances(m_session);
    }
    Ui::Dialogs &dialogs = Ui::dialogs();
    const QString refusal = OpeningBalancesRefusal(update);
    // A refusal takes precedence: the failed-outcome message is shown only when no refusal text
    // was produced, so the user never gets both.
    if (!refusal.isEmpty()) {
        dialogs.beep();
        dialogs.message(refusal, QStringLiteral("Errore"), Ui::Icon::Exclamation);
    } else if (update.outcome == OpeningBalancesOutcome::Failed) {
        dialogs.message(QStringLiteral("Aggiornamento non effettuato: i saldi iniziali sono "
                                       "rimasti invariati."),
                        QStringLiteral("Errore"), Ui::Icon::Exclamation);
    }
    // Missing accounts are announced even after a refusal or failure, each with its own beep and
    // message box.
    for (const QString &description : std::as_const(update.missingAccounts)) {
        dialogs.beep();
        dialogs.message(MissingAccountMessage(description), QStringLiteral("ATTENZIONE"),
                        Ui::Icon::Information);
    }
    accept();
}

void agg::Command2_Click()
{
    reject();
}

} // namespace YearEnd
