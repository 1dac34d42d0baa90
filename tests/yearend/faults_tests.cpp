/*
 * Injects disk errors at chosen points of the year-end steps, then checks that the failed step
 * changed nothing and can simply be run again. A snapshot reads every record of a year's files;
 * comparing snapshots taken before and after a failure shows whether any write got through. Each
 * case arms one fault with Fault::failNext on a file and operation, runs the step, and calls
 * expectUnchanged. That helper compares the ending and next year snapshots, confirms the fault was
 * actually used, and looks for the error report the user sees.
 */
#include "yearendfixture.h"

#include "yearend/closingentries.h"
#include "yearend/nextyear.h"
#include "yearend/openingbalances.h"

#include <QMap>

#include <algorithm>

using namespace YearEnd;
namespace Fault = Isam::FaultInjection;

namespace {

// Every record of a year's files that the year-end steps write, by file and key.
using Snapshot = QMap<QString, Isam::Record>;

// A file that cannot be opened is skipped, so a year that does not exist gives an empty snapshot.
// Each record is read in primary key order and stored under "code:key".
Snapshot snapshot(const Session &session, const QString &year)
{
    Snapshot all;
    for (const char *code : {"ct", "pc", "pr", "mc", "si", "ff"}) {
        Isam::File file;
        if (file.open(DataFileName(session, QString::fromLatin1(code), year)) != Isam::StatusOk)
            continue;
        Isam::Record record;
        QString key;
        while (file.get(Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record, nullptr, &key)
               == Isam::StatusOk)
            all.insert(QString::fromLatin1(code) + QLatin1Char(':') + key, record);
        file.close();
    }
    return all;
}

class YearEndFaultTest : public YearEndTest {
protected:
    // Clears any fault that a test armed but never triggered, so it cannot fire in a later test.
    void TearDown() override { Fault::clear(); }

    // A posted year with its next year opened and its economic accounts
    // closed, the profit moved to the equity, as the patrimonial steps find it.
    void bringToPatrimonialClosing()
    {
        // Sales 500 and expenses 200 leave a profit of 300, which the last post moves from the
        // transitory account to the equity account.
        post("15/03/2024", "Cassa", "Vendite", 500);
        post("20/04/2024", "Spese varie", "Banca", 200);
        ASSERT_EQ(OpenNextYear(session), NextYearOutcome::Opened);
        ASSERT_EQ(PostYearEndEntries(session, YearEndStep::EconomicClosing,
                                     {QStringLiteral("31/12/2024"), QString(),
                                      QStringLiteral("Profitti e perdite")})
                      .outcome,
                  YearEndOutcome::Posted);
        post("31/12/2024", "Profitti e perdite", "Utile d'esercizio", 300);
    }

    void expectUnchanged(const Snapshot &ending, const Snapshot &next)
    {
        EXPECT_EQ(snapshot(session, Year), ending);
        EXPECT_EQ(snapshot(session, NextYear), next);
        // Without this check an unchanged snapshot could just mean the fault never fired and the
        // step never wrote anything.
        EXPECT_EQ(Fault::pending(), 0);  // the failure did happen
        // The user was told by the error report.
        const QList<ShownBox> &boxes = dialogs().boxes();
        EXPECT_TRUE(std::any_of(boxes.cbegin(), boxes.cend(), [](const ShownBox &box) {
            return box.title == QStringLiteral("Errore durante operazione sugli archivi");
        }));
        // Clearing the boxes lets the next case's report check see only its own dialogs.
        dialogs().clear();
    }
};

} // namespace

TEST_F(YearEndFaultTest, AFailedOpeningLeavesNoNewYearAndCanBeRetried)
{
    post("15/03/2024", "Cassa", "Vendite", 500);
    const Snapshot ending = snapshot(session, Year);
    struct Case {
        const char *file;
        Fault::Operation operation;
        int skip;
    };
    // The skip count lets that many matching operations through before the failure. The cases
    // cover points from the middle of the copy up to the very last write.
    const Case cases[] = {
        {"2025ABpc", Fault::Operation::Insert, 5},   // half-way through the chart
        {"2025ABpr", Fault::Operation::Insert, 30},  // half-way through the counters
        {"2025ABff", Fault::Operation::Flush, 0},    // the last carried file made durable
        {"2025ABct", Fault::Operation::Insert, 0},   // the very last write
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Fault::failNext(QString::fromLatin1(c.file), c.operation, Isam::StatusDiskError, c.skip);
        EXPECT_EQ(OpenNextYear(session), NextYearOutcome::Failed);
        // A failed opening must leave no trace of the next year: it does not exist as a year and
        // none of its files remain.
        EXPECT_FALSE(CompanyYearExists(session, NextYear));
        for (const char *code : {"ct", "pc", "pr", "si", "ff", "mc"})
            EXPECT_FALSE(Isam::exists(DataFileName(session, QString::fromLatin1(code), NextYear))) << code;
        // The next year is compared with an empty snapshot, since none of its files may remain.
        expectUnchanged(ending, Snapshot());
    }
    // After the failed attempts a clean run still succeeds, carrying Cash at 1000 + 500 = 1500.
    EXPECT_EQ(OpenNextYear(session), NextYearOutcome::Opened);
    switchYear(NextYear);
    EXPECT_EQ(amounts(Cash), (Amounts{1500, 0, 0, 1500}));
}

