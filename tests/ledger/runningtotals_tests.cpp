#include "ledgerfixture.h"

#include "core/catalogue.h"
#include "ledger/runningtotals.h"
#include "platform/isam/folderlock.h"
#include "platform/isam/isam.h"
#include "support/shownsave.h"

#include <QMap>

#include <sys/stat.h>
#include <unistd.h>

#include <array>

using namespace Ledger;

namespace {

// An entry's three totals to the ten-thousandth, as the currency type holds them.
using Units = std::array<qint64, 3>;

Units units(const AccountRecord &account)
{
    return {Currency::fromDouble(account.progressiveDebit).units(),
            Currency::fromDouble(account.progressiveCredit).units(),
            Currency::fromDouble(account.balance).units()};
}

} // namespace

class RunningTotalsTest : public LedgerTest {
protected:
    static inline const QString Customer = QStringLiteral("00063");
    static inline const QString Supplier = QStringLiteral("00064");

    void SetUp() override
    {
        LedgerTest::SetUp();
        addAccount(Customer, QStringLiteral("Rossi Mario"), AccountKind::Customer, Receivables,
                   QString(CustomersAccount));
        addAccount(Supplier, QStringLiteral("Bianchi S.p.A."), AccountKind::Supplier,
                   QString(PayablesAccount), QString(SuppliersAccount));
    }

    // Every chart entry's totals by code.
    QMap<QString, Units> chartTotals()
    {
        QMap<QString, Units> all;
        session.accountFile.beforeFirst(Isam::PrimaryKey);
        AccountRecord account;
        QString code;
        while (ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Next,
                          QString(), account, &code)
               == Isam::StatusOk)
            all.insert(code, units(account));
        return all;
    }

    // Overwrites the totals of every entry with nonsense.
    void spoilTotals()
    {
        const QStringList codes = chartTotals().keys();
        for (const QString &code : codes) {
            AccountRecord account = read(code);
            account.progressiveDebit = 999.99;
            account.progressiveCredit = -3.5;
            account.balance = 12345.678;
            ASSERT_EQ(WriteRecord(session.accountFile, code, account, Isam::PutMode::Update),
                      Isam::StatusOk);
        }
    }
};

TEST_F(RunningTotalsTest, RebuildGivesBackWhatPostingProducedAtAllThreeLevels)
{
    setOpening(Cash, 250);
    setOpening(Bank, -1200.40);
    const QStringList accounts = {QStringLiteral("Cassa"), QStringLiteral("Banca & C."),
                                  QStringLiteral("Spese varie"), QStringLiteral("Rossi Mario"),
                                  QStringLiteral("Bianchi S.p.A.")};
    for (int i = 0; i < 150; ++i) {
        const QString date = QDate(2024, 1, 1).addDays((i * 7) % 360).toString("dd/MM/yyyy");
        post(date, accounts.at(i % 5), accounts.at((i + 1 + (i / 5) % 4) % 5),
             0.1 + i * 13.37 + (i % 7) * 0.01);
    }
    const QMap<QString, Units> posted = chartTotals();
    // The sums reach every level: the group of Cash and Bank holds the customer's too.
    EXPECT_NE(posted.value(Cash)[0], 0);
    EXPECT_NE(posted.value(LiquidAssets)[0], 0);
    EXPECT_EQ(posted.value(Receivables)[0],
              posted.value(Cash)[0] + posted.value(Bank)[0] + posted.value(Customer)[0]);

    spoilTotals();
    ASSERT_NE(chartTotals(), posted);
    ASSERT_TRUE(RebuildRunningTotals(session));

    EXPECT_EQ(chartTotals(), posted);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    // A second run changes nothing.
    ASSERT_TRUE(RebuildRunningTotals(session));
    EXPECT_EQ(chartTotals(), posted);
}

