// Rebuilding the running totals of the chart from a 100,000-line journal,
// beside the least any rebuild must spend: one plain SQLite GROUP BY over the
// same journal file, summing debit and credit per account.
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "core/setup.h"
#include "ledger/runningtotals.h"
#include "platform/isam/isam.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int JournalLines = 100000;
constexpr int Customers = 300;

QString customerCode(int i)
{
    return QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0'));
}

// Company "AB", 2024: the predefined chart, 300 customers, and a journal of
// JournalLines lines, two per registration, customers against revenues.
struct RebuildFixture {
    QTemporaryDir dir;
    Session session;

    RebuildFixture()
    {
        session.programFolder = dir.path() + QLatin1Char('/');
        SetUpProgramFolder(session.programFolder, 2024);
        session.companyCode = QStringLiteral("AB");
        session.workingYear = QStringLiteral("2024");
        session.accountFile.open(DataFileName(session, QStringLiteral("pc")));
        session.counterFile.open(DataFileName(session, QStringLiteral("pr")));
        session.yearControlFile.open(DataFileName(session, QStringLiteral("ct")));
        for (int i = 0; i < Customers; ++i) {
            AccountRecord customer = AccountRecord::fields().blank();
            customer.description = QStringLiteral("Cliente %1").arg(i);
            customer.kind = AccountKind::Customer;
            customer.groupNumber = ReceivablesAccount;
            customer.accountNumber = CustomersAccount;
            WriteRecord(session.accountFile, customerCode(i), customer, Isam::PutMode::Insert);
        }

        Isam::File journal;
        OpenJournalFile(session, journal);
        const QDate first(2024, 1, 2);
        const int registrations = JournalLines / 2;
        for (int r = 0; r < registrations; ++r) {
            JournalRegistration registration;
            registration.kind = QString(EntryKind::GenericEntry);
            registration.registrationNumber = 2 * r + 1;
            registration.registrationDate = first.addDays(r * 360 / registrations);
            const double amount = 10 + (r % 5000) * 1.37;
            const QString text = QStringLiteral("Movimento di prova n. %1").arg(r + 1);
            WriteRecord(journal, JournalLineKey(2 * r + 1),
                        JournalLine(registration, customerCode(r % Customers), amount, 0, text),
                        Isam::PutMode::Insert);
            WriteRecord(journal, JournalLineKey(2 * r + 2),
                        JournalLine(registration, QString(SundryRevenuesAccount), 0, amount, text),
                        Isam::PutMode::Insert);
        }
        journal.flush();
        CloseJournalFile(session, journal);
        WriteRecord(session.counterFile, QStringLiteral("mc"), CounterRecord{JournalLines, QString()},
                    Isam::PutMode::Write);
    }

    // Every entry's totals overwritten, so each run has the whole chart to write.
    void spoilTotals()
    {
        session.accountFile.beforeFirst(Isam::PrimaryKey);
        AccountRecord account;
        QString code;
        QList<QPair<QString, AccountRecord>> all;
        while (ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Next,
                          QString(), account, &code)
               == Isam::StatusOk)
            all.append({code, account});
        for (auto &[entryCode, entry] : all) {
            entry.progressiveDebit = 1;
            WriteRecord(session.accountFile, entryCode, entry, Isam::PutMode::Update);
        }
    }
};

RebuildFixture &fixture()
{
    static RebuildFixture f;
    return f;
}

void RebuildRunningTotals100k(benchmark::State &state)
{
    RebuildFixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.spoilTotals();
        state.ResumeTiming();
        if (!Ledger::RebuildRunningTotals(f.session))
            state.SkipWithError("rebuild failed");
    }
    state.SetItemsProcessed(state.iterations() * JournalLines);
}
BENCHMARK(RebuildRunningTotals100k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit: open the journal's database, sum per account, close.
void SqliteGroupBy100k(benchmark::State &state)
{
    RebuildFixture &f = fixture();
    const QByteArray path =
        Isam::diskFileName(DataFileName(f.session, QStringLiteral("mc")), QStringLiteral(".ISD"))
            .toLocal8Bit();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT f5, total(f6), total(f7) FROM records "
                           "WHERE substr(f1, 1, 4) = '2024' GROUP BY f5",
                           -1, &statement, nullptr);
        int accounts = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++accounts;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        if (accounts != Customers + 1)
            state.SkipWithError("unexpected accounts");
    }
    state.SetItemsProcessed(state.iterations() * JournalLines);
}
BENCHMARK(SqliteGroupBy100k)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
