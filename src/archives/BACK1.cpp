/*
 * Runs the backup window. The user picks a company, a year, an archive name and either a folder or
 * a disc writer; OK checks these and runs RunBackup while the kept files are closed. A folder
 * backup is recorded with RecordBackup as soon as RunBackup succeeds. A disc backup first
 * compresses into the program's Temp folder; StartDiscWrite then hands the archive to the
 * Disc::Writer, and only discCompleted records it, using the choice kept in m_lastChoice. The
 * writer's progress, completion and error signals drive the progress bar and messages. Command2
 * closes the window only while it is not busy.
 */
#include "archives/BACK1.h"

#include "archives/backup.h"
#include "archives/keptfiles.h"
#include "core/companyregistry.h"
#include "core/discerrors.h"
#include "core/session.h"
#include "forms/drivefolders.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/disc/discwriter.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>

#include <cmath>

namespace Archives {

namespace {

// Character limits passed to LimitText or NamedCompletingCombo for the fields built below.
constexpr int ArchiveNameLength = 200;
constexpr int VolumeLabelLength = 32;   // what an ISO 9660 volume name holds
constexpr int CompanyNameLength = 40;
constexpr int YearLength = 4;
constexpr int WriterNameLength = 80;
constexpr int SpeedLength = 8;

void repaintNow()
{
    // Lets pending paint events run during long work without handling the user's clicks or keys.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void setGrey(QWidget *control, bool grey)
{
    // A grey background marks a control as not in use; an empty style sheet restores the default
    // look.
    control->setStyleSheet(grey ? QStringLiteral("background-color: #E0E0E0;") : QString());
}

} // namespace

// Lists speeds from the highest down: steps of 4 while above 4, then halving with rounding to
// nearest. For 16 this gives 16x, 12x, 8x, 4x, 2x, 1x; for 6 it gives 6x, 2x, 1x. A maximum below
// 1 gives only "Default".
QStringList WriteSpeedEntries(int maxSpeed)
{
    if (maxSpeed < 1)
        return {QStringLiteral("Default")};
    QStringList entries;
    for (int n = maxSpeed; n > 0;) {
        entries.append(QString::number(n) + QLatin1Char('x'));
        n = n > 4 ? n - 4 : int(std::nearbyint(n / 2.0));
    }
    return entries;
}

BACK1::BACK1(Session &session, QWidget *parent) : BusyDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("BACK1"));
    setWindowTitle(QStringLiteral("Backup archivi"));

