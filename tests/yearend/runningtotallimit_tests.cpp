/*
 * Checks that every path which stores a running total in a chart record refuses a figure beyond
 * 2^46 to the cent. Each refusal names the entry, the total and what to do, and leaves the books
 * unchanged. RunningTotalLimitTest adds helpers to the year-end fixture: they write a record's
 * four figures straight into the account file, save entries the way the windows do, and snapshot
 * every chart record and journal line. Each LimitCase pairs an arrange step, run before the
 * snapshot, with an act step run after the dialogs are cleared, so only what the act writes is
 * compared. A last test shows the patrimonial closing carrying each balance to the cent once
 * postings beyond the limit are refused.
 */
#include "yearendfixture.h"

#include "accounts/chart.h"
#include "journal/genericrevision.h"
#include "ledger/runningtotals.h"
#include "parties/parties.h"
#include "yearend/closingentries.h"
#include "yearend/nextyear.h"
#include "yearend/openingbalances.h"

#include <functional>

using namespace YearEnd;

namespace {

// 2^46 = 70.368.744.177.664,00: the largest running total a chart record
// holds to the cent.
constexpr double Largest = 70368744177664.0;
// Used as a single posting amount: seven of them come to 69.999.999.999.999,93, under Largest, and
// eight come to 79.999.999.999.999,92, over it.
constexpr double LargestAmount = 9999999999999.99;

// What a path did: whether it went ahead, and what it told.
struct Outcome {
    // Each act step maps its own result onto this flag, such as a null refusal pointer or an
    // outcome other than AmountNotHeld.
    bool wentAhead = false;
    // Either the refusal text or the first message box, for paths that report through dialogs; it
    // is empty when nothing was told.
    QString told;
};

// The lambdas of the case table get only a reference to this test, so the fixture members they
// need are made public below.
class RunningTotalLimitTest : public YearEndTest {
public:
    // For the table of paths.
    using YearEndTest::Bank;
    using YearEndTest::Capital;
    using YearEndTest::Cash;
    using YearEndTest::NextYear;
    using YearEndTest::dialogs;
    using YearEndTest::journalLines;
    using YearEndTest::post;
    using YearEndTest::session;
    using YearEndTest::switchYear;

    // An entry's running totals written as postings would have left them.
    void setTotals(const QString &code, double opening, double debit, double credit)
    {
        // The balance is worked out through CurrencyTotal rather than by adding doubles, then
        // turned back into a double for the record. For example, opening −9.999.999.999.999,99
        // with credit Largest minus that amount stores a balance of exactly −Largest.
        setStored(code, opening, debit, credit,
                  (CurrencyTotal::fromDouble(opening) + CurrencyTotal::fromDouble(debit)
                   - CurrencyTotal::fromDouble(credit))
                      .value()
                      .toDouble());
    }

    // The four figures as they stand in the record, whatever they are (a
    // chart an earlier version wrote).
    void setStored(const QString &code, double opening, double debit, double credit, double balance)
    {
        // Starts from the stored record, so description, kind and the other fields stay as the
        // fixture made them and only the four totals change.
        AccountRecord entry = account(code);
        entry.openingBalance = opening;
        entry.progressiveDebit = debit;
        entry.progressiveCredit = credit;
        // The balance is written as given, not derived, so a case can store a balance that
        // disagrees with its progressives or is already beyond the limit.
        entry.balance = balance;
        // In a void helper a failed ASSERT_EQ returns only from this helper; the failure is
        // recorded and the calling test goes on.
        ASSERT_EQ(WriteRecord(session.accountFile, code, entry, Isam::PutMode::Update),
                  Isam::StatusOk);
    }

    // A generic entry as the window saves it: whether it was registered, and
    // the refusal the window is to show.
    Outcome tryPost(const char *debitAccount, const char *creditAccount, double amount)
    {
        Journal::GenericEntry entry;
        entry.registrationDate = QStringLiteral("20/03/2024");
        entry.description = QStringLiteral("Movimento");
        // Row 0 debits and row 1 credits the same amount, so the entry balances and the refusal
        // the cases expect is the one about a total.
        entry.rows[0] = {QString::fromUtf8(debitAccount), QString(), amount, 0};
        entry.rows[1] = {QString::fromUtf8(creditAccount), QString(), 0, amount};
        const SaveOutcome saved = Journal::SaveGenericEntry(session, entry);
        // A refused save counts as not gone ahead, and its refusal text is what the window would
        // show.
        return {!saved.refused(), saved.refusal.text};
    }