TEST_F(YearEndFaultTest, AFailedClosingOrOpeningStepWritesNothingInEitherYear)
{
    bringToPatrimonialClosing();
    switchYear(NextYear);
    // The opening balances are updated first, so the snapshot of the new year holds its complete
    // state.
    ASSERT_EQ(UpdateOpeningBalances(session).outcome, OpeningBalancesOutcome::Updated);
    switchYear(Year);

    const YearEndEntry closing{QStringLiteral("31/12/2024"), QString(), QStringLiteral("Bilancio di chiusura")};
    struct Case {
        const char *file;
        Fault::Operation operation;
        int skip;
    };
    const Case cases[] = {
        {"2024ABmc", Fault::Operation::Insert, 3},   // the fourth journal line
        {"2024ABpc", Fault::Operation::Rewrite, 7},  // a running total half-way
        {"2024ABpr", Fault::Operation::Insert, 2},   // the journal counter advancing
        {"2024ABct", Fault::Operation::Rewrite, 0},  // the mark, after every line
        {"2024ABmc", Fault::Operation::Commit, 0},
    };
    // Taken once before the loop, so every case is compared with the same baseline. Traces left by
    // one failed case would make every later case fail as well.
    const Snapshot ending = snapshot(session, Year);
    const Snapshot next = snapshot(session, NextYear);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Fault::failNext(QString::fromLatin1(c.file), c.operation, Isam::StatusDiskError, c.skip);
        EXPECT_EQ(PostYearEndEntries(session, YearEndStep::PatrimonialClosing, closing).outcome,
                  YearEndOutcome::Failed);
        expectUnchanged(ending, next);
    }
    ASSERT_EQ(PostYearEndEntries(session, YearEndStep::PatrimonialClosing, closing).outcome,
              YearEndOutcome::Posted);

    // The opening entries in the new year, failing on the transitory lines' totals.
    switchYear(NextYear);
    const YearEndEntry opening{QStringLiteral("01/01/2025"), QString(), QStringLiteral("Bilancio apertura")};
    const Snapshot closedYear = snapshot(session, Year);
    const Snapshot newYear = snapshot(session, NextYear);
    Fault::failNext(QStringLiteral("2025ABpc"), Fault::Operation::Rewrite, Isam::StatusDiskError, 4);
    EXPECT_EQ(PostYearEndEntries(session, YearEndStep::OpeningEntries, opening).outcome,
              YearEndOutcome::Failed);
    expectUnchanged(closedYear, newYear);
    // The retry after the failure must post normally and set the step's done mark in the new year.
    EXPECT_EQ(PostYearEndEntries(session, YearEndStep::OpeningEntries, opening).outcome,
              YearEndOutcome::Posted);
    EXPECT_EQ(control().openingEntriesDone, QStringLiteral("n"));
}

TEST_F(YearEndFaultTest, AFailedOpeningBalanceUpdateKeepsEveryBalance)
{
    bringToPatrimonialClosing();
    switchYear(NextYear);
    const Snapshot ending = snapshot(session, Year);
    const Snapshot next = snapshot(session, NextYear);
    Fault::failNext(QStringLiteral("2025ABpc"), Fault::Operation::Rewrite, Isam::StatusDiskError, 2);
    const OpeningBalancesUpdate update = UpdateOpeningBalances(session);
    EXPECT_EQ(update.outcome, OpeningBalancesOutcome::Failed);
    // A failed update reports no missing accounts alongside the failure.
    EXPECT_TRUE(update.missingAccounts.isEmpty());
    expectUnchanged(ending, next);

    EXPECT_EQ(UpdateOpeningBalances(session).outcome, OpeningBalancesOutcome::Updated);
    // The retry carries the 300 profit into the new year as a credit opening balance of -300.
    EXPECT_EQ(amounts(Profit), (Amounts{-300, 0, 0, -300}));
}
