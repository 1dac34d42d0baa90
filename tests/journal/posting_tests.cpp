/*
 * Drives a generic journal entry through SaveGenericEntry, OpenGenericEntryRevision and
 * SaveRevisedGenericEntry, and checks what each writes. A save takes its registration number from
 * the "mc" counter, as the next free journal line key. It writes one journal line for each present
 * grid row and one entry row per line under the "dati" counter. It adds each amount to the totals
 * of the account, its group and its account level, and remembers the description for completion.
 * Each refusal shown here gives one box and writes nothing. Opening a revision removes the
 * registration's lines and reverses its totals; saving it again posts it under a new number.
 */
#include "genericentryfixture.h"
#include "journal/posting.h"
#include "support/shownsave.h"

#include "core/counters.h"
#include "accounts/chart.h"
#include "core/numbers.h"
#include "journal/genericrevision.h"

using namespace Journal;

namespace {

TEST_F(GenericEntryTest, BalancedEntryIsPostedWithItsNumbersKeysRowsAndTotals)
{
    // With "mc" at 41, the three lines take keys 42 to 44. The first key, 42, is the registration
    // number on every line, and "mc" ends at 44.
    setCounter(QStringLiteral("mc"), 41);
    // With "dati" at 7, the rows take 8 to 10, and the first row key is written " 8".
    setCounter(QStringLiteral("dati"), 7);
    // Rows may be scattered: the lines follow the present rows in order.
    GenericEntry e = entry(QStringLiteral("15/03/2024"),
                           {{QStringLiteral("Spese varie"), QStringLiteral("marzo"), 150.5, 0},
                            {},
                            {QStringLiteral("Cassa"), QString(), 0, 50.5},
                            {QStringLiteral(" "), QString(), 0, 0},
                            {QStringLiteral("Banca & C."), QStringLiteral("bonifico"), 0, 100}});
    // The document number is stored padded to six digits: "42" becomes "000042".
    e.documentNumber = QStringLiteral("42");
    // Dates typed as dd/MM/yyyy are stored as yyyyMMdd: 10/03/2024 becomes 20240310.
    e.documentDate = QStringLiteral("10/03/2024");

    // ShownSave answers the registration number: the first line key, 42.
    EXPECT_EQ(ShownSave(SaveGenericEntry(session, e)), 42);
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].first, QStringLiteral("00000042"));
    EXPECT_EQ(lines[2].first, QStringLiteral("00000044"));
    const JournalLineRecord &first = lines[0].second;
    EXPECT_EQ(first.registrationDate, QStringLiteral("20240315"));
    EXPECT_EQ(first.documentNumber, QStringLiteral("000042"));
    EXPECT_EQ(first.documentDate, QStringLiteral("20240310"));
    EXPECT_EQ(first.protocolNumber, QString());
    EXPECT_EQ(first.accountCode, Expenses);
    EXPECT_EQ(first.debit, 150.5);
    // A line's description is the entry's description, a blank, then the row's second cell. A row
    // without one therefore ends in the blank, as the next line shows.
    EXPECT_EQ(first.description, QStringLiteral("Affitto marzo"));
    // Three keys are built from the fields. The open item key is account + document date +
    // document number. The account date key is account + registration date. The journal order key
    // is registration date + document number.
    EXPECT_EQ(first.openItemKey, Expenses + QStringLiteral("20240310000042"));
    EXPECT_EQ(first.accountDateKey, Expenses + QStringLiteral("20240315"));
    EXPECT_EQ(first.journalOrderKey, QStringLiteral("20240315000042"));
    EXPECT_EQ(first.entryKind, QStringLiteral("mg"));
    EXPECT_EQ(first.origin, 0);
    EXPECT_EQ(lines[1].second.description, QStringLiteral("Affitto "));
    for (const auto &line : lines)
        EXPECT_EQ(line.second.registrationNumber, QStringLiteral("42"));
    EXPECT_EQ(counterValue(QStringLiteral("mc")), 44);

    const auto rows = entryRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].first, QStringLiteral(" 8"));
    EXPECT_EQ(rows[0].second.registrationNumber, QStringLiteral("42"));
    EXPECT_EQ(rows[0].second.cell1, QStringLiteral("Spese varie"));
    EXPECT_EQ(rows[0].second.cell2, QStringLiteral("marzo"));
    // Amounts are stored in the cells as text with a leading blank: " 150.5" and " 0".
    EXPECT_EQ(rows[0].second.cell3, QStringLiteral(" 150.5"));
    EXPECT_EQ(rows[0].second.cell4, QStringLiteral(" 0"));
    EXPECT_EQ(rows[2].second.cell1, QStringLiteral("Banca & C."));
    EXPECT_EQ(counterValue(QStringLiteral("dati")), 10);

    // Entry, account level and group.
    EXPECT_EQ(totals(Cash), (Totals{0, 50.5, -50.5}));
    // Cash and the bank share these two levels, so their credits add up: 50.5 + 100 = 150.5. The
    // balance is debit minus credit.
    EXPECT_EQ(totals(LiquidAssets), (Totals{0, 150.5, -150.5}));
    EXPECT_EQ(totals(Receivables), (Totals{0, 150.5, -150.5}));
    EXPECT_EQ(totals(Expenses), (Totals{150.5, 0, 150.5}));
    EXPECT_EQ(totals(QString(SundryCostsAccount)), (Totals{150.5, 0, 150.5}));

    // The save stored "Affitto", so completing "Aff" returns it.
    EXPECT_EQ(DescriptionCompletion(session, QStringLiteral("Aff")), QStringLiteral("Affitto"));
    // The lock on "mc" is free again.
    Isam::File other;
    ASSERT_EQ(other.open(DataFileName(session, QStringLiteral("pr"))), Isam::StatusOk);
    // A second handle can lock "mc" on the "pr" file only if the save released that lock.
    EXPECT_EQ(other.lock(QStringLiteral("mc")), Isam::StatusOk);
}

