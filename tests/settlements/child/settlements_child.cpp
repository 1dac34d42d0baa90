// A second workstation collecting customer invoices, on the company-year
// files of FOLDER, COMPANY and YEAR:
//   settlements_child collect FOLDER COMPANY YEAR CUSTOMER DUEKEY
//       loads the open due date DUEKEY of the customer named CUSTOMER into a
//       collection as the window's double-click does, prints "ready", waits
//       for a line on its standard input, then saves the collection and
//       prints "written NUMBER", or "refused" and the text it was refused
//       with.
#include "core/session.h"
#include "settlements/settlement.h"
#include "support/scripteddialogs.h"
#include "support/workstationchild.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace Settlements;

int collect(Session &session, const QString &customer, const QString &dueKey)
{
    Settlement settlement;
    settlement.kind = SettlementKind::Collection;
    settlement.header.registrationDate = QStringLiteral("20/03/") + session.workingYear;
    settlement.header.documentNumber = QStringLiteral("9");
    settlement.header.description = DefaultDescription(SettlementKind::Collection);
    settlement.header.party = customer;
    settlement.header.counterAccount = QStringLiteral("Cassa");
    const std::optional<NamedAccount> party =
        FindParty(session, SettlementKind::Collection, customer);
    if (!party)
        return 2;
    for (const QString &line : OpenItemLines(session, SettlementKind::Collection, party->code)) {
        if (KeyOfLine(line) == dueKey)
            FillRowFromOpenItem(session, SettlementKind::Collection, line, settlement.rows);
    }
    settlement.header.amount = RowsTotal(settlement.rows);
    if (settlement.header.amount == 0)
        return 3;
    SayLine("ready");
    std::string go;
    std::getline(std::cin, go);
    const SaveOutcome outcome =
        SaveSettlement(session, settlement, SaveUse::NewSettlement);
    if (outcome.registrationNumber)
        SayLine("written " + QByteArray::number(*outcome.registrationNumber));
    else
        SayLine("refused " + outcome.refusal.text.toUtf8());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    ScopedDialogs dialogs;
    Session session;
    if (arguments.size() == 7 && arguments.at(1) == QLatin1String("collect")
        && OpenCompanyYear(session, arguments))
        return collect(session, arguments.at(5), arguments.at(6));
    std::fprintf(stderr, "usage: settlements_child collect FOLDER COMPANY YEAR CUSTOMER DUEKEY\n");
    return 64;
}