    Combo1 = Forms::NamedCompletingCombo("Combo1", CompanyNameLength, this);
    Combo2 = Forms::NamedCompletingCombo("Combo2", YearLength, this);
    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    Forms::LimitText(Text1, ArchiveNameLength);
    Drive1 = Forms::Named(new QComboBox(this), "Drive1");
    Dir1 = Forms::Named(new QTreeView(this), "Dir1");
    // DriveFolders ties the drive combo to the folder tree; chosenFolder reads its open folder.
    m_folders = new Forms::DriveFolders(Drive1, Dir1, this);
    Check2 = Forms::NamedControl<QCheckBox>(QStringLiteral("Backup degli archivi comuni"), "Check2", this);
    Check1 = Forms::NamedControl<QCheckBox>(QStringLiteral("Multivolume"), "Check1", this);
    Check3 = Forms::NamedControl<QCheckBox>(QStringLiteral("Backup di tutti gli archivi "), "Check3", this);
    Check4 = Forms::NamedControl<QCheckBox>(QStringLiteral("Backup su masterizzatore "), "Check4", this);
    cboDevices = Forms::NamedCompletingCombo("cboDevices", WriterNameLength, this);
    cboWriteSpeed = Forms::NamedCompletingCombo("cboWriteSpeed", SpeedLength, this);
    text90 = Forms::Named(new QLineEdit(this), "text90");
    Forms::LimitText(text90, VolumeLabelLength);
    Label4 = Forms::NamedControl<QLabel>(QStringLiteral("Unità"), "Label4", this);
    Label5 = Forms::NamedControl<QLabel>(QStringLiteral("Directory"), "Label5", this);
    Label6 = Forms::NamedControl<QLabel>(QStringLiteral("Drive"), "Label6", this);
    Label7 = Forms::NamedControl<QLabel>(QStringLiteral("Velocità"), "Label7", this);
    Label8 = Forms::NamedControl<QLabel>(QStringLiteral("Etichetta di volume"), "Label8", this);
    Label50 = Forms::NamedControl<QLabel>(QString(), "Label50", this);
    ProgressBar1 = Forms::Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    // The disc controls start grey, with the volume label and its labels disabled, and common
    // files checked.
    Check2->setChecked(true);
    for (QWidget *grey : {static_cast<QWidget *>(cboDevices), static_cast<QWidget *>(cboWriteSpeed),
                          static_cast<QWidget *>(text90)})
        setGrey(grey, true);
    text90->setEnabled(false);
    for (QLabel *label : {Label6, Label7, Label8})
        label->setEnabled(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Azienda"), this), 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Anno"), this), 1, 0);
    grid->addWidget(Combo2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nome file di backup"), this), 2, 0);
    grid->addWidget(Text1, 2, 1);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(Drive1, 3, 1);
    grid->addWidget(Label5, 4, 0, Qt::AlignTop);
    grid->addWidget(Dir1, 4, 1);
    grid->addWidget(Check2, 5, 1);
    grid->addWidget(Check1, 6, 1);
    grid->addWidget(Check3, 7, 1);
    grid->addWidget(Check4, 8, 1);
    grid->addWidget(Label6, 9, 0);
    grid->addWidget(cboDevices, 9, 1);
    grid->addWidget(Label7, 10, 0);
    grid->addWidget(cboWriteSpeed, 10, 1);
    grid->addWidget(Label8, 11, 0);
    grid->addWidget(text90, 11, 1);
    grid->addWidget(Label50, 12, 0, 1, 2);
    grid->addWidget(ProgressBar1, 13, 0, 1, 2);
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({command1, Command2}));

    setBusyButtons({command1, Command2});
    // activated fires only on a user's choice, not on setCurrentIndex, so Form_Load calls
    // Combo1_Click itself.
    connect(Combo1, &QComboBox::activated, this, &BACK1::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &BACK1::Combo2_Click);
    connect(Check3, &QCheckBox::clicked, this, &BACK1::Check3_Click);
    connect(Check4, &QCheckBox::clicked, this, &BACK1::Check4_Click);
    connect(Drive1, &QComboBox::activated, this, &BACK1::Drive1_Change);
    connect(cboDevices, &QComboBox::activated, this, &BACK1::cboDevices_Click);
    connect(command1, &QPushButton::clicked, this, &BACK1::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &BACK1::Command2_Click);

    Form_Load();
}

BACK1::~BACK1() = default;

QString BACK1::chosenFolder() const
{
    return m_folders->openFolder();
}

void BACK1::setChosenFolder(const QString &folder)
{
    // The drive combo follows only when the folder could be opened.
    if (m_folders->setOpenFolder(folder))
        m_folders->showDriveOf(folder);
}

void BACK1::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    resize(560, 640);
    Forms::CentreWindow(*this);

    Combo1->addItems(ListRegisteredCompanies(m_session));
    // The company in use, as the status bar names it; where the registry has
    // no such name, none: another company is never proposed in its place.
    Combo1->setCurrentIndex(Combo1->findText(m_session.company.name));
    // The year list is filled from the company, which setCurrentIndex alone would not do.
    if (Combo1->currentIndex() >= 0)
        Combo1_Click();
    // The session's working year, when the company has files of it, replaces the current year that
    // Combo1_Click chose.
    const int year = Combo2->findText(m_session.workingYear);
    if (year >= 0)
        Combo2->setCurrentIndex(year);
    FillWriterList();
    setChosenFolder(QDir::homePath());
    // The name is set last, from the company and year now shown.
    setDefaultName();
}

