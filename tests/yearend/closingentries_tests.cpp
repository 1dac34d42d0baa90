/*
 * Checks the year-end closing steps and the opening-balance update against the YearEndTest
 * fixture, which supplies a session on the ending year, a small chart and helpers to post entries,
 * read amounts and set counters. Each test calls PostYearEndEntries, SelectYearEndAccounts,
 * YearEndLinePair, FindTransitoryAccount or UpdateOpeningBalances directly. It then inspects the
 * journal lines, counter "mc", the control record and account amounts. The refusal tests check two
 * things: the outcome that comes back, and that nothing changed. Together they show that a refused
 * or empty step leaves every file as it found it.
 */
#include "yearendfixture.h"

#include "yearend/closingentries.h"
#include "yearend/nextyear.h"
#include "yearend/openingbalances.h"

using namespace YearEnd;

namespace {

// Builds the entry a step is asked to post from a date and a transitory account, leaving the
// middle field empty.
YearEndEntry entryOn(const char *date, const char *transitory)
{
    return {QString::fromLatin1(date), QString(), QString::fromUtf8(transitory)};
}

} // namespace

TEST_F(YearEndTest, AStepRefusesWhatItCannotPostAndWritesNothing)
{
    post("15/03/2024", "Cassa", "Vendite", 500);
    // Read after the post, so only a change made by the refused steps would show in the comparison
    // at the end.
    const qint32 counter = counterValue(QStringLiteral("mc"));
    struct Case {
        const char *date;
        const char *transitory;
        YearEndOutcome outcome;
    };
    // The date cases all name a valid transitory account, so only the date can be refused: a year
    // other than the working one, an impossible day and an unfilled mask.
    const Case cases[] = {
        {"31/12/2024", "", YearEndOutcome::TransitoryRefused},
        {"31/12/2024", "Profitti", YearEndOutcome::TransitoryRefused},             // not whole
        {"31/12/2024", "Disponibilità liquide", YearEndOutcome::TransitoryRefused}, // an account level
        {"31/12/2024", "Crediti", YearEndOutcome::TransitoryRefused},               // a group
        {"31/12/2023", "Profitti e perdite", YearEndOutcome::DateRefused},         // another year
        {"31/02/2024", "Profitti e perdite", YearEndOutcome::DateRefused},
        {"__/__/2024", "Profitti e perdite", YearEndOutcome::DateRefused},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PostYearEndEntries(session, YearEndStep::EconomicClosing, entryOn(c.date, c.transitory)).outcome,
                  c.outcome)
            << c.date << " " << c.transitory;
    }
    // A refusal must not advance the registration counter, add closing lines or set the step's
    // done mark.
    EXPECT_EQ(counterValue(QStringLiteral("mc")), counter);
    EXPECT_TRUE(linesOfKind(EntryKind::EconomicAccountsClosingEntry).isEmpty());
    EXPECT_EQ(control().economicClosingDone, QString());
}

TEST_F(YearEndTest, TheTransitoryAccountIsFoundWhateverItsCapitals)
{
    // The lookup ignores case but returns the code and the description as stored.
    const auto found = FindTransitoryAccount(session, QStringLiteral("PROFITTI E PERDITE"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, ProfitAndLoss);
    EXPECT_EQ(found->second, QStringLiteral("Profitti e perdite"));
    EXPECT_FALSE(FindTransitoryAccount(session, QStringLiteral("crediti")));  // a group
}

TEST_F(YearEndTest, NothingToCloseLeavesTheStepOpen)
{
    // Nothing is posted before the step, so the economic closing finds no balance to close.
    const qint32 counter = counterValue(QStringLiteral("mc"));
    EXPECT_EQ(PostYearEndEntries(session, YearEndStep::EconomicClosing,
                                 entryOn("31/12/2024", "Profitti e perdite")).outcome,
              YearEndOutcome::NothingToPost);
    EXPECT_EQ(counterValue(QStringLiteral("mc")), counter);
    EXPECT_EQ(control().economicClosingDone, QString());
}

// Only balances that survive rounding are selected, and the posted amount is the rounded one:
// 12.34567 becomes 12.3457 on both lines, while 0.00004 rounds to nothing and Sales is left out.
TEST_F(YearEndTest, AmountsBelowTheCurrencyUnitAreNotSelected)
{
    AccountRecord tiny = account(Sales);
    tiny.balance = 0.00004;
    // Update overwrites the fixture's own Sales record, so the only change is the balance set
    // above.
    ASSERT_EQ(WriteRecord(session.accountFile, Sales, tiny, Isam::PutMode::Update), Isam::StatusOk);
    AccountRecord some = account(Expenses);
    some.balance = 12.34567;
    ASSERT_EQ(WriteRecord(session.accountFile, Expenses, some, Isam::PutMode::Update), Isam::StatusOk);

    const QList<YearEndAccount> selected = SelectYearEndAccounts(session, YearEndStep::EconomicClosing);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].code, Expenses);

    JournalRegistration registration;
    registration.kind = EntryKind::EconomicAccountsClosingEntry;
    registration.registrationNumber = 9;
    registration.registrationDate = QDate(2024, 12, 31);
    const auto [own, transitory] =
        YearEndLinePair(YearEndStep::EconomicClosing, registration, selected[0], ProfitAndLoss);
    // A positive (debit) balance is closed by crediting the account and debiting the transitory
    // account.
    EXPECT_EQ(own.credit, 12.3457);
    EXPECT_EQ(transitory.debit, 12.3457);
}

