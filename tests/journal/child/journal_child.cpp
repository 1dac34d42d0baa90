// A workstation that posts generic entries for the kill test:
//   journal_child post FOLDER COMPANY YEAR
//       posts three-line registrations on "Cassa", "Banca & C." and "Spese
//       varie" until killed, printing each registration number once committed.
#include "core/catalogue.h"
#include "support/shownsave.h"
#include "core/session.h"
#include "journal/posting.h"
#include "support/scripteddialogs.h"
#include "support/workstationchild.h"

#include <QCoreApplication>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    ScopedDialogs dialogs;
    Session session;
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("post")
        && OpenCompanyYear(session, arguments))
        return post(session, dialogs.get());
    std::fprintf(stderr, "usage: journal_child post FOLDER COMPANY YEAR\n");
    return 64;
}
