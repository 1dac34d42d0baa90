/*
 * Rebuilds the chart's running totals from a modal dialog. OK runs RebuildRunningTotals with
 * callbacks that size and advance the progress bar, and the dialog accepts once the rebuild
 * returns. While the rebuild runs, both buttons are disabled and m_running blocks a second start,
 * closing the window and key presses; Annulla simply rejects.
 */
#include "ledger/RICO.h"

#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "ledger/runningtotals.h"
#include "platform/ui/busycursor.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace Ledger {

namespace {
// The bar's end as the window is designed, kept when the journal counter is 0.
constexpr int DesignedMaximum = 100;
} // namespace

RICO::RICO(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("RICO"));
    setWindowTitle(QStringLiteral("Ricostruzione progressivi"));

    Label1 = Forms::NamedControl<QLabel>(
        QStringLiteral("Ricostruzione dei progressivi del piano dei conti"), "Label1", this);
    ProgressBar1 = Forms::Named(new QProgressBar(this), "ProgressBar1");
    // The bar keeps this range until the rebuild reports a maximum.
    ProgressBar1->setRange(0, DesignedMaximum);
    ProgressBar1->setValue(0);
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);
    command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

    auto *content = new QVBoxLayout;
    content->addWidget(Label1);
    content->addWidget(ProgressBar1);
    Forms::ContentAboveButtons(*this, content, Forms::ButtonRow({command1, Command2}));
    resize(440, 130);

    connect(command1, &QPushButton::clicked, this, &RICO::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RICO::Command2_Click);

    Form_Load();
}

void RICO::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
}

void RICO::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred on its first show only, so it stays where the user moves it.
    if (!m_placed) {
        m_placed = true;
        Forms::CentreWindow(*this);
    }
}

void RICO::command1_Click()
{
    // Guards against a second click arriving while the first rebuild is still running.
    if (m_running)
        return;
    m_running = true;
    command1->setEnabled(false);
    Command2->setEnabled(false);
    // The busy cursor is released before accept(), so the normal cursor is back by the time the
    // dialog closes.
    Ui::BusyCursor busy;
    RebuildProgress progress;
    progress.setMaximum = [this](qint64 maximum) {
        // The line count is a qint64; for example, a count above 2147483647 sets the bar's end to
        // the int maximum instead of wrapping around.
        ProgressBar1->setMaximum(int(qMin<qint64>(maximum, std::numeric_limits<int>::max())));
    };
    progress.setValue = [this](qint64 lines) {
        // A counter behind its journal must not push the bar past its end.
        ProgressBar1->setValue(int(qMin<qint64>(lines, ProgressBar1->maximum())));
    };
    RebuildRunningTotals(m_session, progress);
    busy.release();
    m_running = false;
    accept();
}

void RICO::Command2_Click()
{
    reject();
}

void RICO::closeEvent(QCloseEvent *event)
{
    // The run cannot be stopped half-way: its one transaction either lands or not.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RICO::keyPressEvent(QKeyEvent *event)
{
    // Without this check, QDialog's own key handling would turn Escape into reject() in the middle
    // of a run.
    if (m_running)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace Ledger