// Posted and rebuilt, a running total of 13-digit amounts is every cent of
// their sum up to 70.368.744.177.664,00: added as doubles, five amounts of
// 7.777.777.777.777,77 already read back ...,84 for ...,85. Beyond it a
// record cannot hold every cent; rebuilt, it holds the double nearest the sum.
TEST_F(RunningTotalsTest, TotalsOfThirteenDigitAmountsKeepEveryCent)
{
    const qint64 sevens = 777777777777777;
    const auto postSevens = [this, sevens] {
        post(QStringLiteral("10/02/2024"), QStringLiteral("Cassa"), QStringLiteral("Banca & C."),
             double(sevens) / 100);
    };
    for (int n = 1; n <= 9; ++n) {  // 9 of them: 69.999.999.999.999,93
        SCOPED_TRACE(n);
        postSevens();
        const AccountRecord level = read(LiquidAssets);
        EXPECT_EQ(read(Cash).progressiveDebit, double(sevens * n) / 100);
        EXPECT_EQ(read(Cash).balance, double(sevens * n) / 100);
        EXPECT_EQ(read(Bank).balance, -double(sevens * n) / 100);
        EXPECT_EQ(level.progressiveDebit, double(sevens * n) / 100);
        EXPECT_EQ(level.balance, 0.0);
    }
    const QMap<QString, Units> posted = chartTotals();
    spoilTotals();
    ASSERT_TRUE(RebuildRunningTotals(session));
    EXPECT_EQ(chartTotals(), posted);

    // A tenth would carry Cassa beyond what its record holds to the cent:
    // refused, and the journal and the totals stay as the nine left them.
    dialogs().clear();
    const double amount = double(sevens) / 100;
    Journal::GenericEntry tenth = entry(QStringLiteral("10/02/2024"),
                                        {{QStringLiteral("Cassa"), QString(), amount, 0},
                                         {QStringLiteral("Banca & C."), QString(), 0, amount}},
                                        QStringLiteral("Affitto"));
    EXPECT_FALSE(ShownSave(Journal::SaveGenericEntry(session, tenth)));
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes()[0].text.startsWith(
        "Il progressivo dare del conto 00060 \"Cassa\" sarebbe 77.777.777.777.777,70, oltre"))
        << dialogs().boxes()[0].text.toStdString();
    EXPECT_EQ(chartTotals(), posted);
    ASSERT_TRUE(RebuildRunningTotals(session));
    EXPECT_EQ(chartTotals(), posted);
}

TEST_F(RunningTotalsTest, EmptyJournalLeavesOpeningBalancesOnly)
{
    setOpening(Cash, 250);
    spoilTotals();
    ASSERT_TRUE(RebuildRunningTotals(session));
    for (const auto &[code, totals] : chartTotals().asKeyValueRange()) {
        const double opening = read(code).openingBalance;
        EXPECT_EQ(totals, (Units{0, 0, Currency::fromDouble(opening).units()})) << code.toStdString();
    }
}

TEST_F(RunningTotalsTest, LinesOfAnotherYearAreCountedNotAdded)
{
    post("10/02/2024", "Cassa", "Spese varie", 100);
    writeRegistration(QString(EntryKind::GenericEntry), QDate(2025, 1, 10),
                      {{Cash, 40, 0, false}, {Expenses, 0, 40, false}});
    spoilTotals();

    qint64 maximum = -1;
    qint64 lines = 0;
    RebuildProgress progress{[&](qint64 m) { maximum = m; }, [&](qint64 n) { lines = n; }};
    ASSERT_TRUE(RebuildRunningTotals(session, progress));

    EXPECT_EQ(maximum, qint64(counterValue(QStringLiteral("mc")) * 1.5));
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(totals(Cash), (Totals{100, 0, 100}));
    EXPECT_EQ(totals(Expenses), (Totals{0, 100, -100}));
}

TEST_F(RunningTotalsTest, ZeroCounterLeavesTheBarAlone)
{
    bool told = false;
    RebuildProgress progress{[&](qint64) { told = true; }, {}};
    ASSERT_TRUE(RebuildRunningTotals(session, progress));
    EXPECT_FALSE(told);
}

TEST_F(RunningTotalsTest, OpeningEntriesPostedTakeOpeningBalancesOutOfProgressives)
{
    const QString SundryCosts(SundryCostsAccount);
    setOpening(Cash, 250);
    setOpening(Bank, -250);
    setOpening(Expenses, 15, AccountNature::Economic);
    setOpening(SundryCosts, 7, AccountNature::Economic);
    setOpening(LiquidAssets, 0);
    setYearControl(QStringLiteral("n"), QStringLiteral("20240101"));
    writeRegistration(QString(EntryKind::OpeningBalanceEntry), QDate(2024, 1, 1),
                      {{Cash, 250, 0}, {Bank, 0, 250}});
    post("05/02/2024", "Spese varie", "Cassa", 40);
    spoilTotals();

    ASSERT_TRUE(RebuildRunningTotals(session));

    // Patrimonial: the opening balance comes out of the side it stands on.
    EXPECT_EQ(totals(Cash), (Totals{0, 40, 210}));
    EXPECT_EQ(totals(Bank), (Totals{0, 0, -250}));
    // A postable economic entry: debit - credit; its account level keeps its opening.
    EXPECT_EQ(totals(Expenses), (Totals{40, 0, 40}));
    EXPECT_EQ(totals(SundryCosts), (Totals{40, 0, 47}));
    // A patrimonial entry with no opening balance: only its balance recomputed.
    EXPECT_EQ(totals(LiquidAssets), (Totals{250, 290, -40}));
}

