#include "yearendfixture.h"

#include "journal/yearendcancel.h"
#include "yearend/closingentries.h"
#include "yearend/nextyear.h"
#include "yearend/openingbalances.h"

using namespace YearEnd;

namespace {

YearEndEntry entryOn(const char *date, const char *transitory, const char *document = "")
{
    return {QString::fromLatin1(date), QString::fromLatin1(document), QString::fromUtf8(transitory)};
}

} // namespace

// A whole year end on a small company: the year is posted, the next one
// opened, the economic and patrimonial accounts closed, the opening balances
// updated and reopened; then each registration is cancelled again.
TEST_F(YearEndTest, AFullYearEndCarriesTheClosingBalancesIntoTheNewYear)
{
    post("15/03/2024", "Cassa", "Vendite", 500);
    post("20/04/2024", "Spese varie", "Banca", 200);

    // 1. The next year, opened in the ending one.
    ASSERT_EQ(OpenNextYear(session), NextYearOutcome::Opened);
    ASSERT_TRUE(CompanyYearExists(session, NextYear));
    post("30/12/2024", "Spese varie", "Cassa", 50);  // a late cost

    // 2. The economic accounts closed into the profit-and-loss account.
    const qint32 before = counterValue(QStringLiteral("mc"));
    const YearEndPosting economic =
        PostYearEndEntries(session, YearEndStep::EconomicClosing, entryOn("31/12/2024", "Profitti e perdite", "7"));
    ASSERT_EQ(economic.outcome, YearEndOutcome::Posted);
    EXPECT_EQ(economic.saved.registrationNumber, before + 1);
    EXPECT_EQ(economic.accounts, 2);
    EXPECT_EQ(counterValue(QStringLiteral("mc")), before + 4);
    EXPECT_EQ(amounts(Expenses), (Amounts{0, 250, 250, 0}));
    EXPECT_EQ(amounts(Sales), (Amounts{0, 500, 500, 0}));
    EXPECT_EQ(amounts(ProfitAndLoss), (Amounts{0, 250, 500, -250}));
    EXPECT_EQ(control().economicClosingDone, QStringLiteral("n"));

    const auto closing = linesOfKind(EntryKind::EconomicAccountsClosingEntry);
    ASSERT_EQ(closing.size(), 4);
    // In description order: "Spese varie" (a cost, debit balance), then "Vendite".
    EXPECT_EQ(closing[0].first, JournalLineKey(before + 1));
    EXPECT_EQ(closing[0].second.accountCode, Expenses);
    EXPECT_EQ(closing[0].second.credit, 250);
    EXPECT_EQ(closing[0].second.description, QStringLiteral("Chiusura a profitti e perdite"));
    EXPECT_EQ(closing[0].second.openItemKey, QString());
    EXPECT_EQ(closing[1].second.accountCode, ProfitAndLoss);
    EXPECT_EQ(closing[1].second.debit, 250);
    EXPECT_EQ(closing[1].second.description, QStringLiteral("Spese varie"));
    EXPECT_EQ(closing[1].second.openItemKey, ProfitAndLoss + QStringLiteral("20241231000007"));
    EXPECT_EQ(closing[2].second.accountCode, Sales);
    EXPECT_EQ(closing[2].second.debit, 500);
    EXPECT_EQ(closing[3].second.credit, 500);
    for (const auto &line : closing) {
        EXPECT_EQ(line.second.registrationNumber, QString::number(before + 1));
        EXPECT_EQ(line.second.journalOrderKey, QStringLiteral("20241231000007"));
        EXPECT_EQ(line.second.documentDate, QStringLiteral("20241231"));
    }

    // The bookkeeper's own entry: the result to the year's profit.
    post("31/12/2024", "Profitti e perdite", "Utile d'esercizio", 250);

    // 3. In the new year, the opening balances from the ending year's final ones.
    switchYear(NextYear);
    EXPECT_EQ(amounts(Cash), (Amounts{1500, 0, 0, 1500}));  // as the opening carried it
    post("10/01/2025", "Cassa", "Vendite", 100);
    const OpeningBalancesUpdate update = UpdateOpeningBalances(session);
    EXPECT_EQ(update.outcome, OpeningBalancesOutcome::Updated);
    EXPECT_TRUE(update.missingAccounts.isEmpty());
    EXPECT_EQ(amounts(Cash), (Amounts{1450, 100, 0, 1550}));
    EXPECT_EQ(amounts(Bank), (Amounts{-200, 0, 0, -200}));
    EXPECT_EQ(amounts(Capital), (Amounts{-1000, 0, 0, -1000}));
    EXPECT_EQ(amounts(Profit), (Amounts{-250, 0, 0, -250}));
    EXPECT_EQ(amounts(Sales), (Amounts{0, 0, 100, -100}));   // economic: untouched

    // 4. The ending year's patrimonial accounts closed.
    switchYear(Year);
    const YearEndPosting patrimonial =
        PostYearEndEntries(session, YearEndStep::PatrimonialClosing, entryOn("31/12/2024", "Bilancio di chiusura"));
    ASSERT_EQ(patrimonial.outcome, YearEndOutcome::Posted);
    EXPECT_EQ(patrimonial.accounts, 4);
    for (const QString &code : {Cash, Bank, Capital, Profit, ClosingBalance})
        EXPECT_EQ(account(code).balance, 0) << code.toStdString();
    EXPECT_EQ(control().patrimonialClosingDone, QStringLiteral("n"));

    // Once the old year is closed its balances are all 0: the update refuses.
    switchYear(NextYear);
    EXPECT_EQ(UpdateOpeningBalances(session).outcome, OpeningBalancesOutcome::PreviousYearClosed);
    EXPECT_EQ(amounts(Cash), (Amounts{1450, 100, 0, 1550}));

    // 5. The new year's opening entries: only the transitory lines are posted.
    const YearEndPosting opening =
        PostYearEndEntries(session, YearEndStep::OpeningEntries, entryOn("01/01/2025", "Bilancio apertura"));
    ASSERT_EQ(opening.outcome, YearEndOutcome::Posted);
    EXPECT_EQ(opening.accounts, 4);
    EXPECT_EQ(amounts(Cash), (Amounts{1450, 100, 0, 1550}));
    EXPECT_EQ(amounts(OpeningBalance), (Amounts{0, 1450, 1450, 0}));
    EXPECT_EQ(control().openingEntriesDone, QStringLiteral("n"));
    EXPECT_EQ(control().openingEntriesDate, QStringLiteral("20250101"));
    const auto openingLines = linesOfKind(EntryKind::OpeningBalanceEntry);
    ASSERT_EQ(openingLines.size(), 8);
    EXPECT_EQ(openingLines[0].second.accountCode, Bank);   // "Banca" first by description
    EXPECT_EQ(openingLines[0].second.credit, 200);
    EXPECT_EQ(openingLines[0].second.description, QStringLiteral("Bilancio apertura"));
    EXPECT_EQ(openingLines[1].second.accountCode, OpeningBalance);
    EXPECT_EQ(openingLines[1].second.debit, 200);
    EXPECT_EQ(UpdateOpeningBalances(session).outcome, OpeningBalancesOutcome::OpeningEntriesDone);

    // A step is done once: the flag refuses a second run.
    EXPECT_EQ(PostYearEndEntries(session, YearEndStep::OpeningEntries,
                                 entryOn("01/01/2025", "Bilancio apertura")).outcome,
              YearEndOutcome::AlreadyDone);

    // Cancelled through the journal revision, each step leaves no trace.
    dialogs().scriptAnswer(Ui::Answer::Yes);
    ASSERT_TRUE(Journal::CancelYearEndRegistrations(session, QString(EntryKind::OpeningBalanceEntry),
                                                   QString::number(*opening.saved.registrationNumber)));
    EXPECT_TRUE(linesOfKind(EntryKind::OpeningBalanceEntry).isEmpty());
    EXPECT_EQ(amounts(OpeningBalance), (Amounts{0, 0, 0, 0}));
    EXPECT_EQ(amounts(Cash), (Amounts{1450, 100, 0, 1550}));
    EXPECT_EQ(control().openingEntriesDone, QString());
    EXPECT_EQ(control().openingEntriesDate, QString());

    switchYear(Year);
    dialogs().scriptAnswer(Ui::Answer::Yes);
    ASSERT_TRUE(Journal::CancelYearEndRegistrations(session, QString(EntryKind::PatrimonialAccountsClosingEntry),
                                                   QString::number(*patrimonial.saved.registrationNumber)));
    EXPECT_EQ(amounts(Cash), (Amounts{1000, 500, 50, 1450}));
    EXPECT_EQ(amounts(ClosingBalance), (Amounts{0, 0, 0, 0}));
    dialogs().scriptAnswer(Ui::Answer::Yes);
    ASSERT_TRUE(Journal::CancelYearEndRegistrations(session, QString(EntryKind::EconomicAccountsClosingEntry),
                                                   QString::number(*economic.saved.registrationNumber)));
    EXPECT_EQ(amounts(Expenses), (Amounts{0, 250, 0, 250}));
    EXPECT_EQ(amounts(Sales), (Amounts{0, 0, 500, -500}));
    EXPECT_EQ(amounts(ProfitAndLoss), (Amounts{0, 250, 0, 250}));
    EXPECT_EQ(control().economicClosingDone, QString());
    EXPECT_EQ(control().patrimonialClosingDone, QString());
    EXPECT_TRUE(linesOfKind(EntryKind::EconomicAccountsClosingEntry).isEmpty());
    EXPECT_TRUE(linesOfKind(EntryKind::PatrimonialAccountsClosingEntry).isEmpty());

    // With the closing cancelled the update may run again.
    switchYear(NextYear);
    EXPECT_EQ(UpdateOpeningBalances(session).outcome, OpeningBalancesOutcome::Updated);
    EXPECT_EQ(amounts(Cash), (Amounts{1450, 100, 0, 1550}));
    EXPECT_EQ(dialogs().unscripted(), 0);
}
