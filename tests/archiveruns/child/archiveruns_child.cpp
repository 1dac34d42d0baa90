// Another workstation on the program folder of a restore test:
//   archiveruns_child hold FOLDER COMPANY YEAR TEXT
//       opens a registration of one journal line described TEXT and says
//       "open" (or "refused" and the box shown), then waits for a line of its
//       input, commits and says "ok" and the registration number, or "failed".
//   archiveruns_child start FOLDER COMPANY YEAR
//       does what the program's start-up does before it opens a data file and
//       says "started" or "refused" and the box shown.
//   archiveruns_child restore FOLDER COMPANY YEAR ARCHIVE STEP
//       restores ARCHIVE into FOLDER; at swap step STEP it says "paused" and
//       reads a line: "kill" dies there, anything else goes on. Then says the
//       restore's result text.
#include "archives/restore.h"
#include "core/postinglock.h"
#include "core/registration.h"
#include "platform/isam/folderswap.h"
#include "support/scripteddialogs.h"
#include "support/workstationchild.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>

namespace {

QByteArray firstBox(ScriptedDialogs &dialogs)
{
    QString text = dialogs.boxes().isEmpty() ? QString() : dialogs.boxes().first().text;
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).toUtf8();
}

QString readLine()
{
    QTextStream input(stdin);
    return input.readLine();
}

int hold(Session &session, ScriptedDialogs &dialogs, const QString &text)
{
    Registration registration(session);
    if (!registration.isStarted()) {
        SayLine("refused " + firstBox(dialogs));
        return 0;
    }
    JournalLineRecord line = JournalLineRecord::fields().blank();
    line.registrationDate = session.workingYear + QStringLiteral("0315");
    line.accountCode = QStringLiteral("00060");
    line.debit = 10;
    line.description = text;
    registration.addJournalLine(line, {224, 225, 227}, Registration::RunningTotals::Untouched);
    SayLine("open");
    readLine();
    if (!registration.commit(2001)) {
        SayLine("failed " + firstBox(dialogs));
        return 0;
    }
    SayLine("ok " + QByteArray::number(registration.number()));
    return 0;
}

int start(ScriptedDialogs &dialogs, const QString &folder)
{
    Isam::FolderLock held;
    const CheckResult refused =
        FolderRefusal(folder, Archives::EnterProgramFolder(folder, held),
                      QStringLiteral("il programma non può essere avviato"));
    if (!refused) {
        SayLine("started");
        return 0;
    }
    ShowRefusal(*refused);
    SayLine("refused " + firstBox(dialogs));
    return 0;
}

int restore(const QString &folder, const QString &archive, int pauseAt)
{
    Isam::SetSwapStepHook([pauseAt](int step) {
        if (step == pauseAt) {
            SayLine("paused");
            if (readLine() == QLatin1String("kill"))
                ::raise(SIGKILL);
        }
        return true;
    });
    Session session;
    session.programFolder = folder;
    Archives::RestoreChoice choice;
    choice.archivePath = archive;
    QString refused;
    const Archives::RestoreResult result =
        Archives::RunRestore(session, choice, Archive::Events(), Archive::VolumeDrive(), &refused);
    SayLine(Archives::RestoreResultText(result, refused).toUtf8());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    ScopedDialogs dialogs;
    const QString command = arguments.value(1);
    Session session;
    if (command == QLatin1String("hold") && arguments.size() == 6
        && OpenChildYear(session, arguments))
        return hold(session, dialogs.get(), arguments.at(5));
    if (command == QLatin1String("start") && arguments.size() >= 3)
        return start(dialogs.get(), arguments.at(2));
    if (command == QLatin1String("restore") && arguments.size() == 7)
        return restore(arguments.at(2), arguments.at(5), arguments.at(6).toInt());
    return 1;
}