    // Posts a journal that passes the limit on the bank, as an earlier version
    // let it: the totals of every entry it moves are cleared before each posting.
    void postBeyondAsBefore(int times)
    {
        // These are the records whose totals a Banca/Capitale sociale posting moves; clearing all
        // of them keeps every later posting under the limit.
        const QStringList moved{Bank, LiquidAssets, QString(ReceivablesAccount),
                                Capital, Equity, QString(PayablesAccount)};
        // The journal ends with times × LargestAmount on the bank, while the chart holds only the
        // last posting. With 8 the journal holds 79.999.999.999.999,92, the figure the rebuild
        // case expects.
        for (int i = 0; i < times; ++i) {
            for (const QString &code : moved)
                setTotals(code, 0, 0, 0);
            post("20/03/2024", "Banca", "Capitale sociale", LargestAmount);
        }
    }

    // Every record of the working year's chart and every journal line.
    QList<QList<QVariant>> books()
    {
        QList<QList<QVariant>> all;
        // Rewinds the primary index, so the first Next read returns the first record.
        session.accountFile.beforeFirst(Isam::PrimaryKey);
        AccountRecord entry;
        // Reads until the status is anything but StatusOk, which includes the end of the file.
        while (ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Next,
                          QString(), entry)
               == Isam::StatusOk)
            all << AccountRecord::fields().toIsam(entry);
        // Each journal line carries its key, so a line added, removed or moved to another key also
        // changes the snapshot.
        for (const auto &[key, line] : journalLines())
            all << (JournalLineRecord::fields().toIsam(line) << key);
        // Compared with == before and after an act: any field written in any record, or any record
        // added or removed, shows as a difference.
        return all;
    }

    // A customer or supplier whose running totals are set by the row.
    static inline const QString Party = QStringLiteral("00070");

    // Customer and supplier get the same code and description, so both party cases share one
    // expected message naming 00070 "Rossi srl".
    void addParty(Parties::PartyKind kind)
    {
        addAccount(Party, "Rossi srl",
                   kind == Parties::PartyKind::Customer ? AccountKind::Customer
                                                        : AccountKind::Supplier,
                   QString(AccountNature::Patrimonial), QString(ReceivablesAccount), LiquidAssets);
    }

    // The party's window saved with `opening` typed as its opening balance.
    Outcome changePartyOpening(Parties::PartyKind kind, const QString &opening);

    // What the user was told first; "" when nothing.
    QString firstBox() { return dialogs().boxes().value(0).text; }
};

// The path also names the generated test. The told text is matched as a substring, so a case may
// give only the start of the message.
struct LimitCase {
    const char *path;
    std::function<void(RunningTotalLimitTest &)> arrange;
    std::function<Outcome(RunningTotalLimitTest &)> act;
    QString told;  // a part of what the user is told
};

Outcome RunningTotalLimitTest::changePartyOpening(Parties::PartyKind kind, const QString &opening)
{
    // Starts from the stored party data, so the opening balance is the only thing that differs
    // from saving the window unchanged.
    const AccountRecord stored = account(Party);
    Parties::PartyChange change{Party, stored.description, Parties::PartyDataFromRecord(stored)};
    change.data.openingBalance = opening;
    // Here saved is false and refusal carries the text when the change is refused.
    const Parties::PartyOutcome outcome = Parties::SavePartyChange(session, kind, change);
    return Outcome{outcome.saved, outcome.refusal.text};
}

// A party's opening balance changed, its debit one hundred below the largest total.
LimitCase partyOpeningChanged(const char *path, Parties::PartyKind kind)
{
    // With debit Largest − 100 and opening 1.000,00, the balance would be 70.368.744.177.564 +
    // 1.000 = 70.368.744.178.564,00, which is 900 beyond the limit.
    return {path,
            [kind](RunningTotalLimitTest &t) {
                t.addParty(kind);
                t.setTotals(RunningTotalLimitTest::Party, 0, Largest - 100, 0);
            },
            [kind](RunningTotalLimitTest &t) {
                return t.changePartyOpening(kind, QStringLiteral("1000,00"));
            },
            "Il saldo del conto 00070 \"Rossi srl\" sarebbe 70.368.744.178.564,00, oltre "
            "70.368.744.177.664,00: il piano dei conti non conserva al centesimo un totale più "
            "alto. La variazione non è stata registrata.\rControllare il saldo iniziale."};
}

// gtest calls this to print a parameter; printing only the path keeps the std::function members
// out of failure output.
void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.path;
}

// The same fixture, taking a LimitCase as its parameter.
class RunningTotalLimitPath : public RunningTotalLimitTest,
                              public ::testing::WithParamInterface<LimitCase> {};

using T = RunningTotalLimitTest;

