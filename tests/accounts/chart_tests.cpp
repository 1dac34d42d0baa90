/*
 * Tests the chart of accounts on a fresh installation's chart. The cases cover registration at
 * each level with the nature, hierarchy code and search keys it stores, and the parsing of chart
 * amounts. They also check that refused registrations leave the code counter untouched and that a
 * counter set behind the file moves on to a free code. Deletion rules, predefined-entry warnings,
 * changes with their log line, the view lookup and letter-case matching of descriptions come last.
 * Codes come from the fixture's registered helper, which expects each registration to succeed.
 */
#include "chartfixture.h"

#include "core/errorreport.h"

#include <QFile>

namespace {

struct Expected {
    const char *kind;
    const char *nature;
    const char *searchPrefix;
};

} // namespace

TEST_F(ChartTest, EachLevelIsStoredWithItsParentsNatureAndKeys)
{
    // The group is registered as economic with opening "1.234,50", so its nature is "e" and its
    // opening and balance are 1234.5. The account and sub-account take "e" from it, and the
    // sub-account's empty opening gives 0.
    const QString group = registered(ChartLevel::Group, "  Spese generali  ", {}, true, "1.234,50");
    const QString account = registered(ChartLevel::Account, "Spese ufficio", "Spese generali");
    const QString sub = registered(ChartLevel::Subaccount, "Cancelleria", "Spese ufficio", false, "");

    const AccountRecord g = stored(group);
    // Blanks around the description are trimmed before it is stored.
    EXPECT_EQ(g.description, "Spese generali");
    EXPECT_EQ(g.kind, "m");
    EXPECT_EQ(g.nature, "e");
    EXPECT_EQ(g.groupNumber, group);
    EXPECT_EQ(g.accountNumber, "");
    // A group's hierarchy code is its own code followed by ten zeros. An account's puts its code
    // in the first five of them, and a sub-account's fills both blocks.
    EXPECT_EQ(g.hierarchyCode, group + "0000000000");
    EXPECT_EQ(g.openingBalance, 1234.5);
    EXPECT_EQ(g.balance, 1234.5);
    // Kind keys shown: "x" before the description for the group and the account, "s" for the
    // sub-account. Party keys shown: "ss" for the group and the sub-account.
    EXPECT_EQ(g.kindSearchKey, "xSpese generali");
    EXPECT_EQ(g.partySearchKey, "ssSpese generali");

    const AccountRecord a = stored(account);
    EXPECT_EQ(a.kind, "cc");
    EXPECT_EQ(a.nature, "e");
    EXPECT_EQ(a.groupNumber, group);
    EXPECT_EQ(a.accountNumber, account);
    EXPECT_EQ(a.hierarchyCode, group + account + "00000");
    EXPECT_EQ(a.kindSearchKey, "xSpese ufficio");

    const AccountRecord s = stored(sub);
    EXPECT_EQ(s.kind, "s");
    EXPECT_EQ(s.nature, "e");
    EXPECT_EQ(s.groupNumber, group);
    EXPECT_EQ(s.accountNumber, account);
    EXPECT_EQ(s.hierarchyCode, group + account + sub);
    EXPECT_EQ(s.openingBalance, 0);
    EXPECT_EQ(s.balance, 0);
    EXPECT_EQ(s.kindSearchKey, "sCancelleria");
    EXPECT_EQ(s.partySearchKey, "ssCancelleria");

    // Registrations in a row take consecutive codes, one counter step each.
    EXPECT_EQ(account.toInt(), group.toInt() + 1);
    EXPECT_EQ(sub.toInt(), account.toInt() + 1);
}

