// ledrano-admin: sets up a program folder with the data the program starts from.
//
//   ledrano-admin init FOLDER
//
// Exit codes: 0 set up, 1 the folder already held data (nothing changed),
// 2 wrong usage, 3 the set-up failed.

#include "core/setup.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <memory>

namespace {

enum ExitCode { Ok = 0, AlreadySetUp = 1, Usage = 2, Failure = 3 };

// A command-line tool has no windows: whatever the shared procedures would show
// in a box goes to the error stream, and every question takes its default.
class ConsoleMessages final : public Ui::Messages {
public:
    void message(const QString &text, const QString &title, Ui::Icon) override
    {
        QTextStream(stderr) << (title.isEmpty() ? Ui::applicationTitle() : title) << ": "
                            << text << '\n';
    }
    Ui::Answer ask(const QString &text, const QString &title, Ui::Buttons, Ui::Answer defaultAnswer,
                   Ui::Icon icon) override
    {
        message(text, title, icon);
        return defaultAnswer;
    }
    void beep() override {}
};

int usage()
{
    QTextStream(stderr) << "uso: ledrano-admin init CARTELLA\n"
                           "  crea nella cartella gli archivi iniziali del programma\n";
    return Usage;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ledrano"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2 || args.at(0) != QLatin1String("init") || args.at(1).isEmpty())
        return usage();

    Ui::installMessages(std::make_unique<ConsoleMessages>());
    const SetupResult result = SetUpProgramFolder(args.at(1));
    switch (result.outcome) {
    case SetupOutcome::Created:
        QTextStream(stdout) << result.message << '\n';
        return Ok;
    case SetupOutcome::AlreadySetUp:
        QTextStream(stderr) << result.message << '\n';
        return AlreadySetUp;
    case SetupOutcome::Failed:
        break;
    }
    QTextStream(stderr) << result.message << '\n';
    return Failure;
}
