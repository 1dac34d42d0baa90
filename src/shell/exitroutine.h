#pragma once

#include "core/textfiles.h"

#include <QString>

#include <functional>
#include <optional>

class Session;

// Leaving the program: the open-windows question, the backup reminder, closing
// the files kept open and remembering the company for the next start.
namespace Shell {

class MDIForm1;

// The first field of its first line; nullopt when the file is missing or empty.
std::optional<QString> ReadLastBackupDate(const Session &session);

// The reminder question for a marker date text (nullopt: no marker) on the
// day `today` ("dd/mm/yyyy"), or nullopt when no reminder is due.
std::optional<QString> BackupReminderQuestion(const std::optional<QString> &lastBackup,
                                              const QString &today, int reminderDays);

// Asks about the backup when due; true when the user chose to back up now, so
// the program stays.
bool RemindBackupAtExit(MDIForm1 &mainWindow, Session &session);

// Closes the five files kept open ("dataz", "civa", "ct", "pc", "pr") and writes
// the company name into "www".
void CloseSessionFiles(Session &session, const QString &companyName);
// Closes whichever of the five files are open, reporting nothing: the way out
// when the program ends before or during a company choice.
void CloseOpenSessionFiles(Session &session);

// The exit button and the close box. `quit` ends the program.
void ExitProgram(MDIForm1 &mainWindow, Session &session, const std::function<void()> &quit);

} // namespace Shell