void BACK1::setDefaultName()
{
    Text1->setText(DefaultBackupName(Combo1->currentText(), Combo2->currentText()));
}

void BACK1::Combo1_Click()
{
    // With no company text, the year list and name stay as they were.
    if (Combo1->currentText().isEmpty())
        return;
    Combo2->clear();
    // company->first is the code whose folders are probed for working years.
    const auto company = FindCompanyByName(m_session, Combo1->currentText(), 1294);
    if (company) {
        Combo2->addItems(ProbeWorkingYears(m_session.programFolder, company->first));
        // The current calendar year is selected when the company has files of it.
        const int thisYear = Combo2->findText(QString::number(QDate::currentDate().year()));
        if (thisYear >= 0)
            Combo2->setCurrentIndex(thisYear);
    }
    setDefaultName();
}

void BACK1::Combo2_Click()
{
    setDefaultName();
}

void BACK1::Check3_Click()
{
    // The name follows the check box: the all-files name when checked, otherwise one built from
    // company and year.
    Text1->setText(Check3->isChecked()
                       ? AllFilesBackupName()
                       : CompanyBackupName(Combo1->currentText(), Combo2->currentText()));
}

void BACK1::Check4_Click()
{
    const bool disc = Check4->isChecked();
    // A disc backup swaps the folder controls for the writer controls and rules out multivolume.
    if (disc) {
        cboDevices->setEnabled(true);
        cboWriteSpeed->setEnabled(true);
    }
    setGrey(cboDevices, !disc);
    setGrey(cboWriteSpeed, !disc);
    text90->setEnabled(disc);
    setGrey(text90, !disc);
    for (QLabel *label : {Label6, Label7, Label8})
        label->setEnabled(disc);
    Label4->setEnabled(!disc);
    Label5->setEnabled(!disc);
    Drive1->setEnabled(!disc);
    Dir1->setEnabled(!disc);
    setGrey(Drive1, disc);
    setGrey(Dir1, disc);
    if (disc)
        Check1->setChecked(false);
    Check1->setEnabled(!disc);
}

void BACK1::Drive1_Change(int row)
{
    m_folders->changeDrive(row);
    const QString drive = Drive1->currentText();
    // Choosing drive a: checks multivolume; command1_Click does the same again before running.
    if (drive.compare(QLatin1String("a:"), Qt::CaseInsensitive) == 0)
        Check1->setChecked(true);
}

void BACK1::FillWriterList()
{
    cboDevices->clear();
    // Stays -1 until a writer is chosen; discChecksPass refuses a disc backup while it is -1.
    SelectedWriterIndex = -1;
    m_writer = Disc::createWriter();
    // Without a writer factory result, both device and speed lists stay empty.
    if (!m_writer)
        return;
    // These connections carry the asynchronous disc write back into the window after
    // StartDiscWrite.
    connect(m_writer.get(), &Disc::Writer::progress, this, &BACK1::discProgress);
    connect(m_writer.get(), &Disc::Writer::writeCompleted, this, &BACK1::discCompleted);
    connect(m_writer.get(), &Disc::Writer::writeError, this, &BACK1::discError);
    cboDevices->addItems(m_writer->writers());
    if (cboDevices->count() > 0) {
        cboDevices->setCurrentIndex(0);
        cboDevices_Click();
    }
}

void BACK1::cboDevices_Click()
{
    const int index = cboDevices->currentIndex();
    // A failed chooseWriter gives -1, and the speed list then falls back to "Default".
    SelectedWriterIndex = m_writer && m_writer->chooseWriter(index) ? index : -1;
    FillSpeedList();
}

void BACK1::FillSpeedList()
{
    cboWriteSpeed->clear();
    cboWriteSpeed->addItems(WriteSpeedEntries(SelectedWriterIndex >= 0 && m_writer
                                                  ? m_writer->maxWriteSpeed()
                                                  : 0));
    cboWriteSpeed->setCurrentIndex(0);
}

