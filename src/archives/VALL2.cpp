/*
 * Dialog that rebuilds the chart-of-accounts file of the company-year in use. OK calls
 * RebuildChartFile, which lists progress lines and rewrites the file while the kept files are
 * closed. After a clean rebuild it logs success, restores the predefined accounts and closes. If
 * there are failures, it lists them, logs the errors and stays open so the user can run it again.
 */
#include "archives/VALL2.h"

#include "archives/chartrebuild.h"
#include "archives/keptfiles.h"
#include "core/errorreport.h"
#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace Archives {

VALL2::VALL2(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("VALL2"));
    setWindowTitle(QStringLiteral("Ricostruzione indici archivi"));

    Label2 = Forms::NamedControl<QLabel>(
        QStringLiteral("Questa operazione deve essere effettuata solo se si sono riscontrati "
                       "problemi negli archivi"),
        "Label2", this);
    Label2->setWordWrap(true);
    List1 = Forms::Named(new QListWidget(this), "List1");
    // Courier New is fixed-pitch, so characters line up from one progress line to the next.
    List1->setFont(QFont(QStringLiteral("Courier New")));
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *content = new QVBoxLayout;
    content->addWidget(Label2);
    content->addWidget(List1);
    Forms::ContentAboveButtons(*this, content, Forms::ButtonRow({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &VALL2::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VALL2::Command2_Click);
    Form_Load();
}

void VALL2::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    resize(640, 360);
    Forms::CentreWindow(*this);
}

void VALL2::command1_Click()
{
    RebuildChartFile();
}

void VALL2::Command2_Click()
{
    close();
}

void VALL2::RebuildChartFile()
{
    // Both buttons stay disabled while the rebuild runs, so it can be neither started twice nor
    // closed halfway; they come back only on the failure path, because success closes the dialog.
    List1->clear();
    command1->setEnabled(false);
    Command2->setEnabled(false);
    QStringList failures;
    {
        Ui::BusyCursor busy;
        KeptFilesClosed closed(m_session, ChartRebuildPositions);
        const QStringList lines = RebuildProgressLines(m_session);
        for (int i = 0; i < lines.size(); ++i) {
            List1->addItem(lines.at(i));
            // repaint() draws each line at once, since no event loop runs inside this block; after
            // the first line the thread sleeps for firstLinePause milliseconds, 2000 by default,
            // before adding the rest.
            List1->repaint();
            if (i == 0)
                QThread::msleep(firstLinePause);
        }
        // The busy cursor and KeptFilesClosed end with this block, so the result messages appear
        // only after both have been released.
        failures = RewriteChartFile(m_session);
    }
    if (failures.isEmpty()) {
        Ui::dialogs().message(QStringLiteral("La ricostruzione degli indici è stata effettuata"),
                              QString(), Ui::Icon::Information);
        WriteActivityLog(m_session, QStringLiteral("Effettuata ricostruzione indici "));
        // The predefined accounts are restored only after a rebuild with no failures.
        RestorePredefinedAccounts(m_session);
        accept();
        return;
    }
    // The chart was left as it was: say so, and leave the window open to retry.
    List1->addItems(failures);
    Ui::dialogs().beep();
    Ui::dialogs().message(QStringLiteral("Ci sono errori negli archivi. Rilanciare di nuovo la "
                                         "ricostruzione degli indici e verificare se il problema "
                                         "si risolve."),
                          QStringLiteral("Attenzione"), Ui::Icon::Information);
    WriteActivityLog(m_session, QStringLiteral("Effettuata ricostruzione indici (errori)"));
    command1->setEnabled(true);
    Command2->setEnabled(true);
}

} // namespace Archives