TEST_F(GenericEntryTest, FirstRegistrationOfTheYearAndATakenKey)
{
    // A line left under key 1 by another machine: the first line goes to the
    // next free key, and that key is the entry's number on every line.
    Isam::File journal;
    ASSERT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
    // A blank record under key 1 with the counter still at 0. The first attempt hits key 1, so
    // numbering moves on to key 2, and the journal then holds that foreign line plus the entry's
    // two.
    ASSERT_EQ(WriteRecord(journal, JournalLineKey(1), JournalLineRecord{}, Isam::PutMode::Insert),
              Isam::StatusOk);
    CloseJournalFile(session, journal);

    GenericEntry e = entry(QStringLiteral("15/03/2024"),
                           {{QStringLiteral("Cassa"), QString(), 10, 0},
                            {QStringLiteral("Banca & C."), QString(), 0, 10}});
    EXPECT_EQ(ShownSave(SaveGenericEntry(session, e)), 2);
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].first, QStringLiteral("00000002"));
    EXPECT_EQ(lines[1].second.registrationNumber, QStringLiteral("2"));
    EXPECT_EQ(lines[2].second.registrationNumber, QStringLiteral("2"));
    // An empty document date takes the registration date; no number is "000000".
    EXPECT_EQ(e.documentDate, QStringLiteral("15/03/2024"));
    EXPECT_EQ(lines[1].second.documentNumber, QStringLiteral("000000"));
}