bool BACK1::discChecksPass()
{
    if (SelectedWriterIndex == -1) {
        Ui::dialogs().message(QStringLiteral("Non esiste, o non è stato selezionato, un "
                                             "masterizzatore supportato"),
                              QString(), Ui::Icon::Information);
        return false;
    }
    // Reached only with a writer chosen, and a chosen index implies m_writer is set.
    if (!m_writer->hasWritableDisc()) {
        Ui::dialogs().message(QStringLiteral("Inserire un CD registrabile prima di proseguire"),
                              QString(), Ui::Icon::Information);
        return false;
    }
    return true;
}




// The checks run in order: company, year, name, name rules, disc, known company, files of the
// year. The first failure beeps, explains and focuses its field, and nothing is written before all
// of them pass.
void BACK1::command1_Click()
{
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    const auto refuse = [](const QString &text, QWidget *field) {
        Ui::dialogs().beep();
        Ui::dialogs().message(text, QStringLiteral("Errore"), Ui::Icon::Exclamation);
        field->setFocus();
    };
    if (Combo1->currentText().isEmpty()) {
        refuse(QStringLiteral("Indicare l'azienda di cui effettuare il backup"), Combo1);
        return;
    }
    if (Combo2->currentText().isEmpty()) {
        refuse(QStringLiteral("Indicare l'anno di cui effettuare il backup"), Combo2);
        return;
    }
    const QString name = Text1->text();
    if (name.isEmpty()) {
        refuse(QStringLiteral("Indicare il nome del file di backup"), Text1);
        return;
    }
    if (const auto problem = BackupNameProblem(name)) {
        refuse(*problem, Text1);
        return;
    }
    const bool disc = Check4->isChecked();
    if (disc && !discChecksPass())
        return;
    // The company is looked up again from the combo's text as it stands now; its code decides
    // which files go into the archive.
    const auto company = FindCompanyByName(m_session, Combo1->currentText(), 0);
    if (!company) {
        // Without its code the archive would hold another company's files.
        refuse(QStringLiteral("L'azienda indicata non è presente nell'elenco aziende: il backup "
                              "non è stato effettuato"),
               Combo1);
        return;
    }
    // A year the company has no files of would give an archive without them.
    if (!ProbeWorkingYears(m_session.programFolder, company->first)
             .contains(Combo2->currentText())) {
        refuse(QStringLiteral("L'azienda indicata non ha archivi dell'anno %1: il backup non è "
                              "stato effettuato")
                   .arg(Combo2->currentText()),
               Combo2);
        return;
    }

    BackupChoice choice;
    choice.companyCode = company->first;
    choice.year = Combo2->currentText();
    choice.commonFiles = Check2->isChecked();
    choice.allFiles = Check3->isChecked();
    // Drive a: forces multivolume on, and a disc backup forces it off, whatever the check box
    // said.
    if (Drive1->currentText().compare(QLatin1String("a:"), Qt::CaseInsensitive) == 0)
        Check1->setChecked(true);
    if (disc)
        Check1->setChecked(false);

    QString archivePath;
    // A disc archive is built as programFolder + "Temp/" + name + ".zip"; DiscArchivePath keeps it
    // without ".zip" for StartDiscWrite.
    if (disc) {
        Forms::EnsureTempFolder(m_session);
        DiscArchivePath = m_session.programFolder + QStringLiteral("Temp/") + name;
        archivePath = DiscArchivePath + QStringLiteral(".zip");
        Label50->setText(QStringLiteral("Compressione file"));
        repaintNow();
    } else {
        archivePath = ArchivePath(chosenFolder(), name);
    }

    Archive::Events events;
    events.progress = [this](int percent) {
        ProgressBar1->setValue(percent);
        repaintNow();
    };
    // InsertDisk asks with OK and Cancel and continues only on OK; any other code shows its text,
    // if there is one, and returns false.
    events.message = [](int code, int, int disk) {
        const QString text = BackupMessageText(code, disk);
        if (code == Archive::InsertDisk)
            return Ui::dialogs().ask(text, QString(), Ui::Buttons::OkCancel, Ui::Answer::Ok,
                                     Ui::Icon::Information)
                == Ui::Answer::Ok;
        if (!text.isEmpty())
            Ui::dialogs().message(text, QString(), Ui::Icon::Exclamation);
        return false;
    };

    setBusy(true);
    int result;
    {
        Ui::BusyCursor busy;
        KeptFilesClosed closed(m_session, ArchiveRunPositions);
        result = RunBackup(m_session, choice, archivePath, Check1->isChecked(), events);
    }
    setBusy(false);

    Ui::dialogs().beep();
    // A successful disc compression shows no message here; discCompleted reports the written disc.
    if (!disc) {
        if (result == Archive::Ok)
            Ui::dialogs().message(QStringLiteral("Operazione effettuata"), QString(),
                                  Ui::Icon::Information);
        else
            Ui::dialogs().message(QStringLiteral("Il backup non è stato effettuato"), QString(),
                                  Ui::Icon::Exclamation);
    } else if (result != Archive::Ok) {
        Ui::dialogs().message(QStringLiteral("L'operazione di compressione file non è stata "
                                             "effettuata. La scrittura su disco non sarà "
                                             "effettuata."),
                              QString(), Ui::Icon::Exclamation);
    }
    ProgressBar1->setValue(0);
    Label50->clear();

    // A failed backup records nothing and keeps the earlier m_lastChoice.
    if (result != Archive::Ok)
        return;
    // Kept for discCompleted, which runs later from the writer's signal.
    m_lastChoice = choice;
    if (disc) {
        StartDiscWrite();
        return;  // the log entry and the marker wait for the disc
    }
    // The company is recorded by the name now in Combo1.
    RecordBackup(m_session, Combo1->currentText(), choice);
}

