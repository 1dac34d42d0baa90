// Start-up to "Scelte iniziali": the main window built, the program-wide files
// opened and the parameters applied, then the company choice shown. Beside it
// the least a Qt program spends to show the same: a bare main window and a
// dialog with a list, shown and painted. Each side starts its own process.
#include "core/session.h"
#include "core/setup.h"
#include "platform/os/fonts.h"
#include "platform/ui/dialogs.h"
#include "shell/MDIForm1.h"
#include "shell/SCELTA.h"
#include "shell/desktopservices.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "shell/windowregistry.h"

#include "sidebyside.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

namespace {

class QuietDialogs final : public Ui::Dialogs {
public:
    int shown = 0;
    void message(const QString &text, const QString &, Ui::Icon) override
    {
        ++shown;
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    }
    Ui::Answer ask(const QString &, const QString &, Ui::Buttons, Ui::Answer answer, Ui::Icon) override
    {
        return answer;
    }
    void beep() override {}
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    QColor chooseColor(const QColor &) override { return {}; }
    int execModal(QDialog &dialog) override
    {
        dialog.show();
        QCoreApplication::processEvents();
        return QDialog::Rejected;
    }
};

bool startUp(const QString &folder, const QString &lockFolder)
{
    Session session;
    Shell::WindowRegistry registry;
    Shell::RegisterProgramWindows(registry);
    Shell::MDIForm1 mainWindow(session, std::move(registry));
    Shell::InstanceLock lock(lockFolder);
    Shell::StartupEnvironment environment;
    environment.programFolder = folder;
    environment.printerFonts = []() -> std::optional<QStringList> {
        return QStringList{QStringLiteral("Courier New")};
    };
    environment.chooseCompany = &Shell::ChooseCompany;
    return Shell::RunStartup(mainWindow, session, lock, environment)
        == Shell::StartupResult::NoCompanyChosen;
}

void bareDialog()
{
    QMainWindow window;
    window.setCentralWidget(new QMdiArea);
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(1024, 768);
    window.show();
    QCoreApplication::processEvents();
    QDialog dialog(&window);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Azienda")));
    auto *companies = new QComboBox;
    companies->addItems({QStringLiteral("YY Azienda di prova"), QStringLiteral("AB")});
    layout->addWidget(companies);
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    dialog.show();
    QCoreApplication::processEvents();
}

} // namespace

// One start-up in a fresh process: `side` is "program" or "limit". The
// program's side does what the program's main does before the company choice.
int child(int argc, char **argv, const QByteArray &side, const QString &folder)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (side == "limit") {
        bareDialog();
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("Ledrano"));
    Shell::LoadResources();
    Os::registerWindowsFontSubstitutes();
    auto *dialogs = new QuietDialogs;
    auto previous = Ui::installDialogs(std::unique_ptr<Ui::Dialogs>(dialogs));
    QTemporaryDir locks;
    const bool reached = startUp(folder, locks.path());
    Ui::installDialogs(std::move(previous));
    return reached && dialogs->shown == 0 ? 0 : 1;
}


// Each iteration starts a process for each side, so what is timed is what a
// bookkeeper waits for: loading, starting Qt, and the program's own start-up.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--child")
            return child(argc, argv, argv[i + 1], QString::fromLocal8Bit(argv[i + 2]));
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    SetUpProgramFolder(folder, 2024);
    bool failed = false;
    auto start = [&](const char *side) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--child"), QString::fromLatin1(side), folder});
        failed = !process.waitForFinished(-1) || process.exitCode() != 0 || failed;
    };
    const bool withinAim = Bench::run({"start-up to Scelte iniziali", 1.5, 30,
        [&] { start("program"); }, [&] { start("limit"); }});
    if (failed) {
        std::fprintf(stderr, "the start-up did not reach the company choice\n");
        return 2;
    }
    return withinAim ? 0 : 1;
}
