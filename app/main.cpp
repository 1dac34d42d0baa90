/*
 * Starts the desktop program. It prepares the heap, the Qt application, the Italian locale with
 * Qt's own translations, an icon theme fallback, resources and Windows font substitutes, then
 * shows a splash while the session, the window registry and the main MDI window are built.
 * RunStartup uses the instance lock and the environment of the program folder to decide whether
 * the main window may run. Only a Ready result reaches the event loop. Any other result closes the
 * splash and returns 0 when no company was chosen and 1 otherwise.
 */
#include "core/session.h"
#include "forms/applicationrules.h"
#include "platform/os/fonts.h"
#include "platform/os/heap.h"
#include "shell/MDIForm1.h"
#include "shell/Splash.h"
#include "shell/desktopservices.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // Prints and register reads grow and free large buffers all day long.
    Os::SteadyHeap();
    QApplication app(argc, argv);
    Forms::InstallApplicationRules();
    QApplication::setApplicationName(QStringLiteral("Ledrano"));
    // Closing the last window does not end the program; the exit callback passed to
    // ConnectShellCommands ends the event loop instead.
    QApplication::setQuitOnLastWindowClosed(false);
    // The standard buttons and dialogs speak Italian, like the rest of the program.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    // An empty theme name or the bare "hicolor" fallback gets Adwaita, while any other desktop
    // theme is left as it is.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    Shell::LoadResources();
    Os::registerWindowsFontSubstitutes();

    // The QPointer becomes null if the splash is destroyed, so the check before closing it never
    // uses a freed widget.
    QPointer<QWidget> splash = new Shell::Splash;
    splash->show();
    // Repainting and processing events at once puts the splash on screen before the event loop
    // starts, while the construction below blocks.
    splash->repaint();
    QCoreApplication::processEvents();

    Session session;
    Shell::WindowRegistry registry;
    Shell::RegisterProgramWindows(registry);
    Shell::MDIForm1 mainWindow(session, std::move(registry));
    Shell::ConnectShellCommands(mainWindow, session, [] { QCoreApplication::exit(0); });

    Shell::InstanceLock instanceLock;
    Shell::StartupEnvironment environment =
        Shell::ProgramEnvironment(Shell::ProgramFolderOf(QCoreApplication::applicationDirPath()));
    environment.splash = splash;
    const Shell::StartupResult result =
        Shell::RunStartup(mainWindow, session, instanceLock, environment);
    if (result != Shell::StartupResult::Ready) {
        if (splash)
            splash->close();
        // NoCompanyChosen counts as a normal exit with 0; every other failed startup returns 1.
        return result == Shell::StartupResult::NoCompanyChosen ? 0 : 1;
    }
    return app.exec();
}
