/*
 * Tests that FileTransaction::postToTotals adds a posting to the account it names and to the group
 * and account levels that account names, or to none of them. SetUp writes the predefined chart
 * with distinct totals, plus a customer and a supplier. The helpers snapshot totals before and
 * after a posting. posted() works out the expected totals in cents. Further cases cover a zero
 * posting, fields the rewrite keeps, a missing level, a total too large for its record, and record
 * locks.
 */
#include "companyyearfixture.h"

#include "core/accounttotals.h"
#include "core/records/accountrecord.h"
#include "core/registration.h"

#include <QElapsedTimer>

namespace {

const QString Customer = QStringLiteral("00100");
const QString Supplier = QStringLiteral("00101");

// The four amounts a posting may change, compared field by field through the defaulted operator==.
struct Totals {
    double opening = 0;
    double debit = 0;
    double credit = 0;
    double balance = 0;
    bool operator==(const Totals &) const = default;
};

// googletest finds this overload, so a failed comparison prints the four amounts instead of raw
// bytes.
void PrintTo(const Totals &t, std::ostream *os)
{
    *os << "{opening " << t.opening << ", debit " << t.debit << ", credit " << t.credit
        << ", balance " << t.balance << "}";
}

// The predefined chart, a customer and a supplier, with totals already posted.
class AccountTotalsTest : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        // The seed gives each predefined account different totals, so a posting to the wrong level
        // shows as a changed total; for example, the third entry starts with opening 21, debit 150
        // and credit 60.
        double seed = 1;
        for (const PredefinedAccountEntry &entry : PredefinedAccounts()) {
            AccountRecord r = PredefinedAccountRecord(entry);
            r.openingBalance = 7 * seed;
            r.progressiveDebit = 50 * seed;
            r.progressiveCredit = 20 * seed;
            RecomputeAccountBalance(r);
            put(entry.code, r);
            seed += 1;
        }
        put(Customer, party(AccountKind::Customer, "00001", "00005"));
        put(Supplier, party(AccountKind::Supplier, "00002", "00006"));
    }

    // The group and account fields name the levels that a posting to this record also reaches;
    // reserved14 is a marker that RewriteKeepsTheOtherFields looks for afterwards.
    static AccountRecord party(QLatin1StringView kind, const char *group, const char *account)
    {
        AccountRecord r = AccountRecord::fields().blank();
        r.description = QStringLiteral("Rossi srl");
        r.kind = kind;
        r.nature = AccountNature::Patrimonial;
        r.groupNumber = QString::fromLatin1(group);
        r.accountNumber = QString::fromLatin1(account);
        r.reserved14 = QStringLiteral("kept");
        return r;
    }

    void put(const QString &code, const AccountRecord &r)
    {
        // Write mode overwrites a record already stored under the code; an ASSERT here only
        // returns from put, so the calling test carries on.
        ASSERT_EQ(WriteRecord(session.accountFile, code, r, Isam::PutMode::Write), Isam::StatusOk);
    }

    AccountRecord get(const QString &code)
    {
        AccountRecord r;
        // EXPECT rather than ASSERT, so a missing record fails the test but still returns a
        // default record to the caller.
        EXPECT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             code, r),
                  Isam::StatusOk);
        return r;
    }

    Totals totals(const QString &code)
    {
        const AccountRecord r = get(code);
        return {r.openingBalance, r.progressiveDebit, r.progressiveCredit, r.balance};
    }

    // A snapshot of every record a case may touch, so a whole test can compare the chart before
    // and after a posting.
    QMap<QString, Totals> chartTotals()
    {
        QMap<QString, Totals> all;
        for (const PredefinedAccountEntry &entry : PredefinedAccounts())
            all.insert(entry.code, totals(entry.code));
        all.insert(Customer, totals(Customer));
        all.insert(Supplier, totals(Supplier));
        return all;
    }

    // Posts to the running totals as every registration does, in a scope of
    // its own: whether the posting went through and was committed.
    bool postTotals(const QString &code, double debit, double credit)
    {
        FileTransaction transaction(session);
        const bool posted = transaction.postToTotals(code, debit, credit);
        // commit is called before posted is checked, so it runs even after a failed posting;
        // ATotalBeyondItsRecordFailsThePostingWholeUntold shows that commit then returns false.
        return transaction.commit(0) && posted;
    }

    // The totals after a posting, worked out in whole cents: each stored as
    // the double nearest its exact sum, however many amounts went into it.
    static Totals posted(Totals t, double debit, double credit)
    {
        // As an example, opening 7, debit 50 and credit 20, posted with 3.1 debit and 1.2 credit,
        // give 5310 and 2120 cents, so debit 53.1, credit 21.2 and balance (5310 + 700 − 2120) /
        // 100 = 38.9.
        const auto cents = [](double amount) { return qRound64(amount * 100); };
        const qint64 debitCents = cents(t.debit) + cents(debit);
        const qint64 creditCents = cents(t.credit) + cents(credit);
        t.debit = double(debitCents) / 100;
        t.credit = double(creditCents) / 100;
        t.balance = double(debitCents + cents(t.opening) - creditCents) / 100;
        return t;
    }
};