// The patrimonial closing entry used by both closing cases and the final test: dated 31/12/2024,
// with no document, closing into "Bilancio di chiusura".
YearEndEntry closingOn31December()
{
    return {QStringLiteral("31/12/2024"), QString(), QStringLiteral("Bilancio di chiusura")};
}

} // namespace

// No path that stores a running total stores one its record would not hold
// to the cent: each is refused, told with the entry, the total and what to
// do, and nothing of it is written. A figure beyond it that an earlier
// version left in the chart is carried nowhere.
TEST_P(RunningTotalLimitPath, IsRefusedWholeWithWhatToDo)
{
    const LimitCase &c = GetParam();
    c.arrange(*this);
    // Taken after arrange, so only what the act writes counts against the case.
    const QList<QList<QVariant>> before = books();
    // Cleared so that firstBox returns a message from the act rather than one left by arrange.
    dialogs().clear();
    const Outcome outcome = c.act(*this);
    EXPECT_FALSE(outcome.wentAhead);
    // On failure the whole message is printed, to show where it parts from the expected text.
    EXPECT_TRUE(outcome.told.contains(c.told)) << outcome.told.toStdString();
    EXPECT_EQ(books(), before);
}

// The last lambda turns each case's path into the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    EveryPathThatStoresARunningTotal, RunningTotalLimitPath,
    ::testing::Values(
        LimitCase{"PostingOneCentBeyond",
         [](RunningTotalLimitTest &t) { t.setTotals(T::Bank, 0, Largest, 0); },
         [](RunningTotalLimitTest &t) {
             // The bank debit is exactly Largest, so 0,01 more gives 70.368.744.177.664,01, one
             // cent over.
             return t.tryPost("Banca", "Capitale sociale", 0.01);
         },
         "Il progressivo dare del conto 00061 \"Banca\" sarebbe 70.368.744.177.664,01, oltre "
         "70.368.744.177.664,00: il piano dei conti non conserva al centesimo un totale più "
         "alto. La registrazione non è stata effettuata.\rControllare gli importi della "
         "registrazione."},
        LimitCase{"PostingACreditBeyondOnTheOtherSide",
         [](RunningTotalLimitTest &t) { t.setTotals(T::Capital, 0, 0, Largest - 0.5); },
         [](RunningTotalLimitTest &t) {
             // Capital's credit is Largest − 0,50, so 1 more gives 70.368.744.177.664,50. The
             // refusal falls on the credited account, not the debited one.
             return t.tryPost("Banca", "Capitale sociale", 1);
         },
         "Il progressivo avere del conto 00065 \"Capitale sociale\" sarebbe "
         "70.368.744.177.664,50, oltre"},
        LimitCase{"PostingABalanceBeyondWithTheOpeningBalanceInIt",
         [](RunningTotalLimitTest &t) {
             t.setTotals(T::Bank, -LargestAmount, 0, Largest - LargestAmount);
         },
         [](RunningTotalLimitTest &t) {
             // Crediting the bank 0,01 takes its balance from −Largest to −70.368.744.177.664,01.
             // The opening balance counts in the balance checked, and the limit also holds on the
             // negative side.
             return t.tryPost("Capitale sociale", "Banca", 0.01);
         },
         "Il saldo del conto 00061 \"Banca\" sarebbe -70.368.744.177.664,01, oltre"},
        LimitCase{"RevisionTakingANegativeLineBackOut",
         [](RunningTotalLimitTest &t) {
             // The bank's debit line is −0,05. Taking it back out raises the debit by 0,05, so
             // with the debit then set to Largest, opening the revision would leave
             // 70.368.744.177.664,05.
             t.post("10/03/2024", "Banca", "Capitale sociale", -0.05);
             t.setTotals(T::Bank, 0, Largest, 0);
         },
         [](RunningTotalLimitTest &t) {
             // The last journal line belongs to the entry just posted, and its registration number
             // opens that entry for revision.
             const QString number = t.journalLines().constLast().second.registrationNumber;
             const auto opened = Journal::OpenGenericEntryRevision(t.session, number);
             const Refusal *refusal = std::get_if<Refusal>(&opened);
             return Outcome{!refusal, refusal ? refusal->text : QString()};
         },
         "Il progressivo dare del conto 00061 \"Banca\" sarebbe 70.368.744.177.664,05, oltre"},
        LimitCase{"ClosingEntriesAddingUpBeyond",
         [](RunningTotalLimitTest &t) {
             // Each balance is under the limit, but together they bring a total the closing posts
             // to 80.000.000.000.000,00.
             t.setTotals(T::Bank, 0, 40000000000000.0, 0);
             t.setTotals(T::Cash, 0, 40000000000000.0, 0);
         },
         [](RunningTotalLimitTest &t) {
             const YearEndPosting posting =
                 PostYearEndEntries(t.session, YearEndStep::PatrimonialClosing, closingOn31December());
             // Any outcome other than AmountNotHeld counts as gone ahead, so a refusal for another
             // reason fails the case.
             return Outcome{posting.outcome != YearEndOutcome::AmountNotHeld,
                            posting.saved.refusal.text};
         },
         "sarebbe 80.000.000.000.000,00, oltre 70.368.744.177.664,00: il piano dei conti non "
         "conserva al centesimo un totale più alto. La registrazione non è stata effettuata.\r"
         "Gli importi della registrazione sono i saldi che il piano dei conti tiene. Ricostruire "
         "i progressivi (\"Ricostruzione progressivi\"), che li riprendono al centesimo dal "
         "giornale, e ripetere l'operazione."},
        LimitCase{"ClosingEntriesOfATotalAnEarlierVersionLeftBeyond",
         [](RunningTotalLimitTest &t) {
             // Debit and balance already stand at 80.000.000.000.000 without any posting. The
             // expected text says "supera" because the figure is already in the record.
             t.setStored(T::Bank, 0, 80000000000000.0, 0, 80000000000000.0);
         },
         [](RunningTotalLimitTest &t) {
             const YearEndPosting posting =
                 PostYearEndEntries(t.session, YearEndStep::PatrimonialClosing, closingOn31December());
             return Outcome{posting.outcome != YearEndOutcome::AmountNotHeld,
                            posting.saved.refusal.text};
         },
         "Il progressivo dare del conto 00061 \"Banca\" supera 70.368.744.177.664,00: il piano "
         "dei conti non lo conserva al centesimo. La registrazione non è stata effettuata.\r"
         "Ricostruire i progressivi (\"Ricostruzione progressivi\"), che li riprendono al "
         "centesimo dal giornale, e ripetere l'operazione."},
        LimitCase{"OpeningTheNextYearWithABalanceLeftBeyond",
         [](RunningTotalLimitTest &t) { t.setStored(T::Bank, 0, 0, 0, 80000000000000.0); },
         [](RunningTotalLimitTest &t) {
             // Counts as opened if OpenNextYear did not fail or the next year's files exist
             // anyway, so a partial opening also fails the case.
             const bool opened = OpenNextYear(t.session) != NextYearOutcome::Failed
                 || CompanyYearExists(t.session, T::NextYear);
             return Outcome{opened, t.firstBox()};
         },
         "Il saldo del conto 00061 \"Banca\" supera 70.368.744.177.664,00: il piano dei conti "
         "non lo conserva al centesimo. Il saldo non può essere riportato nel nuovo anno."},
        LimitCase{"OpeningBalancesFromThePreviousYear",
         [](RunningTotalLimitTest &t) {
             // The bank is at 50.000.000.000.000 when the next year opens, so that becomes the new
             // year's opening; the ending year then rises to 60.000.000.000.000.
             t.setTotals(T::Bank, 0, 50000000000000.0, 0);
             ASSERT_EQ(OpenNextYear(t.session), NextYearOutcome::Opened);
             t.setTotals(T::Bank, 0, 60000000000000.0, 0);
             t.switchYear(T::NextYear);
             // In the new year, opening 50.000.000.000.000 plus debit 20.000.000.000.000:
             // replacing the opening with 60.000.000.000.000 would give 80.000.000.000.000,00.
             t.setTotals(T::Bank, 50000000000000.0, 20000000000000.0, 0);
         },
         [](RunningTotalLimitTest &t) {
             const OpeningBalancesUpdate update = UpdateOpeningBalances(t.session);
             // Only BalanceBeyondRecord is read as refused, and OpeningBalancesRefusal turns the
             // update into the text shown.
             return Outcome{update.outcome != OpeningBalancesOutcome::BalanceBeyondRecord,
                            OpeningBalancesRefusal(update)};
         },
         "Il saldo del conto 00061 \"Banca\" sarebbe 80.000.000.000.000,00, oltre "
         "70.368.744.177.664,00: il piano dei conti non conserva al centesimo un totale più "
         "alto. I saldi iniziali non sono stati aggiornati.\rIl saldo del conto alla fine del "
         "2024 è 60.000.000.000.000,00. Ricostruire i progressivi (\"Ricostruzione "
         "progressivi\"), che li riprendono al centesimo dal giornale, e ripetere "
         "l'operazione."},
        LimitCase{"AnEntrysOpeningBalanceChanged",
         [](RunningTotalLimitTest &t) { t.setTotals(T::Bank, 0, Largest - 100, 0); },
         [](RunningTotalLimitTest &t) {
             // The same figures as the party cases, typed on the bank's own record. An empty
             // return string means the change was saved.
             const QString refusal = SaveAccountChange(
                 t.session, {T::Bank, QStringLiteral("Banca"), QStringLiteral("Banca"),
                             QStringLiteral("Banca"), QStringLiteral("1000,00")});
             return Outcome{refusal.isEmpty(), refusal};
         },
         "Il saldo del conto 00061 \"Banca\" sarebbe 70.368.744.178.564,00, oltre "
         "70.368.744.177.664,00: il piano dei conti non conserva al centesimo un totale più "
         "alto. La variazione non è stata registrata.\rControllare il saldo iniziale."},
        partyOpeningChanged("ACustomersOpeningBalanceChanged", Parties::PartyKind::Customer),
        partyOpeningChanged("ASuppliersOpeningBalanceChanged", Parties::PartyKind::Supplier),
        LimitCase{"RebuildingTheTotalsOfAJournalBeyond",
         [](RunningTotalLimitTest &t) { t.postBeyondAsBefore(8); },
         [](RunningTotalLimitTest &t) {
             // The eight postings add up to 79.999.999.999.999,92 in the journal, so rebuilding
             // from it must refuse even though the chart shows only one of them.
             return Outcome{Ledger::RebuildRunningTotals(t.session), t.firstBox()};
         },
         "sarebbe 79.999.999.999.999,92, oltre 70.368.744.177.664,00: il piano dei conti non "
         "conserva al centesimo un totale più alto. I progressivi non sono stati ricostruiti.\r"
         "Le registrazioni dell'anno portano il conto oltre questo totale: controllarne gli "
         "importi nella scheda contabile e correggere quelle errate."}),
    [](const auto &info) { return std::string(info.param.path); });

