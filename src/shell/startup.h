#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class Session;

// From launch to the moment a company and a working year are chosen.
namespace Shell {

class InstanceLock;
class MDIForm1;

struct StartupEnvironment {
    // The folder of the executable, where every data and text file lives.
    QString programFolder;
    // The printer's fonts; nullopt when no printer is there.
    std::function<std::optional<QStringList>()> printerFonts;
    // Shows the company choice; true once a company and year are chosen.
    std::function<bool(MDIForm1 &, Session &)> chooseCompany;
    // The splash window covering the start-up, closed once the main window shows.
    QPointer<QWidget> splash;
};

// The environment of the running program: the executable's folder, the
// machine's printer fonts and the company window.
StartupEnvironment ProgramEnvironment(const QString &programFolder);

enum class StartupResult {
    Ready,                // a company and a working year are chosen
    AlreadyRunning,       // another instance runs on this machine
    CompanyFileNotOpened, // the company registry "dataz" does not open
    NoPrinter,
    NoCompanyChosen,      // the company window was closed
    FolderRefused,        // the folder cannot be held: a restore on another workstation, ...
};

// Runs the start-up steps in their order on the built main window. On every
// outcome but Ready the program is to end; the files it opened are closed.
StartupResult RunStartup(MDIForm1 &mainWindow, Session &session, InstanceLock &instanceLock,
                         const StartupEnvironment &environment);

// Reads the parameters record into the session, falling back to the settings
// of a fresh installation when "param" or its record is missing.
void LoadParameters(Session &session);

// Shows the company window modally; true when it made a choice.
bool ChooseCompany(MDIForm1 &mainWindow, Session &session);
// Menu "a1": closes the company-year files and asks again; closing the window
// ends the program through `quit`.
void ChangeCompany(MDIForm1 &mainWindow, Session &session, const std::function<void()> &quit);

// Wires the exit button, the close box and the company change of the main window.
void ConnectShellCommands(MDIForm1 &mainWindow, Session &session, std::function<void()> quit);

// The program folder as the data files expect it, with a trailing '/'.
QString ProgramFolderOf(const QString &executableFolder);

} // namespace Shell