// The table fixes which side each step puts the account on. The closing steps credit a debit
// balance and debit a credit balance, so -1500 gives a 1500 debit. The opening step does the
// reverse and puts the amount back on its original side. The transitory line always mirrors the
// account line.
TEST_F(YearEndTest, TheSidesFollowTheSignAndTheStep)
{
    JournalRegistration registration;
    registration.registrationNumber = 1;
    registration.registrationDate = QDate(2024, 12, 31);
    struct Case {
        YearEndStep step;
        double x;
        double ownDebit, ownCredit;
    };
    const Case cases[] = {
        {YearEndStep::EconomicClosing, -1500, 1500, 0},   // a revenue's credit balance
        {YearEndStep::EconomicClosing, 300, 0, 300},
        {YearEndStep::PatrimonialClosing, 1450, 0, 1450},
        {YearEndStep::OpeningEntries, 200, 200, 0},       // the opening reopens the debit
        {YearEndStep::OpeningEntries, -200, 0, 200},
    };
    for (const Case &c : cases) {
        // Each step posts under its own entry kind, which the account line must carry.
        registration.kind = StepTraits(c.step).entryKind;
        // Cash stands in for every step, so only the step and the sign of the amount vary between
        // cases.
        const auto [own, transitory] = YearEndLinePair(c.step, registration, {Cash, "Cassa", c.x}, ProfitAndLoss);
        EXPECT_EQ(own.debit, c.ownDebit) << c.x;
        EXPECT_EQ(own.credit, c.ownCredit) << c.x;
        EXPECT_EQ(transitory.debit, c.ownCredit) << c.x;
        EXPECT_EQ(transitory.credit, c.ownDebit) << c.x;
        EXPECT_EQ(own.description, StepTraits(c.step).accountLineDescription);
        // The transitory line is described by the account it balances, the account line by the
        // step.
        EXPECT_EQ(transitory.description, QStringLiteral("Cassa"));
        EXPECT_EQ(own.entryKind, QString(StepTraits(c.step).entryKind));
    }
}

// The transitory account is economic itself, so the economic closing selects it too and pairs it
// against itself.
TEST_F(YearEndTest, TheTransitoryAccountOfTheStepsNatureClosesOntoItself)
{
    post("15/03/2024", "Profitti e perdite", "Vendite", 80);
    const Amounts before = amounts(ProfitAndLoss);
    ASSERT_EQ(PostYearEndEntries(session, YearEndStep::EconomicClosing,
                                 entryOn("31/12/2024", "Profitti e perdite")).outcome,
              YearEndOutcome::Posted);
    // Its own pair adds as much to both sides; the revenue's pair takes 80 in.
    EXPECT_EQ(amounts(ProfitAndLoss).balance, 0);
    // Tracing it: the post leaves P&L at debit 80. Its own pair then credits and debits it 80
    // each. The Sales pair credits it another 80. Debit grows by 80 and the balance ends at 80 +
    // 80 - 80 - 80 = 0.
    EXPECT_EQ(amounts(ProfitAndLoss).debit, before.debit + 80);
    EXPECT_EQ(amounts(Sales).balance, 0);
}

// Counter "mc" set back behind the registrations written: the closing entry
// takes a number no other registration has, on every one of its lines.
TEST_F(YearEndTest, ACounterBehindTheJournalGivesTheClosingEntryANumberOfItsOwn)
{
    post("15/03/2024", "Cassa", "Vendite", 500);
    post("16/03/2024", "Banca", "Vendite", 20);
    const auto before = journalLines();
    ASSERT_EQ(before.size(), 4);
    // With "mc" at 0 the counter would hand out numbers that the four existing lines already use.
    setCounter(QStringLiteral("mc"), 0);

    const YearEndPosting posted = PostYearEndEntries(session, YearEndStep::EconomicClosing,
                                                     entryOn("31/12/2024", "Profitti e perdite"));
    ASSERT_EQ(posted.outcome, YearEndOutcome::Posted);
    // The number comes out past every registration already in the journal, not from the stale
    // counter.
    EXPECT_EQ(posted.saved.registrationNumber, 5);
    const auto lines = journalLines();
    ASSERT_GT(lines.size(), before.size());
    // Lines already written keep their keys and numbers. Every new line carries the new number 5.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i < before.size()) {
            EXPECT_EQ(lines[i].first, before[i].first);
            EXPECT_EQ(lines[i].second.registrationNumber, before[i].second.registrationNumber);
        } else {
            EXPECT_EQ(lines[i].second.registrationNumber, QStringLiteral("5"));
        }
    }
    EXPECT_EQ(lines[before.size()].first, JournalLineKey(5));
}

