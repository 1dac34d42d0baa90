// Another workstation on the program folder of a restore test:
//   archiveruns_child hold FOLDER COMPANY YEAR TEXT
//       opens a registration of one journal line described TEXT and says
//       "open" (or "refused" and the box shown), then waits for a line of its
//       input, commits and says "ok" and the registration number, or "failed".
//   archiveruns_child start FOLDER COMPANY YEAR
//       does what the program's start-up does before it opens a data file and
//       says "started" or "refused" and the box shown.
//   archiveruns_child restore FOLDER COMPANY YEAR ARCHIVE STEP [WAIT]
//       restores ARCHIVE into FOLDER; at swap step STEP (or, for "pN", once
//       N percent of the files are staged; never for "-") it says "paused"
//       and reads a line: "kill" dies there, anything else goes on. Then says
//       the restore's result text. WAIT is how many milliseconds it waits for
//       work begun elsewhere (the program's wait when not given).
//   archiveruns_child work FOLDER COMPANY YEAR
//       a workstation left running on the company-year, which reads commands
//       one a line and answers each: "post" registers daily receipts of
//       122,00 and says "saved" and the registration number, or "refused" and
//       the box shown; "revise N" opens registration N for revision and saves
//       it again ("saved" and its new number, or "refused"); "backup PATH"
//       backs the company-year up into PATH ("ok", or "refused" and the box,
//       or "failed" and the code); "rate CODE RATE" gives VAT code CODE the
//       rate RATE in the VAT table, as the table window there does ("ok", or
//       "failed" and the status); "quit" ends.
//   archiveruns_child revise FOLDER COMPANY YEAR
//       holds a revision open, as its window does, says "open" (or "refused"
//       and the box) and waits for a line of its input.
#include "archives/backup.h"
#include "archives/restore.h"
#include "core/postinglock.h"
#include "core/records/exactlookup.h"
#include "core/registration.h"
#include "platform/isam/folderswap.h"
#include "receipts/dailyreceipts.h"
#include "receipts/shopreceipts.h"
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

void pause()
{
    SayLine("paused");
    if (readLine() == QLatin1String("kill"))
        ::raise(SIGKILL);
}

int restore(const QString &folder, const QString &archive, const QString &pauseAt)
{
    Archive::Events events;
    if (pauseAt.startsWith(QLatin1Char('p'))) {
        const int percent = pauseAt.mid(1).toInt();
        bool paused = false;
        events.progress = [percent, paused](int done) mutable {
            if (!paused && done >= percent) {
                paused = true;
                pause();
            }
        };
    } else if (pauseAt != QLatin1String("-")) {
        Isam::SetSwapStepHook([step = pauseAt.toInt()](int number) {
            if (number == step)
                pause();
            return true;
        });
    }
    Session session;
    session.programFolder = folder;
    Archives::RestoreChoice choice;
    choice.archivePath = archive;
    QString refused;
    const Archives::RestoreResult result =
        Archives::RunRestore(session, choice, events, Archive::VolumeDrive(), &refused);
    SayLine(Archives::RestoreResultText(result, refused).toUtf8());
    return 0;
}

QByteArray refusedLine(ScriptedDialogs &dialogs, const Refusal &refusal = {})
{
    const QByteArray box = firstBox(dialogs);
    return "refused " + (box.isEmpty() ? refusal.text.toUtf8() : box);
}

QByteArray post(Session &session, ScriptedDialogs &dialogs)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        dialogs.clear();
        Documents::VatDocument doc = ShopReceipts(session);
        const SaveOutcome outcome =
            Receipts::SaveDailyReceipts(session, doc, Receipts::SaveUse::NewReceipts);
        if (!outcome.refused())
            return "saved " + QByteArray::number(*outcome.registrationNumber);
        // A number taken meanwhile: the field proposes the next one.
        if (outcome.refusal.told
            || outcome.refusal.focus.as<Documents::DocumentField>()
                != Documents::DocumentField::DocumentNumber)
            return refusedLine(dialogs, outcome.refusal);
    }
    return "refused no free number";
}

QByteArray revise(Session &session, ScriptedDialogs &dialogs, const QString &number)
{
    dialogs.clear();
    const RevisionHold hold(session);
    if (const CheckResult refused = hold.folderRefusal(QStringLiteral("la revisione non è stata "
                                                                      "aperta")))
        return "refused " + refused->text.toUtf8();
    std::optional<Documents::VatDocument> loaded =
        Receipts::OpenDailyReceiptsRevision(session, number);
    if (!loaded)
        return refusedLine(dialogs);
    const SaveOutcome outcome =
        Receipts::SaveDailyReceipts(session, *loaded, Receipts::SaveUse::Revision);
    return outcome.refused() ? refusedLine(dialogs, outcome.refusal)
                             : "saved " + QByteArray::number(*outcome.registrationNumber);
}

QByteArray backup(Session &session, ScriptedDialogs &dialogs, const QString &path)
{
    dialogs.clear();
    Archives::BackupChoice choice;
    choice.companyCode = session.companyCode;
    choice.year = session.workingYear;
    const int code = Archives::RunBackup(session, choice, path, false, Archive::Events());
    if (code == Archive::Ok)
        return "ok";
    return dialogs.boxes().isEmpty() ? "failed " + QByteArray::number(code)
                                     : refusedLine(dialogs);
}

QByteArray setRate(Session &session, const QString &argument)
{
    constexpr int VatCodeIndex = 1;
    VatCodeRecord record;
    QString slot;
    Isam::Status status = ReadExactByIndex(session.vatCodeFile, VatCodeIndex, &VatCodeRecord::code,
                                           argument.section(QLatin1Char(' '), 0, 0), record, &slot);
    if (status == Isam::StatusOk) {
        record.rate = argument.section(QLatin1Char(' '), 1).toDouble();
        status = WriteRecord(session.vatCodeFile, slot, record, Isam::PutMode::Update);
    }
    if (status == Isam::StatusOk)
        status = session.vatCodeFile.flush();
    return status == Isam::StatusOk ? "ok" : "failed " + QByteArray::number(int(status));
}

int work(Session &session, ScriptedDialogs &dialogs)
{
    SayLine("ready");
    for (;;) {
        const QString line = readLine();
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString argument = line.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("post"))
            SayLine(post(session, dialogs));
        else if (command == QLatin1String("revise"))
            SayLine(revise(session, dialogs, argument));
        else if (command == QLatin1String("backup"))
            SayLine(backup(session, dialogs, argument));
        else if (command == QLatin1String("rate"))
            SayLine(setRate(session, argument));
        else
            return 0;
    }
}

int holdRevision(Session &session, ScriptedDialogs &dialogs)
{
    const RevisionHold hold(session);
    if (const CheckResult refused = hold.folderRefusal(QStringLiteral("la revisione non è stata "
                                                                      "aperta"))) {
        SayLine("refused " + refused->text.toUtf8());
        return 0;
    }
    SayLine(hold.isHeld() ? "open" : refusedLine(dialogs));
    readLine();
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
    if (command == QLatin1String("restore") && (arguments.size() == 7 || arguments.size() == 8)) {
        if (arguments.size() == 8)
            Archives::SetOtherWorkWait(arguments.at(7).toInt());
        return restore(arguments.at(2), arguments.at(5), arguments.at(6));
    }
    if (command == QLatin1String("work") && arguments.size() == 5
        && OpenChildYear(session, arguments))
        return work(session, dialogs.get());
    if (command == QLatin1String("revise") && arguments.size() == 5
        && OpenChildYear(session, arguments))
        return holdRevision(session, dialogs.get());
    return 1;
}
