#pragma once

#include <QString>

#include <memory>

// What the bookkeeping core tells the user or asks: a message box, a question
// and a beep, with no window types, so the core links no widgets. The
// program's dialogs (platform/ui/dialogs.h) implement it, and so do the
// scripted dialogs of the tests and the command-line tool's console.
namespace Ui {

enum class Icon { None, Information, Exclamation, Critical, Question };

enum class Answer { Ok, Cancel, Yes, No };

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

class Messages {
public:
    virtual ~Messages() = default;

    // Title "" shows the application title.
    virtual void message(const QString &text, const QString &title = QString(),
                         Icon icon = Icon::None) = 0;
    virtual Answer ask(const QString &text, const QString &title = QString(),
                       Buttons buttons = Buttons::YesNo, Answer defaultAnswer = Answer::No,
                       Icon icon = Icon::Question) = 0;
    virtual void beep() = 0;
};

// The application title shown where a box passes no title of its own.
QString applicationTitle();

// The installed implementation. With none installed, the one the program's
// dialogs layer makes (see setDefaultMessages), or, in a program without one,
// the error stream: every question then takes its default.
Messages &messages();
// Installs m, returning the previous one (tests restore it when done).
std::unique_ptr<Messages> installMessages(std::unique_ptr<Messages> m);

// What messages() installs when nothing is installed. The dialogs layer names
// its own when it is part of the program.
using MessagesFactory = std::unique_ptr<Messages> (*)();
void setDefaultMessages(MessagesFactory factory);

// `text` and `title` on the error stream, one line each box, as a program
// without windows shows a box.
void writeToConsole(const QString &text, const QString &title);

} // namespace Ui
