/*
 * Asks for the company and the working year and, on OK, hands both to ApplyCompanyChoice, which
 * opens that pair's files. Form_Load fills the company list once and preselects the remembered
 * last company. Choosing the company, or leaving its combo, rebuilds the year list; choosing a
 * year, or leaving the year combo, looks the company up again. On success the main window, when
 * there is one, is told of the choice, the information message may follow, and the dialog is
 * accepted; on any failure it stays open for another try.
 */
#include "shell/SCELTA.h"

#include "core/session.h"
#include "platform/ui/dialogs.h"
#include "shell/MDIForm1.h"
#include "shell/MESSPUB.h"
#include "shell/companychoice.h"
#include "forms/windowroutines.h"
#include "forms/fieldrules.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Shell {

SCELTA::SCELTA(Session &session, MDIForm1 *mainWindow, QWidget *parent)
    : QDialog(parent), m_session(session), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("SCELTA"));
    setWindowTitle(QStringLiteral("Scelte iniziali"));

    Label1 = new QLabel(QStringLiteral("Azienda"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Typing is allowed but never adds items: every lookup works on currentText, whether the text
    // was picked or typed.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumWidth(280);
    Label2 = new QLabel(QStringLiteral("Anno di lavoro"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("command1"));
    command1->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Combo1, 1, 0);
    layout->addWidget(Label2, 0, 1);
    layout->addWidget(Combo2, 1, 1);
    layout->addWidget(command1, 2, 1, Qt::AlignRight);

    // activated fires only when the user picks an item, so the setCurrentIndex calls below never
    // re-enter these handlers.
    connect(Combo1, &QComboBox::activated, this, &SCELTA::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &SCELTA::Combo2_Click);
    connect(command1, &QPushButton::clicked, this, &SCELTA::command1_Click);
    Combo1->installEventFilter(this);
    Combo2->installEventFilter(this);
    // Enter moves from the company to the year, and there confirms.
    connect(Combo1->lineEdit(), &QLineEdit::returnPressed, this, [this] { Combo2->setFocus(); });
    connect(Combo2->lineEdit(), &QLineEdit::returnPressed, this, &SCELTA::command1_Click);

    Form_Load();
}

bool SCELTA::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !Forms::IsWindowClosing(this)) {
        // The line edit inside loses the focus to its own pop-up list too.
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (combo && !combo->view()->isVisible()) {
            if (combo == Combo1)
                Combo1_LostFocus();
            else if (combo == Combo2)
                Combo2_LostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SCELTA::keyPressEvent(QKeyEvent *event)
{
    // Esc would close the window and with it the whole program: only the
    // close box does that.
    if (event->key() == Qt::Key_Escape) {
        // The event is accepted and not passed on, which keeps QDialog from rejecting the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SCELTA::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    adjustSize();
    Forms::CentreWindow(*this);

    Combo1->addItems(ListCompanies(m_session));
    // Filling an empty combo selects its first item; clearing the selection leaves nothing chosen
    // unless the saved name matches below.
    Combo1->setCurrentIndex(-1);

    // One message for a missing or unreadable file is enough.
    const std::optional<QString> last = ReadLastCompany(m_session.programFolder);
    if (!last) {
        Ui::dialogs().message(QStringLiteral("Non è stato trovato il file www"),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        return;
    }
    // The comparison is exact and case-sensitive; with no match the company stays unselected, and
    // with duplicate names the last match wins.
    for (int row = 0; row < Combo1->count(); ++row) {
        if (Combo1->itemText(row) == *last)
            Combo1->setCurrentIndex(row);
    }
}

void SCELTA::buildYearList(bool fromClick)
{
    const QString name = Combo1->currentText();
    // An empty name returns before the clear, so the year list keeps whatever it already had.
    if (name.isEmpty())
        return;
    Combo2->clear();
    const auto company = FindCompanyByName(m_session, name, fromClick ? 1294 : 1295);
    // An unknown company leaves the year list empty.
    if (!company)
        return;
    Combo2->addItems(ProbeWorkingYears(m_session.programFolder, company->first));
    // Filling an empty list selects its first (oldest) year: only the rules
    // below select one.
    Combo2->setCurrentIndex(-1);
    // A click picks the last year in the list, while a focus loss picks none. The current calendar
    // year, when it is listed, overrides both: with three years listed and the current year
    // second, either path ends on the second.
    if (fromClick && Combo2->count() > 0)
        Combo2->setCurrentIndex(Combo2->count() - 1);
    const int current = Combo2->findText(QString::number(QDate::currentDate().year()));
    if (current >= 0)
        Combo2->setCurrentIndex(current);
}

void SCELTA::Combo1_Click()
{
    buildYearList(true);
}

void SCELTA::Combo1_LostFocus()
{
    buildYearList(false);
}

void SCELTA::rereadCompany(qint16 position)
{
    // Runs only when both fields are filled; the returned record is not used here.
    if (!Combo1->currentText().isEmpty() && !Combo2->currentText().isEmpty())
        FindCompanyByName(m_session, Combo1->currentText(), position);
}

void SCELTA::Combo2_Click()
{
    rereadCompany(1296);
}

void SCELTA::Combo2_LostFocus()
{
    rereadCompany(1299);
}

void SCELTA::command1_Click()
{
    const ChoiceOutcome outcome =
        ApplyCompanyChoice(m_session, Combo1->currentText(), Combo2->currentText());
    // An empty field is ignored without a message, and the dialog stays open.
    if (outcome.result == ChoiceResult::NothingChosen)
        return;
    if (outcome.result == ChoiceResult::ArchivesNotOpened) {
        Ui::dialogs().message(QStringLiteral("Archivi azienda non aperti"), QStringLiteral("Errore"),
                              Ui::Icon::Exclamation);
        return;
    }
    // Stored before accepting, so company() is valid once exec returns.
    m_company = outcome.company;
    if (m_mainWindow)
        m_mainWindow->ShowCompanyChoice(m_session.workingYear, outcome.company);
    // The message runs modally over this dialog, before it closes, and only when a count was
    // written and is one of the information counts.
    if (outcome.choiceCount && IsInformationCount(*outcome.choiceCount)) {
        MESSPUB message(m_session, this);
        Ui::dialogs().execModal(message);
    }
    accept();
}

} // namespace Shell