TEST_F(AccountTotalsTest, PostsToTheEntryItsGroupAndItsAccountLevel)
{
    struct Case {
        QString code;
        double debit;
        double credit;
        QStringList touched;
    };
    // Each case lists the entry and the two levels it should change; the last case posts negative
    // amounts, which must subtract from the same three records.
    const Case cases[] = {
        {Customer, 120.5, 0, {Customer, "00001", "00005"}},
        {Supplier, 0, 80.25, {Supplier, "00002", "00006"}},
        {"00011", 100, 0, {"00011", "00002", "00008"}},
        {"00015", 3.1, 1.2, {"00015", "00003", "00009"}},
        {"00011", -100, -30, {"00011", "00002", "00008"}},  // a revision takes amounts back out
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const QMap<QString, Totals> before = chartTotals();
        EXPECT_TRUE(postTotals(c.code, c.debit, c.credit));
        const QMap<QString, Totals> after = chartTotals();
        // Only the listed codes may change, and every other record in the snapshot must keep its
        // totals exactly.
        for (auto it = before.begin(); it != before.end(); ++it) {
            const Totals expected =
                c.touched.contains(it.key()) ? posted(*it, c.debit, c.credit) : *it;
            EXPECT_EQ(after.value(it.key()), expected) << it.key().toStdString();
        }
    }
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

TEST_F(AccountTotalsTest, SubaccountExampleOfTheBookkeeper)
{
    // Round starting totals make the result exact: debit 50 + 100 = 150, and balance 150 + 0 − 20
    // = 130.
    AccountRecord vat = get("00011");
    vat.openingBalance = 0;
    vat.progressiveDebit = 50;
    vat.progressiveCredit = 20;
    RecomputeAccountBalance(vat);
    put("00011", vat);
    const Totals group = totals("00002");

    ASSERT_TRUE(postTotals("00011", 100, 0));
    EXPECT_EQ(totals("00011"), (Totals{0, 150, 20, 130}));
    EXPECT_EQ(totals("00002").debit, group.debit + 100);
    EXPECT_EQ(totals("00002").opening, group.opening);  // a group's opening is its own
    EXPECT_EQ(totals("00002").balance, group.debit + 100 + group.opening - group.credit);
}

TEST_F(AccountTotalsTest, ZeroPostingRecomputesStaleBalances)
{
    // A balance of 999 is stored without recomputing it; even a zero posting must rewrite the
    // balance from the stored fields.
    AccountRecord vat = get("00011");
    vat.balance = 999;
    put("00011", vat);
    const Totals before = totals("00008");
    ASSERT_TRUE(postTotals("00011", 0, 0));
    EXPECT_EQ(totals("00011").balance, vat.progressiveDebit + vat.openingBalance - vat.progressiveCredit);
    // The account level above it receives a zero posting, so its totals must come out unchanged.
    EXPECT_EQ(totals("00008"), before);
}

TEST_F(AccountTotalsTest, RewriteKeepsTheOtherFields)
{
    ASSERT_TRUE(postTotals(Customer, 10, 0));
    const AccountRecord r = get(Customer);
    EXPECT_EQ(r.description, QStringLiteral("Rossi srl"));
    EXPECT_EQ(r.reserved14, QStringLiteral("kept"));
    EXPECT_EQ(r.groupNumber, QStringLiteral("00001"));
}

// A level missing from the chart (the entry, or the group or account level
// it names) is reported at its read position and fails the posting whole:
// not one level of it is written.
TEST_F(AccountTotalsTest, AMissingLevelIsReportedAndNothingIsWritten)
{
    const struct {
        const char *level;
        QString code;
        const char *group;
        const char *accountLevel;
        int position;
    } cases[] = {
        {"entry", "00999", nullptr, nullptr, 10},
        {"group", "00200", "00077", "00008", 13},
        {"account level", "00201", "00002", "00078", 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        // In the group and account-level cases the entry itself exists, but it names a level that
        // is absent from the chart.
        if (c.group)
            put(c.code, party(AccountKind::Subaccount, c.group, c.accountLevel));
        // The dialogs are cleared first, so reportedPositions sees only this case's report.
        folder.dialogs->clear();
        const QMap<QString, Totals> before = chartTotals();
        // The entry is snapshotted on its own because chartTotals leaves out codes written by this
        // test.
        const Totals entry = c.group ? totals(c.code) : Totals{};
        EXPECT_FALSE(postTotals(c.code, 5, 0));
        EXPECT_EQ(chartTotals(), before);
        if (c.group) {
            EXPECT_EQ(totals(c.code), entry);
        }
        EXPECT_EQ(reportedPositions(), QList<int>{c.position});
    }
    AccountRecord none;
    // Checks that the failed posting did not create the missing group's record.
    EXPECT_EQ(ReadRecord(session.accountFile, 0, Isam::GetOperation::Equal, "00077", none),
              Isam::StatusNotFound);
}

// A total that a level's record would not hold to the cent fails the posting
// whole, the levels before it included, and is told by no box: the scope
// keeps it for its caller, who tells it in its own words.
TEST_F(AccountTotalsTest, ATotalBeyondItsRecordFailsThePostingWholeUntold)
{
    // The account level of 00011 is already at the limit, so adding 0.01 to it fails; the entry
    // and group 00002, which were reached first, must also stay unchanged.
    AccountRecord accountLevel = get("00008");
    accountLevel.progressiveDebit = MaxAmountHeldToTheCent;
    RecomputeAccountBalance(accountLevel);
    put("00008", accountLevel);
    const QMap<QString, Totals> before = chartTotals();

    FileTransaction transaction(session);
    EXPECT_FALSE(transaction.postToTotals("00011", 0.01, 0));
    EXPECT_FALSE(transaction.commit(0));
    EXPECT_EQ(chartTotals(), before);
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
    ASSERT_TRUE(transaction.beyondRecord());
    EXPECT_EQ(transaction.beyondRecord()->code, QStringLiteral("00008"));
    EXPECT_EQ(transaction.beyondRecord()->field, TotalBeyondRecord::Field::ProgressiveDebit);
    EXPECT_EQ(transaction.refusal(), PostingBeyondRecordRefusal(*transaction.beyondRecord()));
    EXPECT_TRUE(transaction.refusal().text.startsWith(
        QStringLiteral("Il progressivo dare del conto 00008 ")));

    // A failure reported where it happened leaves nothing more to tell.
    FileTransaction missing(session);
    EXPECT_FALSE(missing.postToTotals("00999", 1, 0));
    EXPECT_FALSE(missing.commit(0));
    EXPECT_EQ(missing.refusal(), Refusal::alreadyTold());
}

TEST_F(AccountTotalsTest, LocksAreReleased)
{
    // After the commit, a separately opened handle must be able to lock all three records the
    // posting touched.
    ASSERT_TRUE(postTotals(Customer, 1, 0));
    Isam::File other;
    ASSERT_EQ(other.open(DataFileName(session, QStringLiteral("pc"))), Isam::StatusOk);
    for (const QString &code : {Customer, QStringLiteral("00001"), QStringLiteral("00005")})
        EXPECT_EQ(other.lock(code), Isam::StatusOk) << code.toStdString();
}

TEST_F(AccountTotalsTest, WaitsWhileAnotherWorkstationHoldsTheGroup)
{
    // The helper process holds the lock on group 00002 in the same file and writes "locked" once
    // it has it.
    OtherWorkstation other(session, {QStringLiteral("hold"), QStringLiteral("pc"),
                                     QStringLiteral("00002"), QStringLiteral("400")});
    ASSERT_EQ(other.readLine(), QByteArray("locked"));
    const Totals group = totals("00002");
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(postTotals("00011", 100, 0));
    // The posting must wait for the other workstation's lock to be released, then still succeed,
    // with the group updated as usual.
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_EQ(totals("00002"), posted(group, 100, 0));
    int exitCode = -1;
    other.finish(&exitCode);
    EXPECT_EQ(exitCode, 0);
}

} // namespace
