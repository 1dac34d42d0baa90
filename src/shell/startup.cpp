/*
 * Carries the program from launch to a chosen company. RunStartup takes the single-instance lock,
 * holds the program folder while it opens the company file and vatCodeFile and loads the
 * parameters, shows the main window, checks the printer's fonts, and then asks for a company
 * through the environment's chooser. Every refusal after the company file is tried goes through
 * endStartup, so the session's open files are closed before the result reaches the caller.
 * ConnectShellCommands hangs the exit, the company change, the print-preview background and the
 * window openers on the main window, each opener holding only a guarded pointer to it.
 */
#include "shell/startup.h"

#include "accounts/accountentryopener.h"
#include "archives/restore.h"
#include "documents/windowopener.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/parameters.h"
#include "core/postinglock.h"
#include "core/session.h"
#include "core/settingsapplied.h"
#include "platform/os/fonts.h"
#include "platform/isam/folderlock.h"
#include "platform/print/ANTEP.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"
#include "shell/MDIForm1.h"
#include "shell/SCELTA.h"
#include "shell/companychoice.h"
#include "shell/desktopservices.h"
#include "shell/exitroutine.h"
#include "forms/windowroutines.h"
#include "ledger/visched.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPointer>

namespace Shell {

namespace {

// Compared case-sensitively with the printer's font families, so spelling and capitals must match
// the family name exactly.
const QString CourierNew = QStringLiteral("Courier New");


// The common exit of every failing step from the company file onward. AlreadyRunning and
// FolderRefused return directly because no data file is open by then.
StartupResult endStartup(Session &session, StartupResult result)
{
    CloseOpenSessionFiles(session);
    return result;
}

} // namespace

// Converts native separators and appends one '/'. For example, "C:\Prog" becomes "C:/Prog/",
// "/opt/prog/" is left as it is, and an empty string becomes "/".
QString ProgramFolderOf(const QString &executableFolder)
{
    QString folder = QDir::fromNativeSeparators(executableFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

StartupEnvironment ProgramEnvironment(const QString &programFolder)
{
    StartupEnvironment environment;
    environment.programFolder = programFolder;
    environment.printerFonts = []() -> std::optional<QStringList> {
        return Os::printerFontFamilies();
    };
    environment.chooseCompany = &ChooseCompany;
    return environment;
}

void LoadParameters(Session &session)
{
    // Without its settings the program would print with size 0 on pages of
    // 0 lines: take those of a fresh installation instead.
    if (!ReadParameters(session))
        session.parameters = DefaultParameters();
}

StartupResult RunStartup(MDIForm1 &mainWindow, Session &session, InstanceLock &instanceLock,
                         const StartupEnvironment &environment)
{
    if (!instanceLock.tryLock()) {
        Ui::dialogs().message(QStringLiteral("Programma già in esecuzione"), QString(),
                              Ui::Icon::Critical);
        return StartupResult::AlreadyRunning;
    }

    session.programFolder = environment.programFolder;
    Ui::BusyCursor busy;
    // Held until the kept files are open: no restore begins meanwhile. A
    // restore cut short by a crash or a power cut is finished or undone before
    // any data file is opened; while one runs on another workstation the
    // program does not start, and its swap is left to it.
    Isam::FolderLock folderHeld;
    const Isam::FolderLock::Result entered =
        Archives::EnterProgramFolder(session.programFolder, folderHeld);
    if (const CheckResult refused =
            FolderRefusal(session.programFolder, entered,
                          QStringLiteral("il programma non può essere avviato"))) {
        busy.release();
        ShowRefusal(*refused);
        return StartupResult::FolderRefused;
    }
    session.today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

    if (OpenDataFile(session, session.companyFile, QStringLiteral("dataz"), 113)
        != Isam::StatusOk) {
        busy.release();
        Ui::dialogs().message(QStringLiteral("Non è possibile proseguire con il programma. Non è "
                                             "stato aperto il file dati aziendali."),
                              QString(), Ui::Icon::Critical);
        return endStartup(session, StartupResult::CompanyFileNotOpened);
    }
    OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 112);
    // The parameters are loaded before ApplyParameters and ApplyParametersAtStartup, so both read
    // either the saved settings or the defaults.
    LoadParameters(session);

    mainWindow.ApplyParameters();
    ApplyParametersAtStartup(session);
    session.presetPartyCode.clear();
    Forms::EnsureTempFolder(session);
    folderHeld.release();
    busy.release();

    mainWindow.show();
    if (environment.splash)
        environment.splash->close();
    // Lets the main window paint and the splash close before the printer query and before any
    // message box.
    QCoreApplication::processEvents();

    const std::optional<QStringList> fonts =
        environment.printerFonts ? environment.printerFonts() : std::nullopt;
    // With no printer there are no fonts at all, so the start-up ends here even though the main
    // window is already shown.
    if (!fonts) {
        Ui::dialogs().message(QStringLiteral("Stampante non collegata. Il programma richiede che "
                                             "una stampante sia collegata (anche solo "
                                             "virtualmente). Il programma sarà chiuso."),
                              QString(), Ui::Icon::Critical);
        return endStartup(session, StartupResult::NoPrinter);
    }
    // Example: if fontName is "Arial", the printer lacks it and "Courier New" is present, the
    // session switches to Courier New without a message. If neither is there, the saved name stays
    // and only a warning is shown.
    if (!fonts->contains(session.print.fontName, Qt::CaseSensitive)) {
        if (fonts->contains(CourierNew, Qt::CaseSensitive))
            session.print.fontName = CourierNew;
        else
            Ui::dialogs().message(
                QStringLiteral("Prima di effettuare una stampa selezionare il carattere di stampa"),
                QStringLiteral("ATTENZIONE"), Ui::Icon::Information);
    }

    // A missing chooser counts as no choice, so an environment without one always ends with
    // NoCompanyChosen.
    if (!environment.chooseCompany || !environment.chooseCompany(mainWindow, session))
        return endStartup(session, StartupResult::NoCompanyChosen);
    return StartupResult::Ready;
}

bool ChooseCompany(MDIForm1 &mainWindow, Session &session)
{
    // The dialog lives on the stack and runs modally. Only Accepted counts as a choice; a rejected
    // or closed window gives false.
    SCELTA choice(session, &mainWindow, &mainWindow);
    return Ui::dialogs().execModal(choice) == QDialog::Accepted;
}

void ChangeCompany(MDIForm1 &mainWindow, Session &session, const std::function<void()> &quit)
{
    {
        Ui::BusyCursor busy;
        CloseCompanyYearFiles(session);
    }
    // On refusal the session's remaining files are closed before quit is called.
    if (!ChooseCompany(mainWindow, session)) {
        CloseOpenSessionFiles(session);
        quit();
    }
}

void ConnectShellCommands(MDIForm1 &mainWindow, Session &session, std::function<void()> quit)
{
    // The handlers capture the window and the session by reference, so both must outlive these
    // handlers. Each handler keeps its own copy of quit.
    mainWindow.exitHandler = [&mainWindow, &session, quit] {
        ExitProgram(mainWindow, session, quit);
    };
    mainWindow.companyChangeHandler = [&mainWindow, &session, quit] {
        ChangeCompany(mainWindow, session, quit);
    };
    // The print preview lives below the forms and takes the common background from here.
    Print::setFormDecorator([&session](QWidget &window) {
        Forms::ApplyFormBackground(window, session);
    });
    // Each opener holds a QPointer, so once the main window is destroyed a request does nothing or
    // returns nullptr. The names "RPC" and "visched1" must match keys added in
    // RegisterProgramWindows.
    AccountEntryOpener::setOpener([window = QPointer<MDIForm1>(&mainWindow)] {
        if (window)
            window->ShowWindow(QStringLiteral("RPC"), WindowKind::Child);
    });
    DocumentWindows::setOpener([window = QPointer<MDIForm1>(&mainWindow)](const QString &name) {
        if (window)
            window->ShowWindow(name, WindowKind::Child);
    });
    Ledger::SecondCardOpener::setOpener([window = QPointer<MDIForm1>(&mainWindow)]() -> QWidget * {
        return window ? window->ShowWindow(QStringLiteral("visched1"), WindowKind::Child) : nullptr;
    });
    // Saving the settings or the company data shows them at once; the save has
    // already brought the session's copy of the settings up to date.
    SettingsApplied::setHandler([window = QPointer<MDIForm1>(&mainWindow)](Session &session) {
        // Uses the session passed to the handler, not the one captured by ConnectShellCommands.
        if (!window)
            return;
        window->ApplyParameters();
        window->ShowCompanyChoice(session.workingYear, session.company);
    });
}

} // namespace Shell
