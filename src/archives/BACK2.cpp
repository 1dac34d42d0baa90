/*
 * Restore dialog: the user picks a backup zip, chooses between restoring in place or into another
 * existing folder, and decides whether the company registry files come back too. The constructor
 * builds and lays out the controls, wires the buttons and runs Form_Load. Command2_Click checks
 * the inputs, packs them into a RestoreChoice and hands it to RunRestore, with callbacks that move
 * the progress bar and answer disk prompts. The dialog stays busy for the whole run and closes
 * once the result has been shown.
 */
#include "archives/BACK2.h"

#include "archives/keptfiles.h"
#include "archives/restore.h"
#include "core/errorreport.h"
#include "core/session.h"
#include "forms/SCANN2.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace Archives {

namespace {

constexpr int PathLength = 260;

const QString RegistryCaption = QStringLiteral(
    "Ripristina dati elenco aziende: questa funzione effettua il ripristino anche dei file delle "
    "scelte iniziali relativi a tutte le aziende aperte nel programma. Tale funzione non deve "
    "essere selezionata se sono state create o cancellate altre aziende dopo aver eseguito la "
    "copia di backup. Per ulteriori informazioni consultare il manuale d'uso.");

} // namespace

BACK2::BACK2(Session &session, QWidget *parent) : BusyDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("BACK2"));
    setWindowTitle(QStringLiteral("Ripristino archivi"));

    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    // Both path boxes accept at most PathLength characters.
    Forms::LimitText(Text1, PathLength);
    command1 = Forms::NamedButton(QStringLiteral("&Sfoglia"), "command1", this);
    Option1 = Forms::NamedControl<QRadioButton>(QStringLiteral("Posizione originale"), "Option1", this);
    Option2 = Forms::NamedControl<QRadioButton>(QStringLiteral("Directory alternativa"), "Option2", this);
    text2 = Forms::Named(new QLineEdit(this), "text2");
    Forms::LimitText(text2, PathLength);
    command4 = Forms::NamedButton(QStringLiteral("S&foglia"), "command4", this);
    Check1 = Forms::NamedControl<QCheckBox>(QString(), "Check1", this);
    // The long caption is a separate word-wrapping label, and the check box's own text is left
    // empty, so the caption can wrap over several lines.
    auto *checkText = new QLabel(RegistryCaption, this);
    checkText->setWordWrap(true);
    checkText->setBuddy(Check1);
    Label2 = Forms::NamedControl<QLabel>(
        QStringLiteral("Attenzione: gli archivi saranno sostituiti con quelli di backup"), "Label2",
        this);
    ProgressBar1 = Forms::Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Command2 = Forms::NamedButton(QStringLiteral("OK"), "Command2", this);
    command3 = Forms::NamedButton(QStringLiteral("&Annulla"), "command3", this);
    Forms::SetClosingButton(command3);

    // Restoring in place is the default, so the alternative-folder box starts disabled;
    // Option_Click enables it only while Option2 is checked.
    Option1->setChecked(true);
    text2->setEnabled(false);
    Check1->setChecked(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Unità e nome file di backup"), this), 0, 0, 1, 2);
    grid->addWidget(Text1, 1, 0);
    grid->addWidget(command1, 1, 1);
    grid->addWidget(Option1, 2, 0, 1, 2);
    grid->addWidget(Option2, 3, 0, 1, 2);
    grid->addWidget(text2, 4, 0);
    grid->addWidget(command4, 4, 1);
    // Check1 and its caption share row 5, column 0; the caption spans both columns, and its
    // indent, set below, keeps its text clear of the box.
    grid->addWidget(Check1, 5, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(checkText, 5, 0, 1, 2, Qt::AlignTop);
    grid->setColumnMinimumWidth(0, 360);
    grid->addWidget(Label2, 6, 0, 1, 2);
    grid->addWidget(ProgressBar1, 7, 0, 1, 2);
    // The long caption stands beside its box.
    checkText->setIndent(24);
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({Command2, command3}));

    // These two buttons are registered with BusyDialog's busy state, which Command2_Click switches
    // on and off around the restore.
    setBusyButtons({Command2, command3});
    connect(command1, &QPushButton::clicked, this, &BACK2::command1_Click);
    connect(command4, &QPushButton::clicked, this, &BACK2::command4_Click);
    // Only Option1's toggled signal is connected; with two exclusive radio buttons, it fires on
    // every switch in either direction.
    connect(Option1, &QRadioButton::toggled, this, &BACK2::Option_Click);
    connect(Command2, &QPushButton::clicked, this, &BACK2::Command2_Click);
    connect(command3, &QPushButton::clicked, this, &BACK2::command3_Click);

    Form_Load();
}

