// A workstation that posts generic entries:
//   journal_child post FOLDER COMPANY YEAR
//       posts three-line registrations on "Cassa", "Banca & C." and "Spese
//       varie" until killed, printing each registration number once committed
//       (the kill test).
//   journal_child serve FOLDER COMPANY YEAR
//       posts a two-line registration of "Spese varie" and "Cassa" on each
//       date ("dd/mm/yyyy") read from its input, and answers as
//       ServePostings says (the journal book's tests).
//   journal_child revise FOLDER COMPANY YEAR NUMBER
//       holds the revision of generic entry NUMBER open as HoldRevisionOpen
//       says (the journal book's tests).
#include "core/catalogue.h"
#include "support/shownsave.h"
#include "core/session.h"
#include "journal/posting.h"
#include "journal/revisiondispatch.h"
#include "support/heldrevision.h"
#include "support/scripteddialogs.h"
#include "support/servedpostings.h"
#include "support/workstationchild.h"

#include <QApplication>

#include <cstdio>

namespace {

int post(Session &session, ScriptedDialogs &dialogs)
{
    SayLine("ready");
    for (int n = 1;; ++n) {
        const double amount = n % 997 + 0.25;
        Journal::GenericEntry entry;
        entry.registrationDate = QStringLiteral("15/03/") + session.workingYear;
        entry.description = QStringLiteral("Prova %1").arg(n);
        entry.rows[0] = {QStringLiteral("Spese varie"), QStringLiteral("spesa"), amount, 0};
        entry.rows[1] = {QStringLiteral("Cassa"), QString(), 0, 1};
        entry.rows[2] = {QStringLiteral("Banca & C."), QStringLiteral("bonifico"), 0, amount - 1};
        const std::optional<qint32> number = ShownSave(Journal::SaveGenericEntry(session, entry));
        if (!number) {
            for (const ShownBox &box : dialogs.boxes())
                std::fprintf(stderr, "%s\n", qPrintable(box.text));
            return 2;
        }
        SayLine(QByteArray::number(*number));
    }
}

SaveOutcome postOn(Session &session, const QStringList &command)
{
    Journal::GenericEntry entry;
    entry.registrationDate = command.value(0);
    entry.description = QStringLiteral("Altra postazione");
    entry.rows[0] = {QStringLiteral("Spese varie"), QString(), 10, 0};
    entry.rows[1] = {QStringLiteral("Cassa"), QString(), 0, 10};
    return Journal::SaveGenericEntry(session, entry);
}

} // namespace

int main(int argc, char **argv)
{
    // The revision's window needs the widgets.
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    ScopedDialogs dialogs;
    Session session;
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("post")
        && OpenCompanyYear(session, arguments))
        return post(session, dialogs.get());
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("serve")
        && OpenCompanyYear(session, arguments))
        return ServePostings(dialogs.get(), [&](const QStringList &command) {
            return postOn(session, command);
        });
    if (arguments.size() == 6 && arguments.at(1) == QLatin1String("revise")
        && OpenCompanyYear(session, arguments)) {
        Journal::RegisterGenericEntryRevision();
        return HoldRevisionOpen(dialogs.get(), session, arguments.at(5));
    }
    std::fprintf(stderr, "usage: journal_child post|serve FOLDER COMPANY YEAR\n"
                         "       journal_child revise FOLDER COMPANY YEAR NUMBER\n");
    return 64;
}