// A counter set back behind registrations already written: the entry takes a
// number no other registration has, and its revision takes out only its own
// lines.
TEST_F(GenericEntryTest, ACounterBehindTheJournalGivesTheEntryANumberOfItsOwn)
{
    // The save answers 5 and "mc" ends at 7, so the three lines take keys 5 to 7, past every taken
    // key.
    const auto before = journalAheadOfItsCounter();
    GenericEntry e = entry(QStringLiteral("15/03/2024"),
                           {{QStringLiteral("Cassa"), QString(), 10, 0},
                            {QStringLiteral("cassa"), QString(), 5, 0},
                            {QStringLiteral("Banca & C."), QString(), 0, 15}});
    EXPECT_EQ(ShownSave(SaveGenericEntry(session, e)), 5);
    expectOwnRegistration(5, before);
    ASSERT_EQ(entryRows().size(), 3);
    for (const auto &[key, row] : entryRows())
        EXPECT_EQ(row.registrationNumber, QStringLiteral("5"));
    // "cassa" was typed: the row keeps the chart's own text.
    EXPECT_EQ(entryRows()[1].second.cell1, QStringLiteral("Cassa"));
    EXPECT_EQ(counterValue(QStringLiteral("mc")), 7);

    // Opening the revision removes registration 5's lines, which returns the journal to its state
    // before the save.
    const std::optional<GenericEntry> opened =
        ShownOpen(OpenGenericEntryRevision(session, QStringLiteral("5")));
    ASSERT_TRUE(opened);
    expectJournal(before);
    GenericEntry revised = *opened;
    // "mc" stood at 7, so the revision takes 8, the next free number.
    EXPECT_EQ(ShownSave(SaveRevisedGenericEntry(session, revised)), 8);
    expectOwnRegistration(8, before);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

// However far behind the counter is, numbering moves past the taken keys at
// once and never gives up.
TEST_F(GenericEntryTest, ACounterFiveThousandBehindMovesPastTheTakenKeys)
{
    constexpr qint32 Behind = 5000;
    {
        Isam::File journal;
        ASSERT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
        // One transaction for all 5000 inserts; nothing is kept unless the commit succeeds.
        Isam::Transaction batch;
        ASSERT_EQ(batch.enlist(journal), Isam::StatusOk);
        // Each line gets its own key as its registration number, so every key from 1 to 5000 is a
        // separate registration.
        JournalLineRecord line = JournalLineRecord::fields().blank();
        for (qint32 key = 1; key <= Behind; ++key) {
            line.registrationNumber = QString::number(key);
            ASSERT_EQ(WriteRecord(journal, JournalLineKey(key), line, Isam::PutMode::Insert),
                      Isam::StatusOk);
        }
        ASSERT_EQ(batch.commit(), Isam::StatusOk);
        CloseJournalFile(session, journal);
    }
    setCounter(QStringLiteral("mc"), 0);
    // The first entry takes 5001 and 5002, so the second starts at 5003. The counter ends at 5004,
    // and the journal holds 5004 lines.
    for (qint32 expected : {Behind + 1, Behind + 3}) {
        GenericEntry e = entry(QStringLiteral("15/03/2024"),
                               {{QStringLiteral("Cassa"), QString(), 10, 0},
                                {QStringLiteral("Banca & C."), QString(), 0, 10}});
        EXPECT_EQ(ShownSave(SaveGenericEntry(session, e)), expected);
    }
    EXPECT_EQ(counterValue(QStringLiteral("mc")), Behind + 4);
    EXPECT_EQ(journalLines().size(), Behind + 4);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

TEST_F(GenericEntryTest, EntryWithoutRowsWritesNothingButRemembersItsDescription)
{
    setCounter(QStringLiteral("mc"), 5);
    // Only a blank row, so the entry has no lines.
    GenericEntry e = entry(QStringLiteral("15/03/2024"), {{QStringLiteral(" "), QString(), 0, 0}});
    e.description = QStringLiteral("Giroconto");

    // The answer is the number it would have taken, 6, yet "mc" stays at 5 and nothing is written
    // except the description memory.
    EXPECT_EQ(ShownSave(SaveGenericEntry(session, e)), 6);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(entryRows().isEmpty());
    EXPECT_EQ(counterValue(QStringLiteral("mc")), 5);
    EXPECT_EQ(DescriptionCompletion(session, QStringLiteral("Gir")), QStringLiteral("Giroconto"));
    Isam::File other;
    ASSERT_EQ(other.open(DataFileName(session, QStringLiteral("pr"))), Isam::StatusOk);
    EXPECT_EQ(other.lock(QStringLiteral("mc")), Isam::StatusOk);
}

// One imbalance case. credit is the second row's credit against a fixed debit of 100; accepted is
// whether the save goes through; shown is the exact text of the refusal box.
struct ImbalanceCase {
    double credit;
    bool accepted;
    const char *shown;
};

// Google Test prints a parameter with PrintTo when it reports a failing case.
void PrintTo(const ImbalanceCase &c, std::ostream *os)
{
    *os << "credit " << c.credit << (c.accepted ? ", accepted" : ", refused ") << c.shown;
}

class ImbalanceTest : public GenericEntryTest, public ::testing::WithParamInterface<ImbalanceCase> {};

TEST_P(ImbalanceTest, DifferenceRoundedToTheCent)
{
    const ImbalanceCase c = GetParam();
    GenericEntry e = entry(QStringLiteral("15/03/2024"),
                           {{QStringLiteral("Cassa"), QString(), 100, 0},
                            {QStringLiteral("Banca & C."), QString(), 0, c.credit}});
    // The difference is checked after rounding to the cent. For 99.996 it is 0.004, which rounds
    // to 0.00 and is accepted; for 99.995 it is 0.005, which rounds to 0.01 and is refused.
    EXPECT_EQ(ShownSave(SaveGenericEntry(session, e)).has_value(), c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(dialogs().boxes().isEmpty());
        return;
    }
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("SBILANCIO"));
    EXPECT_EQ(dialogs().boxes()[0].text, QString::fromUtf8(c.shown));
    // One beep comes before the box.
    EXPECT_EQ(dialogs().boxes()[0].beepsBefore, 1);
    EXPECT_TRUE(journalLines().isEmpty());
    // A refused save leaves the counter at 0 and the totals untouched.
    EXPECT_EQ(counterValue(QStringLiteral("mc")), 0);
    EXPECT_EQ(totals(Cash), Totals{});
}

// The box shows the size of the difference without a sign. A credit of 1 shows "99,00", and a
// credit of 1100.25 shows "1000,25", although that one is a credit excess.
INSTANTIATE_TEST_SUITE_P(Cents, ImbalanceTest,
                         ::testing::Values(ImbalanceCase{99.996, true, ""},
                                           ImbalanceCase{99.995, false, "0,01"},
                                           ImbalanceCase{1, false, "99,00"},
                                           ImbalanceCase{1100.25, false, "1000,25"}));

TEST_F(GenericEntryTest, RowChecksComeInTheirOrder)
{
    const QString cash = QStringLiteral("Cassa");
    const QString bank = QStringLiteral("Banca & C.");
    const QString amountOnly = QStringLiteral("E' STATO INSERITO UN IMPORTO MA NON IL CONTO");
    const QString accountOnly = QStringLiteral("E' STATO INSERITO UN CONTO MA NON L'IMPORTO");
    const QString bothSides = QStringLiteral("E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE");
    // Each case must stop at its own message. An empty account text counts as a blank one.
    // Negative amounts pass the row checks and fail only on balance: -10 + -10 against 0 gives
    // "20,00".
    const struct {
        QList<EntryGridRow> rows;
        QString message;
    } cases[] = {
        // A later row without account is found before an earlier one without amount.
        {{{cash, {}, 0, 0}, {bank, {}, 0, 5}, {QStringLiteral(" "), {}, 5, 0}}, amountOnly},
        {{{QString(), {}, 0, 3}, {cash, {}, 3, 0}}, amountOnly},
        {{{cash, {}, 10, 0}, {bank, {}, 0, 0}, {bank, {}, 0, 10}}, accountOnly},
        // Refused even though it balances.
        {{{cash, {}, 10, 10}}, bothSides},
        {{{cash, {}, -10, 0}, {bank, {}, -10, 0}}, QStringLiteral("20,00")},
    };
    for (const auto &c : cases) {
        // The boxes are cleared before each case, so each case is expected to show exactly one box
        // and one beep.
        dialogs().clear();
        GenericEntry e = entry(QStringLiteral("15/03/2024"), c.rows);
        EXPECT_FALSE(ShownSave(SaveGenericEntry(session, e)));
        ASSERT_EQ(dialogs().boxes().size(), 1) << qPrintable(c.message);
        EXPECT_EQ(dialogs().boxes()[0].text, c.message);
        EXPECT_EQ(dialogs().beeps(), 1);
    }
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(entryRows().isEmpty());
}

TEST_F(GenericEntryTest, RegistrationDateBeforeTheDocumentIsRefusedOnlyOnEntry)
{
    GenericEntry e = entry(QStringLiteral("15/03/2024"), {{QStringLiteral("Cassa"), {}, 1, 0},
                                                          {QStringLiteral("Spese varie"), {}, 0, 1}});
    // The document date is one day after the registration date.
    e.documentDate = QStringLiteral("16/03/2024");
    EXPECT_FALSE(ShownSave(SaveGenericEntry(session, e)));
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text,
              QStringLiteral("La data di registrazione è precedente alla data del documento"));
    EXPECT_TRUE(journalLines().isEmpty());

    // The same entry is accepted as a revision. The refused save wrote nothing and left the
    // counter at 0, so it takes number 1.
    EXPECT_EQ(ShownSave(SaveRevisedGenericEntry(session, e)), 1);
}

