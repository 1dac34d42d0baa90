// A second workstation for the customer and supplier tests, on the
// company-year files of FOLDER, COMPANY and YEAR:
//   parties_child register FOLDER COMPANY YEAR KIND PREFIX TIMES
//       registers TIMES parties of KIND ("c" or "f") named PREFIX and a
//       number, printing each code;
//   parties_child post FOLDER COMPANY YEAR CODE DEBIT MS
//       locks the chart entry CODE as a posting does, prints "locked", waits
//       MS milliseconds, adds DEBIT to its progressive debit, rewrites it,
//       unlocks and prints "posted".
#include "accounts/chart.h"
#include "core/accounttotals.h"
#include "core/catalogue.h"
#include "core/session.h"
#include "parties/parties.h"
#include "support/workstationchild.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

int registerParties(Session &session, const QString &kind, const QString &prefix, int times)
{
    const Parties::PartyKind partyKind =
        kind == QLatin1String("c") ? Parties::PartyKind::Customer : Parties::PartyKind::Supplier;
    for (int i = 0; i < times; ++i) {
        Parties::PartyData data;
        data.description = prefix + QString::number(i);
        const Parties::PartyOutcome outcome = Parties::RegisterParty(session, partyKind, data);
        if (!outcome.saved)
            return 2;
        SayLine(outcome.code.toLatin1());
    }
    return 0;
}

int post(Session &session, const QString &code, double debit, int milliseconds)
{
    Isam::File &file = session.accountFile;
    if (file.lock(code) != Isam::StatusOk)
        return 2;
    SayLine("locked");
    QThread::msleep(milliseconds);
    std::optional<ChartEntry> entry = ReadAccount(session, code);
    if (!entry)
        return 3;
    entry->record.progressiveDebit += debit;
    RecomputeAccountBalance(entry->record);
    if (WriteRecord(file, code, entry->record, Isam::PutMode::Update) != Isam::StatusOk)
        return 4;
    file.flush();
    file.unlock(code);
    SayLine("posted");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    Session session;
    if (arguments.size() == 8 && arguments.at(1) == QLatin1String("register")
        && OpenCompanyYear(session, arguments))
        return registerParties(session, arguments.at(5), arguments.at(6), arguments.at(7).toInt());
    if (arguments.size() == 8 && arguments.at(1) == QLatin1String("post")
        && OpenCompanyYear(session, arguments))
        return post(session, arguments.at(5), arguments.at(6).toDouble(), arguments.at(7).toInt());
    std::fprintf(stderr, "usage: parties_child register FOLDER COMPANY YEAR KIND PREFIX TIMES | "
                         "post FOLDER COMPANY YEAR CODE DEBIT MS\n");
    return 64;
}