TEST_F(RunningTotalsTest, LineOnAnAccountNotInTheChartIsReportedOnceAndAddsNothing)
{
    post("10/02/2024", "Cassa", "Spese varie", 100);
    const QString Gone = QStringLiteral("00099");
    writeRegistration(QString(EntryKind::GenericEntry), QDate(2024, 3, 1),
                      {{Gone, 5, 0, false}, {Gone, 7, 0, false}, {Cash, 0, 12, false}});
    ASSERT_TRUE(RebuildRunningTotals(session));

    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes().first().text.endsWith("Posizione:  1089"));
    EXPECT_EQ(totals(Cash), (Totals{100, 12, 88}));
}

TEST_F(RunningTotalsTest, JournalCounterStaysLockedForTheWholeRun)
{
    post("10/02/2024", "Cassa", "Spese varie", 100);
    Isam::File otherWorkstation;
    ASSERT_EQ(otherWorkstation.open(DataFileName(session, QStringLiteral("pr"))), Isam::StatusOk);
    Isam::Status seen = Isam::StatusOk;
    RebuildProgress progress{{}, [&](qint64) { seen = otherWorkstation.lock(QStringLiteral("mc")); }};
    ASSERT_TRUE(RebuildRunningTotals(session, progress));
    EXPECT_EQ(seen, Isam::StatusLocked);
    // Released at the end.
    EXPECT_EQ(otherWorkstation.lock(QStringLiteral("mc")), Isam::StatusOk);
}

// A failure anywhere in the writing, or in the commit, leaves every total as
// it stood before the run, and says so once.
TEST_F(RunningTotalsTest, FailedRebuildLeavesTheTotalsAsTheyWere)
{
    using Isam::FaultInjection::Operation;
    for (int i = 0; i < 12; ++i)
        post(QDate(2024, 2, 1).addDays(i).toString("dd/MM/yyyy"), "Cassa", "Spese varie", 10 + i);
    const QMap<QString, Units> posted = chartTotals();
    spoilTotals();
    const QMap<QString, Units> spoiled = chartTotals();

    struct Case {
        Operation operation;
        int skip;
    };
    for (const Case c : {Case{Operation::Rewrite, 3}, Case{Operation::Commit, 0}}) {
        SCOPED_TRACE(int(c.operation));
        dialogs().clear();
        Isam::FaultInjection::failNext(QStringLiteral("pc"), c.operation, Isam::StatusDiskError,
                                       c.skip);
        EXPECT_FALSE(RebuildRunningTotals(session));
        Isam::FaultInjection::clear();
        EXPECT_EQ(chartTotals(), spoiled);
        // One report: the disk error's own box, then the error's details.
        ASSERT_EQ(dialogs().boxes().size(), 2);
        EXPECT_EQ(dialogs().boxes().first().text, "ERRORE DISCO");
    }
    ASSERT_TRUE(RebuildRunningTotals(session));
    EXPECT_EQ(chartTotals(), posted);
}

// A lock file that cannot be used keeps the rebuild from starting; the user
// reads the lock file's words alone, nothing about the movements counter,
// and the totals stay as they were.
TEST_F(RunningTotalsTest, AnUnusableLockFileIsTheOnlyWordOnARebuild)
{
    post("05/02/2024", "Spese varie", "Cassa", 40);
    spoilTotals();
    const QMap<QString, Units> spoiled = chartTotals();
    const QByteArray lock = QFile::encodeName(folder.filePath(Isam::FolderLock::fileName()));
    // A pipe where the lock file stands: no regular file, so unusable.
    ::unlink(lock.constData());
    ASSERT_EQ(::mkfifo(lock.constData(), 0666), 0);
    dialogs().clear();

    EXPECT_FALSE(RebuildRunningTotals(session));

    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes().first().text.startsWith(
        "Il file di blocco della cartella degli archivi (\".ripristino-blocco\") non è "
        "utilizzabile"))
        << dialogs().boxes().first().text.toStdString();
    EXPECT_EQ(chartTotals(), spoiled);

    ASSERT_EQ(::unlink(lock.constData()), 0);
    EXPECT_TRUE(RebuildRunningTotals(session));
}
