// What posting one journal line to the running totals costs as a registration
// does it: three chart records, each locked, read and rewritten, then
// committed in one transaction.
#include "core/catalogue.h"
#include "core/counters.h"
#include "core/datafiles.h"
#include "core/registration.h"
#include "core/session.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A company-year with the predefined chart and a few hundred customers.
struct SmallChart {
    // Creates the files of company "AB", year 2007, in the temporary folder and opens the chart
    // ("pc") and counters ("pr"). It writes the predefined accounts, then 300 customers under
    // receivables and customers.
    SmallChart()
    {
        session.programFolder = dir.path() + QLatin1Char('/');
        session.companyCode = QStringLiteral("AB");
        session.workingYear = QStringLiteral("2007");
        CreateCompanyYearFiles(session, session.workingYear, session.companyCode);
        session.accountFile.open(DataFileName(session, QStringLiteral("pc")));
        session.counterFile.open(DataFileName(session, QStringLiteral("pr")));
        for (const PredefinedAccountEntry &entry : PredefinedAccounts())
            WriteRecord(session.accountFile, entry.code, PredefinedAccountRecord(entry),
                        Isam::PutMode::Write);
        // Customer codes are i padded with zeros to five digits, so i = 100 gives "00100" and i =
        // 399 gives "00399".
        for (int i = 100; i < 400; ++i) {
            AccountRecord customer = AccountRecord::fields().blank();
            customer.description = QStringLiteral("Cliente %1").arg(i);
            customer.kind = AccountKind::Customer;
            customer.groupNumber = ReceivablesAccount;
            customer.accountNumber = CustomersAccount;
            WriteRecord(session.accountFile, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                        customer, Isam::PutMode::Write);
        }
    }

    // dir is declared before session, so it is built first and destroyed last, outliving the files
    // the session holds open in it.
    QTemporaryDir dir;
    Session session;
};

void PostToTotalsThreeLevels(benchmark::State &state)
{
    SmallChart chart;
    int customer = 100;
    for (auto _ : state) {
        const QString code = QStringLiteral("%1").arg(customer, 5, 10, QLatin1Char('0'));
        // Each iteration is one whole transaction, posting 12.5 to the customer's totals and
        // committing, so the commit is inside the timing.
        FileTransaction transaction(chart.session);
        transaction.postToTotals(code, 12.5, 0);
        benchmark::DoNotOptimize(transaction.commit(0));
        // Walks the 300 customers and wraps from 399 back to 100, so consecutive posts touch
        // different customer records.
        customer = customer == 399 ? 100 : customer + 1;
    }
    // One item per iteration, so the reported rate is postings per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PostToTotalsThreeLevels)->Unit(benchmark::kMicrosecond);

// A registration's numbering: "mc" locked, advanced, released.
void CounterAllocation(benchmark::State &state)
{
    SmallChart chart;
    // The fixture's files stay open across iterations, so only the allocation on "mc" is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AllocateCounterNumber(chart.session, QStringLiteral("mc"), 1, 2));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CounterAllocation)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