void BACK1::StartDiscWrite()
{
    setBusy(true);
    // The busy cursor outlives this method; discCompleted or discError releases it, or the failed
    // start just below.
    m_discCursor = std::make_unique<Ui::BusyCursor>();
    Label50->setText(QStringLiteral("Scrittura su disco"));
    // The disc gets the file under its own name: a name of "backup" becomes "backup.zip" on the
    // disc.
    const QString archiveName = QFileInfo(DiscArchivePath).fileName() + QStringLiteral(".zip");
    m_writer->setFile(DiscArchivePath + QStringLiteral(".zip"), archiveName);
    m_writer->setVolumeLabel(text90->text());
    if (!m_writer->startWrite()) {
        m_discCursor.reset();
        Ui::dialogs().message(QStringLiteral("Disc Write could not be started."), QString(),
                              Ui::Icon::Critical);
        setBusy(false);
        Label50->clear();
    }
}

void BACK1::discProgress(int value)
{
    // The writer's value is halved before it reaches the bar: 100 shows as 50.
    ProgressBar1->setValue(value / 2);
    repaintNow();
}

void BACK1::discCompleted()
{
    // The bar is shown full before the completion message.
    ProgressBar1->setValue(ProgressBar1->maximum());
    m_discCursor.reset();
    // Only a backup that reached the disc counts as made.
    RecordBackup(m_session, Combo1->currentText(), m_lastChoice);
    Ui::dialogs().message(QStringLiteral("Operazione di scrittura su CD completata"), QString(),
                          Ui::Icon::Information);
    setBusy(false);
    Label50->clear();
    ProgressBar1->setValue(0);
}

void BACK1::discError(int kind, int code)
{
    m_discCursor.reset();
    // The error text combines kind, code and the writer's extended text.
    Ui::dialogs().message(DescribeDiscWriteError(kind, code, m_writer->extendedErrorText()),
                          QStringLiteral("Operazione di scrittura non effettuata causa errore"),
                          Ui::Icon::Exclamation);
    setBusy(false);
    Label50->clear();
    ProgressBar1->setValue(0);
}

void BACK1::Command2_Click()
{
    // While a backup or disc write runs, Annulla does nothing.
    if (!isBusy())
        close();
}

} // namespace Archives
