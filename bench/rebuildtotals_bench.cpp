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

#include "journalfixture.h"
#include "benchcompany.h"
#include "sidebyside.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <QTemporaryDir>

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
        Bench::OpenCompany(session, dir);
        session.yearControlFile.open(DataFileName(session, QStringLiteral("ct")));
        Isam::Transaction transaction;
        transaction.enlist(session.accountFile);
        for (int i = 0; i < Customers; ++i) {
            AccountRecord customer = AccountRecord::fields().blank();
            customer.description = QStringLiteral("Cliente %1").arg(i);
            customer.kind = AccountKind::Customer;
            customer.groupNumber = ReceivablesAccount;
            customer.accountNumber = CustomersAccount;
            WriteRecord(session.accountFile, customerCode(i), customer, Isam::PutMode::Insert);
        }
        transaction.commit();

        Bench::writeJournal(
            session, JournalLines, [](int r) { return customerCode(r % Customers); },
            [](int) { return QString(SundryRevenuesAccount); });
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
        Isam::Transaction transaction;
        transaction.enlist(session.accountFile);
        for (auto &[entryCode, entry] : all) {
            entry.progressiveDebit = 1;
            WriteRecord(session.accountFile, entryCode, entry, Isam::PutMode::Update);
        }
        transaction.commit();
    }
};

// The limit: open the journal's database, sum per account, close.
void groupBy(RebuildFixture &f, const QByteArray &path)
{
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
        std::fprintf(stderr, "unexpected accounts: %d\n", accounts);
    Q_UNUSED(f);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RebuildFixture f;
    const QByteArray path =
        Isam::diskFileName(DataFileName(f.session, QStringLiteral("mc")), QStringLiteral(".ISD"))
            .toLocal8Bit();
    bool failed = false;
    // Every run finds the whole chart to write again.
    const bool withinAim = Bench::run({"running-totals rebuild 100k", 2.0, 15,
        [&] { failed = !Ledger::RebuildRunningTotals(f.session) || failed; },
        [&] { groupBy(f, path); },
        [&] { f.spoilTotals(); }});
    if (failed) {
        std::fprintf(stderr, "the rebuild failed\n");
        return 2;
    }
    return withinAim ? 0 : 1;
}
