/*
 * Dialog that confirms opening the next accounting year. On load it shows the year after the
 * session's working year. OK runs the year opening under a busy cursor and reports an already-open
 * or failed outcome. The dialog then closes with accept, while Annulla closes it with reject.
 */
#include "yearend/APANNO.h"

#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"
#include "yearend/nextyear.h"

#include <QLabel>
#include <QPushButton>

namespace YearEnd {

APANNO::APANNO(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("APANNO"));
    setWindowTitle(QStringLiteral("Apertura archivi nuovo anno"));
    Label1 = Forms::Named(new QLabel(this), "Label1");
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);
    Forms::ContentAboveButtons(*this, Label1, Forms::ButtonRow({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &APANNO::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &APANNO::Command2_Click);
    Form_Load();
}

void APANNO::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    // Kept in a member so that the failure message and otherYear() name the same year the label
    // showed.
    m_otherYear = FollowingYear(m_session.workingYear);
    Label1->setText(QStringLiteral("Nuovo anno contabile ") + m_otherYear);
    adjustSize();
    Forms::CentreWindow(*this);
}

void APANNO::command1_Click()
{
    NextYearOutcome outcome;
    {
        // The busy cursor lives only for this inner block, so it is restored before any message
        // box appears.
        Ui::BusyCursor busy;
        outcome = OpenNextYear(m_session);
    }
    switch (outcome) {
    case NextYearOutcome::AlreadyOpen:
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("Archivi già aperti"), QStringLiteral("Errore"),
                              Ui::Icon::Exclamation);
        break;
    case NextYearOutcome::Failed:
        // The error report has said what failed; say too that nothing is left of it.
        Ui::dialogs().message(QStringLiteral("Apertura archivi non effettuata: l'anno %1 non è "
                                             "stato creato.")
                                  .arg(m_otherYear),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        break;
    case NextYearOutcome::Opened:
        break;
    }
    // Every outcome, failures included, ends with accept, so the caller cannot tell them apart by
    // the dialog's result code.
    accept();
}

void APANNO::Command2_Click()
{
    reject();
}

} // namespace YearEnd
