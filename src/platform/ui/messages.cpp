/*
 * Keeps one Messages for the whole process, made on first use: messages() builds it from the
 * factory named by setDefaultMessages or, with none named, a console one that writes each box to
 * the error stream and answers every question with its default. installMessages swaps in another
 * and returns the previous one.
 */
#include "platform/ui/messages.h"

#include <QTextStream>

namespace Ui {

namespace {

// A program without windows: boxes go to the error stream and every question
// takes its default.
class ConsoleMessages final : public Messages {
public:
    void message(const QString &text, const QString &title, Icon) override
    {
        writeToConsole(text, title);
    }

    Answer ask(const QString &text, const QString &title, Buttons, Answer defaultAnswer,
               Icon) override
    {
        writeToConsole(text, title);
        return defaultAnswer;
    }

    void beep() override {}
};

std::unique_ptr<Messages> &installed()
{
    static std::unique_ptr<Messages> instance;
    return instance;
}

MessagesFactory &defaultFactory()
{
    static MessagesFactory factory = nullptr;
    return factory;
}

} // namespace

QString applicationTitle()
{
    return QStringLiteral("Ledrano");
}

Messages &messages()
{
    std::unique_ptr<Messages> &current = installed();
    if (!current) {
        const MessagesFactory factory = defaultFactory();
        // The factory is read only while nothing is installed, so naming it after the first call
        // changes nothing until installing a null pointer empties the slot.
        current = factory ? factory() : std::make_unique<ConsoleMessages>();
    }
    return *current;
}

std::unique_ptr<Messages> installMessages(std::unique_ptr<Messages> m)
{
    std::unique_ptr<Messages> previous = std::move(installed());
    installed() = std::move(m);
    return previous;
}

void setDefaultMessages(MessagesFactory factory)
{
    defaultFactory() = factory;
}

void writeToConsole(const QString &text, const QString &title)
{
    // The program's texts break lines with a lone carriage return.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextStream err(stderr);
    // For example, text "a\rb" with an empty title prints "Ledrano: a" on one line and "b" on the
    // next.
    err << (title.isEmpty() ? applicationTitle() : title) << ": " << shown << Qt::endl;
}

} // namespace Ui