void BACK2::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    adjustSize();
    Forms::CentreWindow(*this);
}

void BACK2::command1_Click()
{
    // Whatever the file dialog returns replaces the path, which Command2_Click checks again before
    // any work.
    Text1->setText(Ui::dialogs().openFile(QString(), QString(), QStringLiteral("Backup (*.zip)")));
}

void BACK2::command4_Click()
{
    Forms::SCANN2 picker(m_session, this);
    Ui::dialogs().execModal(picker);
    // The folder is read after the modal picker has closed, and Command2_Click still checks that
    // it exists.
    text2->setText(picker.chosenFolder());
}

void BACK2::Option_Click()
{
    text2->setEnabled(Option2->isChecked());
}

void BACK2::Command2_Click()
{
    // The checks run in order: an empty path, then a path that is not an existing file, then, only
    // for the alternative folder, an empty or missing folder; each one beeps, focuses the
    // offending box and leaves the dialog open.
    if (Text1->text().isEmpty()) {
        Ui::dialogs().beep();
        Text1->setFocus();
        return;
    }
    if (!QFileInfo(Text1->text()).isFile()) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("Il file di backup indicato non esiste"),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        Text1->setFocus();
        return;
    }
    RestoreChoice choice;
    choice.archivePath = Text1->text();
    choice.alternativeFolder = Option2->isChecked();
    choice.folder = text2->text();
    choice.restoreRegistry = Check1->isChecked();
    if (choice.alternativeFolder && (choice.folder.isEmpty() || !QFileInfo(choice.folder).isDir())) {
        Ui::dialogs().beep();
        text2->setFocus();
        return;
    }

    Archive::Events events;
    // Excluding user input lets the bar repaint during a long restore without the user's clicks
    // reaching the dialog.
    events.progress = [this](int percent) {
        ProgressBar1->setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The return value tells the restore whether to go on: true only when it asks for the first
    // disk or disk N and the user answers OK. Every other message is shown if it has text and
    // returns false. Any "%d" in the text becomes the disk number, e.g. 2.
    events.message = [](int code, int subCode, int disk) {
        const QString text = RestoreMessageText(code, subCode).replace(QLatin1String("%d"),
                                                                      QString::number(disk));
        if (code == Archive::RestoreRequest
            && (subCode == Archive::InsertDiskN || subCode == Archive::InsertFirstDisk))
            return Ui::dialogs().ask(text, QString(), Ui::Buttons::OkCancel, Ui::Answer::Ok,
                                     Ui::Icon::Information)
                == Ui::Answer::Ok;
        if (!text.isEmpty())
            Ui::dialogs().message(text, QString(), Ui::Icon::Exclamation);
        return false;
    };

    setBusy(true);
    RestoreResult result;
    QString refusedFile;
    {
        Ui::BusyCursor busy;
        KeptFilesClosed closed(m_session, ArchiveRunPositions);
        result = RunRestore(m_session, choice, events, Archive::VolumeDrive(), &refusedFile);
    }
    setBusy(false);

    // The result is always shown, with an information icon only when the files were restored; only
    // a successful restore is logged, and the dialog closes either way.
    Ui::dialogs().beep();
    const bool restored = result == RestoreResult::Restored;
    Ui::dialogs().message(RestoreResultText(result, refusedFile), QString(),
                          restored ? Ui::Icon::Information : Ui::Icon::Exclamation);
    if (restored)
        WriteActivityLog(m_session, RestoreLogMessage(choice));
    accept();
}

void BACK2::command3_Click()
{
    // Cancel is ignored while the restore is running.
    if (!isBusy())
        close();
}

} // namespace Archives