TEST_F(GenericEntryTest, AccountGoneSinceItWasTypedWritesNothing)
{
    GenericEntry e = entry(QStringLiteral("15/03/2024"),
                           {{QStringLiteral("Cassa"), {}, 10, 0},
                            {QStringLiteral("Cassa vecchia"), {}, 0, 10}});
    // "Cassa vecchia" is not in the chart, so the box names it in quotes and nothing is posted.
    EXPECT_FALSE(ShownSave(SaveGenericEntry(session, e)));
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes()[0].text.contains(QStringLiteral("\"Cassa vecchia\"")));
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(totals(Cash), Totals{});
    EXPECT_EQ(counterValue(QStringLiteral("mc")), 0);
}

TEST_F(GenericEntryTest, AnAccountIsFoundByItsWholeNameOnly)
{
    // The journal looks accounts up with the chart's one exact look-up: a
    // name that begins another never picks that other.
    EXPECT_FALSE(FindAccountByDescription(session, QStringLiteral("Banca")));
    GenericEntry e = entry(QStringLiteral("15/03/2024"), {{QStringLiteral("Banca"), {}, 10, 0},
                                                          {QStringLiteral("Cassa"), {}, 0, 10}});
    EXPECT_FALSE(ShownSave(SaveGenericEntry(session, e)));
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(totals(Bank), Totals{});

    const QString plainBank = QStringLiteral("00063");
    // An account whose whole name is "Banca", filed under the same two levels as the bank.
    addAccount(plainBank, QStringLiteral("Banca"), AccountKind::Subaccount, Receivables,
               LiquidAssets);
    // Trailing blanks in the typed text still find the account.
    for (const char *typed : {"Banca", "Banca   "}) {
        const std::optional<ChartEntry> found = FindAccountByDescription(session, QString::fromLatin1(typed));
        ASSERT_TRUE(found) << typed;
        EXPECT_EQ(found->code, plainBank) << typed;
    }
    EXPECT_EQ(FindAccountByDescription(session, QStringLiteral("Banca & C."))->code, Bank);
}

