/*
 * Runs the exit sequence. ExitProgram asks first when more than one window is visible; then
 * RemindBackupAtExit may stop the exit to offer a backup; only after that does CloseSessionFiles
 * close the kept files and store the company name in "www", and quit is called.
 * BackupReminderQuestion decides from the marker date, today and the reminder days whether to ask.
 */
#include "shell/exitroutine.h"

#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/session.h"
#include "core/textfiles.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"
#include "shell/MDIForm1.h"
#include "shell/companychoice.h"

#include <QCoreApplication>

namespace Shell {

namespace {

const QString BackupWindow = QStringLiteral("BACK1");

void offerBackup(MDIForm1 &mainWindow)
{
    // When the backup window exists it is shown modally; otherwise only an information message
    // appears.
    if (mainWindow.registry().contains(BackupWindow)) {
        mainWindow.ShowWindow(BackupWindow, WindowKind::Modal);
        return;
    }
    Ui::dialogs().message(QStringLiteral("Il backup degli archivi non è ancora disponibile in "
                                         "questa versione del programma."),
                          QString(), Ui::Icon::Information);
}

} // namespace

std::optional<QString> ReadLastBackupDate(const Session &session)
{
    const std::optional<QString> field = ReadOneLineFile(LastBackupFileName(session));
    // An empty first field counts the same as no marker at all.
    if (!field || field->isEmpty())
        return std::nullopt;
    return field;
}

std::optional<QString> BackupReminderQuestion(const std::optional<QString> &lastBackup,
                                              const QString &today, int reminderDays)
{
    const QDate backupDate = lastBackup ? DateFromText(*lastBackup) : QDate();
    const QDate todayDate = DateFromText(today);
    // A missing or unparsable marker, or an unparsable today, gives the never-made question.
    if (!backupDate.isValid() || !todayDate.isValid())
        return QStringLiteral("Il backup degli archivi non è stato mai effettuato.")
            + QStringLiteral(" Effettuarlo ora?");
    // With 30 reminder days, a backup 29 days old asks nothing and one 30 days old asks; a marker
    // later than today also asks nothing.
    if (backupDate.daysTo(todayDate) < reminderDays)
        return std::nullopt;
    return QStringLiteral("L'ultimo backup degli archivi è stato effettuato il ") + *lastBackup
        + QStringLiteral(". Effettuarlo ora?");
}

bool RemindBackupAtExit(MDIForm1 &mainWindow, Session &session)
{
    const std::optional<QString> lastBackup = ReadLastBackupDate(session);
    const std::optional<QString> question = BackupReminderQuestion(
        lastBackup, session.today, session.parameters.backupReminderDays);
    if (!question)
        return false;

    // Maximising and processing events first paints the main window behind the question.
    mainWindow.showMaximized();
    QCoreApplication::processEvents();
    const Ui::Answer answer = Ui::dialogs().ask(*question, QStringLiteral("Attenzione"),
                                                Ui::Buttons::YesNo, Ui::Answer::Yes,
                                                Ui::Icon::Information);
    if (answer == Ui::Answer::Yes) {
        offerBackup(mainWindow);
        // Returning true keeps the program running so the backup can be made.
        return true;
    }
    // Declining a backup that was made before is worth a line in the log.
    if (lastBackup && DateFromText(*lastBackup).isValid())
        LogExitWithoutBackup(session);
    return false;
}

void CloseSessionFiles(Session &session, const QString &companyName)
{
    // The busy cursor covers the closes and is released before any message appears.
    Ui::BusyCursor busy;
    struct KeptOpen {
        Isam::File *file;
        const char *code;
        qint16 position;
    };
    const KeptOpen files[] = {
        {&session.companyFile, "dataz", 85}, {&session.vatCodeFile, "civa", 86},
        {&session.yearControlFile, "ct", 87}, {&session.accountFile, "pc", 88},
        {&session.counterFile, "pr", 89},
    };
    for (const KeptOpen &kept : files)
        CloseDataFile(session, *kept.file, QString::fromLatin1(kept.code), kept.position);
    busy.release();
    // A failed write is reported but does not stop the exit.
    if (!WriteLastCompany(session.programFolder, companyName)) {
        Ui::dialogs().message(QStringLiteral("Impossibile caricare il modulo. Chiudere le finestre "
                                             "aperte e ritentare. (Impossibile scrivere il file www)"),
                              QString(), Ui::Icon::Critical);
    }
}

void CloseOpenSessionFiles(Session &session)
{
    for (Isam::File *file : {&session.companyFile, &session.vatCodeFile, &session.yearControlFile,
                             &session.accountFile, &session.counterFile}) {
        // Only open files are closed, so this may follow a partial open or an earlier close.
        if (file->isOpen())
            file->close();
    }
}

void ExitProgram(MDIForm1 &mainWindow, Session &session, const std::function<void()> &quit)
{
    // When more than one window is visible the user is asked first, with No as the default.
    if (mainWindow.VisibleWindowCount() > 1) {
        Ui::dialogs().beep();
        const Ui::Answer answer = Ui::dialogs().ask(
            QStringLiteral("Le finestre non risultano tutte chiuse. Terminare il programma."),
            QString(), Ui::Buttons::YesNo, Ui::Answer::No, Ui::Icon::Question);
        if (answer != Ui::Answer::Yes)
            return;
    }
    // The backup reminder comes before any file is closed, so choosing to stay leaves the session
    // intact.
    if (RemindBackupAtExit(mainWindow, session))
        return;
    CloseSessionFiles(session, mainWindow.company().name);
    quit();
}

} // namespace Shell
