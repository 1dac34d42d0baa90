#pragma once

#include "journal/journalscan.h"
#include "journal/revisiondispatch.h"
#include "support/scripteddialogs.h"
#include "support/workstationchild.h"

#include <QDialog>
#include <QString>

#include <cstdio>

class Session;

// The side of a child workstation that revises a registration: it opens the
// revision of registration `number` through the journal's dispatch (the
// opener of its kind registered beforehand) and says "open" while the window
// shows, the registration out of the books; at its next input line (or the
// input's end) it closes the window unsaved and says "closed", or says "not
// shown" when no window opened.
inline int HoldRevisionOpen(ScriptedDialogs &dialogs, Session &session, const QString &number)
{
    dialogs.scriptModal([](QDialog &) {
        SayLine("open");
        char line[64];
        (void)std::fgets(line, sizeof line, stdin);
        return int(QDialog::Rejected);
    });
    const QString row = QString(Journal::RevisionRowNumberOffset, u' ') + number;
    const bool shown = Journal::OpenRevisionForm(session, row, nullptr)
        == Journal::RevisionOutcome::RevisionShown;
    SayLine(shown ? "closed" : "not shown");
    return 0;
}
