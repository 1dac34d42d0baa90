#pragma once

#include "support/scripteddialogs.h"
#include "support/shownsave.h"

#include <QByteArray>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <functional>

// The loop of a second workstation that posts on command: it says "ready",
// then hands each line of its standard input, split at blanks, to `post` and
// answers on one line "ok" and the registration number, or "refused" and the
// first box the user was shown (its line breaks as blanks). It ends with its
// input.
inline int ServePostings(ScriptedDialogs &dialogs,
                         const std::function<SaveOutcome(const QStringList &command)> &post)
{
    const auto say = [](const QByteArray &line) {
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
    };
    say("ready");
    QTextStream input(stdin);
    QString line;
    while (input.readLineInto(&line)) {
        dialogs.clear();
        const std::optional<qint32> number =
            ShownSave(post(line.split(QLatin1Char(' '), Qt::SkipEmptyParts)));
        if (number) {
            say("ok " + QByteArray::number(*number));
            continue;
        }
        QString text = dialogs.boxes().isEmpty() ? QString() : dialogs.boxes().first().text;
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        say("refused " + text.toUtf8());
    }
    return 0;
}