TEST_F(YearEndTest, NothingIsPostedOnOrBeforeTheJournalBookPrintedForGood)
{
    post("15/03/2024", "Cassa", "Vendite", 500);
    // The text of counter "giornale" marks how far the journal book has been printed. A closing
    // dated on that day falls inside the printed part.
    setCounter(QStringLiteral("giornale"), 40, QStringLiteral("20241231"));
    const YearEndPosting refused = PostYearEndEntries(session, YearEndStep::EconomicClosing,
                                                      entryOn("31/12/2024", "Profitti e perdite"));
    EXPECT_EQ(refused.outcome, YearEndOutcome::BookPrinted);
    // The refusal names the blocking date, so the user can see why the step was refused.
    EXPECT_TRUE(refused.saved.refusal.text.contains(QStringLiteral("31/12/2024")));
    EXPECT_TRUE(linesOfKind(EntryKind::EconomicAccountsClosingEntry).isEmpty());
}

TEST_F(YearEndTest, OpeningBalancesNeedThePreviousYearAndAreRepeatable)
{
    // No 2023 here.
    EXPECT_EQ(UpdateOpeningBalances(session).outcome, OpeningBalancesOutcome::PreviousYearMissing);
    // The failed update leaves Cash with the fixture's opening balance and no totals.
    EXPECT_EQ(amounts(Cash), (Amounts{1000, 0, 0, 1000}));

    // The very first entry in description order.
    addAccount(QStringLiteral("00071"), "AA Fondo cassa", AccountKind::Subaccount,
               QString(AccountNature::Patrimonial), QString(ReceivablesAccount), LiquidAssets, 70);
    post("15/03/2024", "Cassa", "Vendite", 500);
    // The next year is opened here, so the posts and the account that follow reach only the ending
    // year's files.
    ASSERT_EQ(OpenNextYear(session), NextYearOutcome::Opened);
    post("16/12/2024", "AA Fondo cassa", "Vendite", 30);
    // Added after the opening: the new year does not know it.
    addAccount(QStringLiteral("00070"), "Fondo rischi", AccountKind::Subaccount,
               QString(AccountNature::Patrimonial), QString(PayablesAccount), Equity, -30);
    post("20/12/2024", "Cassa", "Banca", 25);

    switchYear(NextYear);
    const OpeningBalancesUpdate first = UpdateOpeningBalances(session);
    EXPECT_EQ(first.outcome, OpeningBalancesOutcome::Updated);
    // The update still runs when an account is missing from the new year. It names that account so
    // its balance can be set by hand.
    EXPECT_EQ(first.missingAccounts, QStringList{QStringLiteral("Fondo rischi")});
    // Cash: 1000 at opening, plus 500 and 25 posted in the ending year, gives 1525 as the new
    // opening and balance. The 30 posted after the opening likewise brings 00071 from 70 to 100.
    EXPECT_EQ(amounts(Cash), (Amounts{1525, 0, 0, 1525}));
    EXPECT_EQ(amounts(Bank), (Amounts{-25, 0, 0, -25}));
    EXPECT_EQ(amounts(QStringLiteral("00071")), (Amounts{100, 0, 0, 100}));
    // Every level takes its own previous balance; "Crediti" is the first by description.
    EXPECT_EQ(amounts(QString(ReceivablesAccount)).opening, 530);

    // Running the update a second time must leave the Cash record identical, field for field.
    const QList<QVariant> chartBefore = AccountRecord::fields().toIsam(account(Cash));
    EXPECT_EQ(UpdateOpeningBalances(session).outcome, OpeningBalancesOutcome::Updated);
    EXPECT_EQ(AccountRecord::fields().toIsam(account(Cash)), chartBefore);
    EXPECT_EQ(MissingAccountMessage(QStringLiteral("Fondo rischi")),
              QStringLiteral("Il conto Fondo rischi non è registrato. Il saldo dovrà essere "
                             "aggiornato manualmente."));
}

TEST_F(YearEndTest, EveryQualifyingEntryIsSelectedHoweverMany)
{
    // More entries than a list of 10000 codes would hold.
    constexpr int Many = 10050;
    for (int i = 0; i < Many; ++i) {
        AccountRecord entry = AccountRecord::fields().blank();
        // The zero-padded number (7 gives "Costo 00007") makes description order match creation
        // order, so the last selected is entry 10049.
        entry.description = QStringLiteral("Costo %1").arg(i, 5, 10, QLatin1Char('0'));
        entry.kind = QString(AccountKind::Subaccount);
        entry.nature = QString(AccountNature::Economic);
        entry.balance = 1;
        ASSERT_EQ(WriteRecord(session.accountFile, QString::number(10000 + i), entry,
                              Isam::PutMode::Insert),
                  Isam::StatusOk);
    }
    const QList<YearEndAccount> selected = SelectYearEndAccounts(session, YearEndStep::EconomicClosing);
    ASSERT_EQ(selected.size(), Many);
    EXPECT_EQ(selected.last().description, QStringLiteral("Costo 10049"));
}