TEST(ChartAmountValue, StaysWithinTheFieldsDigits)
{
    // Amounts use a comma for decimals and dots for thousands. Up to nine integer digits and two
    // decimals pass, so "1234567890" and "12,345" give nullopt. "1234.5" is refused, a lone comma
    // or "-," reads as zero, and a lone minus is refused.
    const struct {
        const char *text;
        std::optional<double> expected;
    } cases[] = {
        {"", 0.0},
        {",", 0.0},
        {"-,", 0.0},
        {"12,", 12.0},
        {" -,5 ", -0.5},
        {"123456789,99", 123456789.99},
        {"123.456.789,5", 123456789.5},
        {"1234567890", std::nullopt},
        {"1.234.567.890", std::nullopt},
        {"12,345", std::nullopt},
        {"1234.5", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartAmountValue(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST_F(ChartTest, RefusalsComeInTheirOrderAndTakeNoNumber)
{
    struct Case {
        ChartLevel level;
        const char *description;
        const char *parent;
        const char *opening;
        const char *message;
    };
    // The cases follow which check wins: a duplicate description is refused before a missing
    // parent, a missing parent before an empty description, and the description before the opening
    // amount.
    const Case cases[] = {
        {ChartLevel::Account, "Crediti", "", "", "Descrizione già registrata"},
        // Stored trimmed, so checked trimmed: blanks around it hide no duplicate.
        {ChartLevel::Group, "  Crediti ", "", "", "Descrizione già registrata"},
        // Descriptions are the same whatever their letter case, accents included.
        {ChartLevel::Group, "CREDITI", "", "", "Descrizione già registrata"},
        {ChartLevel::Group, "IVA AD ESIGIBILITÀ DIFFERITA", "", "", "Descrizione già registrata"},
        {ChartLevel::Account, "Nuovo", "", "", "Non è stato associato nessun mastro"},
        {ChartLevel::Subaccount, "Nuovo", "", "", "Non è stato associato nessun conto"},
        {ChartLevel::Subaccount, "  ", "", "", "Non è stato associato nessun conto"},
        {ChartLevel::Group, "   ", "", "", "Non è stata inserita nessuna descrizione"},
        {ChartLevel::Group, "Nuovo", "", "12,345", "Il saldo iniziale non è valido"},
    };
    // The counter is read before and compared after, so a refused registration that advanced it
    // fails the test.
    const qint32 before = chartCounter();
    for (const Case &c : cases) {
        const ChartRegistration r =
            RegisterChartEntry(session(), {c.level, c.description, c.opening, false, c.parent});
        EXPECT_FALSE(r.registered) << c.description;
        EXPECT_EQ(r.refusal.text, QString::fromUtf8(c.message)) << c.description;
    }
    EXPECT_EQ(chartCounter(), before);
}

TEST_F(ChartTest, ReservedAccountRefusalUsesUpNoCode)
{
    // A code registered first, so the next one's value shows whether the refused attempts used any
    // code.
    const QString first = registered(ChartLevel::Subaccount, "Cassa", "Costi diversi");
    struct Case {
        const char *account;
        const char *message;
    };
    const Case cases[] = {
        {"Crediti clienti", "Il conto selezionato è riservato ai clienti"},
        {"Debiti verso fornitori", "Il conto selezionato è riservato ai fornitori"},
    };
    for (const Case &c : cases) {
        const ChartRegistration r = RegisterChartEntry(
            session(), {ChartLevel::Subaccount, "Mario Rossi", "", false, c.account});
        EXPECT_FALSE(r.registered);
        EXPECT_EQ(r.refusal.text, QString::fromUtf8(c.message));
    }
    const QString next = registered(ChartLevel::Subaccount, "Banca", "Costi diversi");
    EXPECT_EQ(next.toInt(), first.toInt() + 1);
    // The refused name was never stored under any code.
    EXPECT_FALSE(FindAccountByDescription(session(), "Mario Rossi"));
}

TEST_F(ChartTest, ACounterBehindTheFileMovesOnToAFreeCode)
{
    CounterRecord counter;
    counter.value = 10;  // set back: codes 11.. are taken by the predefined entries
    WriteCounter(session(), CounterName::ChartCode, counter, 0);
    // Registration skips the taken codes past the counter and gets 00023, with no message box
    // shown.
    const QString code = registered(ChartLevel::Group, "Immobilizzazioni");
    EXPECT_EQ(code, "00023");
    EXPECT_EQ(stored(code).description, "Immobilizzazioni");
    EXPECT_EQ(dialogs().boxes().size(), 0);
}

// A counter 5,000 codes behind the chart: the new entry takes the code past
// them at once, never "La numerazione del piano dei conti è esaurita".
TEST_F(ChartTest, ACounterFiveThousandBehindMovesPastTheTakenCodes)
{
    // Codes 26 to 5025 are written directly, and the counter is then set to 25, behind all of
    // them.
    takeChartCodes(26, 5025);
    CounterRecord counter;
    counter.value = 25;
    WriteCounter(session(), CounterName::ChartCode, counter, 0);
    EXPECT_EQ(registered(ChartLevel::Group, "Immobilizzazioni"), "05026");
    EXPECT_EQ(registered(ChartLevel::Account, "Terreni", "Immobilizzazioni"), "05027");
    // The counter ends at the last code handed out, 5027.
    EXPECT_EQ(chartCounter(), 5027);
    EXPECT_EQ(dialogs().boxes().size(), 0);
}

TEST_F(ChartTest, DeletionRules)
{
    const QString group = registered(ChartLevel::Group, "Banche");
    const QString account = registered(ChartLevel::Account, "Conti correnti", "Banche");
    const QString sub = registered(ChartLevel::Subaccount, "Banca Intesa", "Conti correnti");
    const QString other = registered(ChartLevel::Subaccount, "Cassa contanti", "Conti correnti");
    // "Cassa contanti" gets an opening of 50 and so has totals. "Cliente Uno" is written directly
    // under group 00001 and account 00005, outside the new group.
    setTotals(other, 50, 0, 0);
    put("00090", "c", "Cliente Uno", "p", "00001", "00005");

    struct Case {
        const char *description;
        DeletionCheck check;
    };
    // Checks before any deletion: a group or account with entries under it, an entry with totals,
    // a predefined entry and an unknown description each get their own result.
    const Case before[] = {
        {"Banche", DeletionCheck::HasAssociatedEntries},
        {"Conti correnti", DeletionCheck::HasAssociatedEntries},
        {"Cassa contanti", DeletionCheck::HasTotals},
        {"Iva acquisti", DeletionCheck::Predefined},
        {"Nessuno", DeletionCheck::NotFound},
        {"Banca Intesa", DeletionCheck::Allowed},
        {"Cliente Uno", DeletionCheck::Allowed},
    };
    for (const Case &c : before)
        EXPECT_EQ(CheckAccountDeletion(session(), c.description), c.check) << c.description;

    // Order matters: the account stays blocked until both its sub-accounts are gone, and the
    // second one goes only after its totals are zeroed. The group goes last.
    EXPECT_EQ(DeleteAccount(session(), sub), DeletionCheck::Allowed);
    EXPECT_EQ(DeleteAccount(session(), account), DeletionCheck::HasAssociatedEntries);
    setTotals(other, 0, 0, 0);
    EXPECT_EQ(DeleteAccount(session(), other), DeletionCheck::Allowed);
    EXPECT_EQ(DeleteAccount(session(), account), DeletionCheck::Allowed);
    EXPECT_EQ(DeleteAccount(session(), group), DeletionCheck::Allowed);
    EXPECT_FALSE(FindAccountByDescription(session(), "Banche"));
    EXPECT_EQ(DeleteAccount(session(), "00011"), DeletionCheck::Predefined);
    EXPECT_EQ(DeletionRefusalMessage(DeletionCheck::HasAssociatedEntries),
              "Non può essere annullato - Risultano registrati conti o sottoconti associati");
}

TEST_F(ChartTest, PredefinedEntriesWarnWithTheirFirstDescription)
{
    // The warning ends with the predefined first description. 00001 gives "Crediti", 00025 gives
    // an empty one, and 00050 gets no warning at all.
    const QString warning = PredefinedChangeWarning("00001");
    EXPECT_TRUE(warning.startsWith("Si sta variando un mastro o conto o sottoconto predefinito"));
    EXPECT_TRUE(warning.endsWith("funzione predefinita. L'impostazione originaria è: Crediti"));
    EXPECT_TRUE(PredefinedChangeWarning("00025").endsWith("L'impostazione originaria è: "));
    EXPECT_EQ(PredefinedChangeWarning("00050"), "");
}

TEST_F(ChartTest, ChangeKeepsTotalsRebuildsKeysAndLogs)
{
    const QString code = registered(ChartLevel::Subaccount, "Cassa", "Costi diversi");
    // Opening 0, debit 100 and credit 40 give a balance of 60. After the change sets the opening
    // to 10, the stored balance is 70: the balance is recomputed from the new opening while the
    // progressives stay.
    setTotals(code, 0, 100, 40);
    registered(ChartLevel::Subaccount, "Banca", "Costi diversi");

    AccountChange change{code, "Cassa", "Cassa", "Cassa", "10"};
    EXPECT_FALSE(ChangesDescription(change));
    change.description = "Banca";
    EXPECT_TRUE(ChangesDescription(change));
    EXPECT_EQ(CheckAccountChange(session(), change), "Descrizione già registrata");
    change.description = "  ";
    EXPECT_EQ(CheckAccountChange(session(), change), "Non è stata inserita la descrizione");
    // Blanks typed around its own description are no change and no duplicate.
    change.description = "Cassa ";
    EXPECT_FALSE(ChangesDescription(change));
    EXPECT_EQ(CheckAccountChange(session(), change), "");
    // Without a code, the check returns some refusal text.
    change.code.clear();
    EXPECT_FALSE(CheckAccountChange(session(), change).isEmpty());

    change = {code, "Cassa", "Cassa", "Cassa sede", "10"};
    ASSERT_EQ(SaveAccountChange(session(), change), QString());
    const AccountRecord r = stored(code);
    EXPECT_EQ(r.description, "Cassa sede");
    EXPECT_EQ(r.openingBalance, 10);
    EXPECT_EQ(r.balance, 70);
    EXPECT_EQ(r.progressiveDebit, 100);
    EXPECT_EQ(r.kindSearchKey, "sCassa sede");
    EXPECT_EQ(r.partySearchKey, "ssCassa sede");
    EXPECT_FALSE(FindAccountByDescription(session(), "Cassa"));

    // The change is written to the activity log with its code and the old and new descriptions.
    QFile log(ActivityLogFileName(session()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .contains("Variata voce del piano dei conti " + code + " Cassa / Cassa sede"));
}

TEST_F(ChartTest, ViewShowsWhereAnEntryStands)
{
    // "Cliente Uno" is placed under group 00001 and account 00005, so its view names those two
    // entries.
    put("00090", "c", "Cliente Uno", "p", "00001", "00005");
    struct Case {
        const char *description;
        const char *groupLine;
        const char *accountLine;
        bool accountShown;
    };
    const Case cases[] = {
        {"Crediti", "patrimoniale", "", false},
        {"Ricavi", "economico", "", false},
        {"Imposta valore aggiunto", "Debiti", "", false},
        {"Iva acquisti", "Debiti", "Imposta valore aggiunto", true},
        {"Cliente Uno", "Crediti", "Crediti clienti", true},
    };
    for (const Case &c : cases) {
        const std::optional<AccountView> view = LookUpAccountView(session(), c.description);
        ASSERT_TRUE(view) << c.description;
        EXPECT_EQ(view->groupLine, QString::fromUtf8(c.groupLine)) << c.description;
        EXPECT_EQ(view->accountLine, QString::fromUtf8(c.accountLine)) << c.description;
        EXPECT_EQ(view->showsAccountLine, c.accountShown) << c.description;
    }
    // A description is found whole, never by its first letters.
    EXPECT_FALSE(LookUpAccountView(session(), "Credit"));
}

TEST_F(ChartTest, ADescriptionInAnotherLetterCaseIsNoNewEntry)
{
    // The parents are named in another letter case, yet the account and sub-account attach to
    // them.
    const QString group = registered(ChartLevel::Group, QStringLiteral("Liquidità"));
    const QString account = registered(ChartLevel::Account, QStringLiteral("Valori"),
                                       QStringLiteral("liquidità"));
    const QString cash = registered(ChartLevel::Subaccount, QStringLiteral("Cassa"),
                                    QStringLiteral("VALORI"));
    EXPECT_EQ(stored(account).groupNumber, group);
    EXPECT_EQ(stored(cash).accountNumber, account);
    const ChartRegistration refused = RegisterChartEntry(
        session(), {ChartLevel::Subaccount, QStringLiteral("CASSA"), QString(), false,
                    QStringLiteral("Valori")});
    EXPECT_FALSE(refused.registered);
    EXPECT_EQ(refused.refusal.text, QStringLiteral("Descrizione già registrata"));
    // Found whatever the case typed; codes are never looked up so.
    const std::optional<ChartEntry> found = FindAccountByDescription(session(), "cASSA");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->code, cash);
    // By code, the sub-account is read directly.
    EXPECT_TRUE(ReadAccount(session(), cash));
}