// The year end takes the balances the chart holds: with every posting that
// would carry the bank beyond what its record holds refused, the closing
// entries carry each balance to the cent and leave every entry at 0.
TEST_F(RunningTotalLimitTest, TheClosingCarriesEveryBalanceToTheCent)
{
    // The bank opens at one LargestAmount. Sales are credited to Vendite, so the bank's debit side
    // is the only one that grows here.
    setTotals(Bank, LargestAmount, 0, 0);
    for (int i = 0; i < 10; ++i) {
        const Outcome posted = tryPost("Banca", "Vendite", LargestAmount);
        // Opening and six amounts: 69.999.999.999.999,93; a seventh passes the limit.
        EXPECT_EQ(posted.wentAhead, i < 6) << i;
        if (!posted.wentAhead)
            EXPECT_TRUE(posted.told.startsWith(
                "Il saldo del conto 00061 \"Banca\" sarebbe 79.999.999.999.999,92, oltre "
                "70.368.744.177.664,00"));
    }
    // Three costs of LargestAmount credited to the bank take it down from seven amounts to four.
    for (int i = 0; i < 3; ++i)
        post("20/11/2024", "Spese varie", "Banca", LargestAmount);
    const Currency largest = Currency::fromStoredAmount(LargestAmount);
    // Worked in Currency, so the expected balance does not come from adding doubles.
    const Currency bank = largest * 4;  // 39.999.999.999.999,96
    EXPECT_EQ(account(Bank).balance, bank.toDouble());

    dialogs().clear();
    // If the closing does not post, the first box is printed to show why.
    ASSERT_EQ(PostYearEndEntries(session, YearEndStep::PatrimonialClosing, closingOn31December())
                  .outcome,
              YearEndOutcome::Posted)
        << dialogs().boxes().value(0).text.toStdString();
    for (const QString &code : {Bank, Cash, Capital})
        EXPECT_EQ(account(code).balance, 0) << code.toStdString();
    // Each line of the closing is the balance it closes, to the cent.
    QHash<QString, Currency> closed;
    // Sums debit minus credit per account over every closing line, in Currency, so each account's
    // net can be compared to the cent.
    for (const auto &[key, line] : linesOfKind(EntryKind::PatrimonialAccountsClosingEntry))
        closed[line.accountCode] += Currency::fromStoredAmount(line.debit)
            - Currency::fromStoredAmount(line.credit);
    // The bank's debit balance is closed by a credit of the same amount, hence the negative net;
    // Capital and Cash close their ±1.000.
    EXPECT_EQ(closed.value(Bank), -bank);
    EXPECT_EQ(closed.value(Capital), Currency::fromDouble(1000));
    EXPECT_EQ(closed.value(Cash), -Currency::fromDouble(1000));
}
