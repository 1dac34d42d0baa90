/*
 * Window that runs the journal balance check and shows its progress. "OK" disables both buttons,
 * shows a busy cursor, and hands VerifyJournal three callbacks. One sets the bar's maximum from
 * the highest line. One shows each line's date and moves the bar. One warns of an unbalanced day.
 * When the scan returns, a completion message is shown and the window closes.
 */
#include "journal/VERPN.h"

#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "journal/journalverification.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace Journal {

VERPN::VERPN(Session &session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("VERPN"));
    setWindowTitle(QStringLiteral("Verifica prima nota"));

    Label2 = Forms::NamedControl<QLabel>(QStringLiteral("Lettura dati"), "Label2", this);
    ProgressBar1 = Forms::Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setMinimumWidth(300);
    Label3 = Forms::NamedControl<QLabel>(QStringLiteral("Data"), "Label3", this);
    Label1 = Forms::Named(new QLabel(this), "Label1");
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(ProgressBar1, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(Label1, 1, 1);
    grid->addLayout(Forms::ButtonRow({command1, Command2}), 2, 0, 1, 2);

    connect(command1, &QPushButton::clicked, this, &VERPN::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VERPN::Command2_Click);

    Forms::PlaceWindowOnShow(*this);
    Form_Load();
}

void VERPN::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    ProgressBar1->setValue(0);
}

void VERPN::command1_Click()
{
    JournalVerification();
}

void VERPN::Command2_Click()
{
    close();
}

void VERPN::JournalVerification()
{
    // Both buttons stay disabled for the whole scan; the window closes at the end instead of
    // re-enabling them.
    command1->setEnabled(false);
    Command2->setEnabled(false);
    // The hourglass for the length of the scan, lifted while a warning is read.
    Ui::BusyCursor busy;
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();

    VerificationProgress progress;
    progress.started = [this](qint32 highestLine) {
        // A highest line of zero or less leaves the bar's current maximum.
        if (highestLine > 0)
            ProgressBar1->setMaximum(highestLine);
    };
    // The callbacks capture locals by reference, so they may only be called while
    // JournalVerification is still running.
    progress.lineRead = [&](qint32 lineNumber, const QString &date) {
        Label1->setText(date);
        // A line numbered past the counter does not move the bar.
        if (lineNumber <= ProgressBar1->maximum())
            ProgressBar1->setValue(lineNumber);
        // The bar moves while the scan runs, without taking user input meanwhile.
        if (sinceRepaint.elapsed() > 100) {
            // repaint paints at once without processing input events. Limiting it to one every 100
            // ms gives about 20 repaints for a two-second scan.
            repaint();
            sinceRepaint.restart();
        }
    };
    progress.unbalanced = [&busy](const UnbalancedDay &day) {
        // The busy cursor is lifted while the warning is read and restored for the rest of the
        // scan.
        busy.release();
        Ui::dialogs().beep();
        Ui::dialogs().message(UnbalancedDayMessage(day), QStringLiteral("ATTENZIONE"),
                              Ui::Icon::Exclamation);
        busy.show();
    };
    VerifyJournal(m_session, progress);
    // The cursor is lifted before the closing message.
    busy.release();

    Ui::dialogs().message(QStringLiteral("Operazione effettuata"), QString(), Ui::Icon::Information);
    close();
}

} // namespace Journal