TEST_F(GenericEntryTest, RevisionReversesDeletesAndPostsAgainUnderANewNumber)
{
    const QStringList touched{Cash, Bank, Expenses, LiquidAssets, Receivables,
                              QString(CostsAccount), QString(SundryCostsAccount)};
    // The totals are taken before the save, so the revision can be checked to bring them back
    // exactly.
    const QList<Totals> before = allTotals(touched);
    GenericEntry e = entry(QStringLiteral("15/03/2024"),
                           {{QStringLiteral("Spese varie"), QStringLiteral("gennaio"), 70, 0},
                            {QStringLiteral("Cassa"), QString(), 0, 20},
                            {QStringLiteral("Banca & C."), QStringLiteral("bonifico"), 0, 50}});
    e.documentNumber = QStringLiteral("123");
    ASSERT_EQ(ShownSave(SaveGenericEntry(session, e)), 1);
    const QList<Totals> posted = allTotals(touched);

    // Opening the revision removes the registration's lines and reverses its totals. Its three
    // entry rows stay in place.
    const GenericEntry opened =
        ShownOpen(OpenGenericEntryRevision(session, QStringLiteral("1"))).value();
    EXPECT_EQ(opened.registrationDate, QStringLiteral("15/03/2024"));
    EXPECT_EQ(opened.documentNumber, QStringLiteral("123"));
    // No document date was typed, so the save filled it with the registration date.
    EXPECT_EQ(opened.documentDate, QStringLiteral("15/03/2024"));
    // The line's description without the first row's own part: the separating blank stays.
    EXPECT_EQ(opened.description, QStringLiteral("Affitto "));
    EXPECT_EQ(opened.rows[0], (EntryGridRow{QStringLiteral("Spese varie"), QStringLiteral("gennaio"), 70, 0}));
    EXPECT_EQ(opened.rows[2], (EntryGridRow{QStringLiteral("Banca & C."), QStringLiteral("bonifico"), 0, 50}));
    // The grid is padded with blank rows after the last loaded row.
    EXPECT_EQ(opened.rows[3], (EntryGridRow{QStringLiteral(" "), QStringLiteral(" "), 0, 0}));
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(allTotals(touched), before);
    EXPECT_EQ(entryRows().size(), 3);

    GenericEntry revised = opened;
    EXPECT_EQ(ShownSave(SaveRevisedGenericEntry(session, revised)), 4);
    EXPECT_EQ(allTotals(touched), posted);
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].second.registrationNumber, QStringLiteral("4"));
    // "Affitto " (which keeps its blank), then the separating blank, then "gennaio" gives two
    // blanks in the middle.
    EXPECT_EQ(lines[0].second.description, QStringLiteral("Affitto  gennaio"));
    EXPECT_EQ(lines[0].second.documentNumber, QStringLiteral("000123"));
    EXPECT_EQ(entryRows().size(), 6);
    // The revision remembers no description of its own.
    EXPECT_EQ(DescriptionCompletion(session, QStringLiteral("Affitto ")), QStringLiteral("Affitto "));
}

TEST_F(GenericEntryTest, RevisionOfANumberNotInTheJournalTouchesNothing)
{
    // With the counter at 11, the save gets 12, and no registration 1 exists.
    setCounter(QStringLiteral("mc"), 11);
    GenericEntry e = entry(QStringLiteral("15/03/2024"), {{QStringLiteral("Cassa"), {}, 5, 0},
                                                          {QStringLiteral("Banca & C."), {}, 0, 5}});
    ASSERT_EQ(ShownSave(SaveGenericEntry(session, e)), 12);
    // The index finds "12" for "1": its lines are not those of registration 1.
    const GenericEntry opened =
        ShownOpen(OpenGenericEntryRevision(session, QStringLiteral("1"))).value();
    // The index lookup lands on 12, whose lines are not registration 1's. The entry comes back
    // empty and nothing is removed or reversed.
    EXPECT_TRUE(opened.registrationDate.isEmpty());
    EXPECT_EQ(opened.rows[0].accountText, QStringLiteral(" "));
    EXPECT_EQ(journalLines().size(), 2);
    EXPECT_EQ(totals(Cash), (Totals{5, 0, 5}));
    EXPECT_EQ(dialogs().boxes().size(), 1);  // the failed lookup is reported
}

} // namespace
