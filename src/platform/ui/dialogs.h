#pragma once

#include "platform/ui/messages.h"

#include <QString>
#include <QStringList>
#include <QColor>
#include <QFont>

#include <optional>

#include <memory>

class QWidget;
class QDialog;
class QMessageBox;

// Every message box, question, beep, file or colour dialog and modal window of
// the program goes through the installed Dialogs, so tests can answer them from
// a script and read what was shown. The boxes, questions and beeps are the
// Messages the core uses; the installed Dialogs answer for both.
namespace Ui {

// What the font dialog chooses: the font with its effects (underline,
// strike-through) and the colour of the text.
struct FontChoice {
    QFont font;
    QColor colour;
};

class Dialogs : public Messages {
public:
    // "" when the user cancels.
    virtual QString openFile(const QString &caption, const QString &folder,
                             const QString &filter) = 0;
    virtual QString saveFile(const QString &caption, const QString &proposed,
                             const QString &filter) = 0;
    virtual QString chooseFolder(const QString &caption, const QString &folder) = 0;
    // Invalid colour when the user cancels.
    virtual QColor chooseColor(const QColor &initial) = 0;
    // The font dialog with its effects and colour; nullopt when the user
    // cancels. Without a font dialog of its own an implementation cancels.
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial)
    {
        return std::nullopt;
    }

    // Runs a modal window and returns its QDialog::exec() result.
    virtual int execModal(QDialog &dialog) = 0;
};

// Makes `box` at least as wide as its whole title in the title bar, with room
// for the frame's buttons, so a short text never hides a title ("SBILANCIO").
void FitBoxToTitle(QMessageBox &box);

// A beep is seen as well as heard: `window` shows a short light flash over
// itself (for a desktop without sound). Returns the flash, which removes
// itself; nullptr when there is no window.
QWidget *FlashWindow(QWidget *window);


// The installed implementation; a Qt one unless a test installed its own.
// It is the installed Messages as well.
Dialogs &dialogs();
// Installs d as the dialogs and the messages, returning the previous dialogs
// (tests restore them when done).
std::unique_ptr<Dialogs> installDialogs(std::unique_ptr<Dialogs> d);

// Makes the dialogs the program's, once the application is made: the core's
// boxes and questions are theirs where no one else's are installed, its busy
// cursor is the hourglass, and every label shows its text as plain text, so a
// name, a description or a note read from the files is shown as typed,
// whatever markup it holds. Part of the start-up (forms/applicationrules.h).
void InstallProgramDialogs();

} // namespace Ui
