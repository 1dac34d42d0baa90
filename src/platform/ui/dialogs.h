#pragma once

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
// a script and read what was shown.
namespace Ui {

enum class Icon { None, Information, Exclamation, Critical, Question };

enum class Answer { Ok, Cancel, Yes, No };

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

// What the font dialog chooses: the font with its effects (underline,
// strike-through) and the colour of the text.
struct FontChoice {
    QFont font;
    QColor colour;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Title "" shows the application title.
    virtual void message(const QString &text, const QString &title = QString(),
                         Icon icon = Icon::None) = 0;
    virtual Answer ask(const QString &text, const QString &title = QString(),
                       Buttons buttons = Buttons::YesNo, Answer defaultAnswer = Answer::No,
                       Icon icon = Icon::Question) = 0;
    virtual void beep() = 0;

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

// The application title shown where a box passes no title of its own.
QString applicationTitle();

// Makes `box` at least as wide as its whole title in the title bar, with room
// for the frame's buttons, so a short text never hides a title ("SBILANCIO").
void FitBoxToTitle(QMessageBox &box);

// A beep is seen as well as heard: `window` shows a short light flash over
// itself (for a desktop without sound). Returns the flash, which removes
// itself; nullptr when there is no window.
QWidget *FlashWindow(QWidget *window);


// The installed implementation; a Qt one unless a test installed its own.
Dialogs &dialogs();
// Installs d, returning the previous one (tests restore it when done).
std::unique_ptr<Dialogs> installDialogs(std::unique_ptr<Dialogs> d);

} // namespace Ui
