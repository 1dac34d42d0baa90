// The balance sheet "Dai movimenti contabili" of a 100,000-line journal: both
// tables filled from the year's lines, beside the least it must spend: one
// plain SQLite GROUP BY over the same journal file.
#include "balancesheet/balancesheettables.h"
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/session.h"
#include "core/setup.h"
#include "platform/isam/isam.h"

#include "journalfixture.h"
#include "benchcompany.h"
#include "sidebyside.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int JournalLines = 100000;
constexpr int Customers = 300;
constexpr int Subaccounts = 40;

// Account codes start at 00100: code(0) is "00100", code(300) is "00400" and code(339) is "00439".
QString code(int i)
{
    return QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0'));
}

// Company "AB", 2024: 300 customers and 40 cost subaccounts, the customers'
// lines against the subaccounts.
struct BalanceFixture {
    QTemporaryDir dir;
    Session session;

    // Writes 340 accounts in one transaction. Indexes 0–299 are patrimonial customers under
    // receivables, and 300–339 are economic subaccounts under sundry costs.
    BalanceFixture()
    {
        Bench::OpenCompany(session, dir);
        Isam::Transaction transaction;
        transaction.enlist(session.accountFile);
        for (int i = 0; i < Customers + Subaccounts; ++i) {
            AccountRecord account = AccountRecord::fields().blank();
            const bool customer = i < Customers;
            account.description = QStringLiteral("Conto %1").arg(i);
            account.kind = customer ? AccountKind::Customer : AccountKind::Subaccount;
            account.groupNumber = customer ? ReceivablesAccount : CostsAccount;
            account.accountNumber = customer ? CustomersAccount : SundryCostsAccount;
            account.nature = customer ? AccountNature::Patrimonial : AccountNature::Economic;
            // "9" followed by i padded to six digits: i = 12 gives "9000012".
            account.hierarchyCode = QStringLiteral("9%1").arg(i, 6, 10, QLatin1Char('0'));
            WriteRecord(session.accountFile, code(i), account, Isam::PutMode::Insert);
        }
        transaction.commit();
        // Registration r debits customer code(r % 300) and credits subaccount code(300 + r % 40).
        // For r = 305 that is a debit on 00105 and a credit on 00425. Dates run from 2 January to
        // 26 December, so every line falls in the 2024 period.
        Bench::writeJournal(session, JournalLines, [](int r) { return code(r % Customers); },
                            [](int r) { return code(Customers + r % Subaccounts); });
    }
};

// The limit: open the journal's database, sum the year's lines per account.
int groupBy(const QByteArray &path)
{
    // Opens the journal's database read-only, groups the year's lines by column f5 and counts the
    // groups; total() yields 0.0 rather than NULL for an empty sum.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT f5, total(f6) - total(f7) FROM records "
                       "WHERE f1 BETWEEN '20240101' AND '20241231' GROUP BY f5",
                       -1, &statement, nullptr);
    int accounts = 0;
    // Only the rows are counted, but stepping through them makes SQLite compute every group's sum.
    while (sqlite3_step(statement) == SQLITE_ROW)
        ++accounts;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return accounts;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BalanceFixture f;
    // The journal "mc" is read through its disk file with the ".ISD" extension, converted to local
    // 8-bit for sqlite3_open_v2.
    const QByteArray path =
        Isam::diskFileName(DataFileName(f.session, QStringLiteral("mc")), QStringLiteral(".ISD"))
            .toLocal8Bit();
    // Dates are YYYYMMDD strings, so the range compares correctly as text, the same way the SQL's
    // BETWEEN does.
    const BalanceSheet::Period year{QStringLiteral("20240101"), QStringLiteral("20241231")};
    int entries = 0;
    int accounts = 0;
    const bool withinAim = Bench::run({"balance sheet from journal 100k", 3.0, 9,
        [&] {
            entries = int(BalanceSheet::FillPatrimonialTable(
                              f.session, BalanceSheet::Source::JournalMovements, year)
                              .entries.size()
                          + BalanceSheet::FillEconomicTable(
                                f.session, BalanceSheet::Source::JournalMovements, year)
                                .entries.size());
        },
        [&] { accounts = groupBy(path); }});
    // The 50,000 registrations cycle over all 300 customers and all 40 subaccounts, so the GROUP
    // BY must find exactly 340 accounts. Both tables together must hold at least the 40
    // subaccounts; anything else exits with 2.
    if (accounts != Customers + Subaccounts || entries < Subaccounts) {
        std::fprintf(stderr, "unexpected results: %d accounts, %d entries\n", accounts, entries);
        return 2;
    }
    return withinAim ? 0 : 1;
}
