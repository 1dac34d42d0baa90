#include "companyyearfixture.h"

#include "core/accounttotals.h"
#include "core/records/accountrecord.h"

#include <QElapsedTimer>

namespace {

const QString Customer = QStringLiteral("00100");
const QString Supplier = QStringLiteral("00101");

struct Totals {
    double opening = 0;
    double debit = 0;
    double credit = 0;
    double balance = 0;
    bool operator==(const Totals &) const = default;
};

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
        ASSERT_EQ(WriteRecord(session.accountFile, code, r, Isam::PutMode::Write), Isam::StatusOk);
    }

    AccountRecord get(const QString &code)
    {
        AccountRecord r;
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

    QMap<QString, Totals> chartTotals()
    {
        QMap<QString, Totals> all;
        for (const PredefinedAccountEntry &entry : PredefinedAccounts())
            all.insert(entry.code, totals(entry.code));
        all.insert(Customer, totals(Customer));
        all.insert(Supplier, totals(Supplier));
        return all;
    }

    // The totals after a posting, worked out in whole cents: each stored as
    // the double nearest its exact sum, however many amounts went into it.
    static Totals posted(Totals t, double debit, double credit)
    {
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
        const std::optional<AccountRecord> accountLevel =
            PostToAccountTotals(session, c.code, c.debit, c.credit);
        const QMap<QString, Totals> after = chartTotals();
        for (auto it = before.begin(); it != before.end(); ++it) {
            const Totals expected =
                c.touched.contains(it.key()) ? posted(*it, c.debit, c.credit) : *it;
            EXPECT_EQ(after.value(it.key()), expected) << it.key().toStdString();
        }
        ASSERT_TRUE(accountLevel);
        EXPECT_EQ(accountLevel->description, get(c.touched.last()).description);
        EXPECT_EQ(accountLevel->progressiveDebit, after.value(c.touched.last()).debit);
    }
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

TEST_F(AccountTotalsTest, SubaccountExampleOfTheBookkeeper)
{
    AccountRecord vat = get("00011");
    vat.openingBalance = 0;
    vat.progressiveDebit = 50;
    vat.progressiveCredit = 20;
    RecomputeAccountBalance(vat);
    put("00011", vat);
    const Totals group = totals("00002");

    PostToAccountTotals(session, "00011", 100, 0);
    EXPECT_EQ(totals("00011"), (Totals{0, 150, 20, 130}));
    EXPECT_EQ(totals("00002").debit, group.debit + 100);
    EXPECT_EQ(totals("00002").opening, group.opening);  // a group's opening is its own
    EXPECT_EQ(totals("00002").balance, group.debit + 100 + group.opening - group.credit);
}

TEST_F(AccountTotalsTest, ZeroPostingRecomputesStaleBalances)
{
    AccountRecord vat = get("00011");
    vat.balance = 999;
    put("00011", vat);
    const Totals before = totals("00008");
    PostToAccountTotals(session, "00011", 0, 0);
    EXPECT_EQ(totals("00011").balance, vat.progressiveDebit + vat.openingBalance - vat.progressiveCredit);
    EXPECT_EQ(totals("00008"), before);
}

TEST_F(AccountTotalsTest, RewriteKeepsTheOtherFields)
{
    PostToAccountTotals(session, Customer, 10, 0);
    const AccountRecord r = get(Customer);
    EXPECT_EQ(r.description, QStringLiteral("Rossi srl"));
    EXPECT_EQ(r.reserved14, QStringLiteral("kept"));
    EXPECT_EQ(r.groupNumber, QStringLiteral("00001"));
}

TEST_F(AccountTotalsTest, MissingEntryIsReportedAndNothingIsWritten)
{
    const QMap<QString, Totals> before = chartTotals();
    EXPECT_EQ(PostToAccountTotals(session, "00999", 100, 0), std::nullopt);
    EXPECT_EQ(chartTotals(), before);
    EXPECT_EQ(reportedPositions(), QList<int>{10});
}

TEST_F(AccountTotalsTest, MissingGroupIsSkippedAndTheOtherLevelsPosted)
{
    AccountRecord orphan = party(AccountKind::Subaccount, "00077", "00008");
    put("00200", orphan);
    const QMap<QString, Totals> before = chartTotals();
    EXPECT_TRUE(PostToAccountTotals(session, "00200", 5, 0));
    EXPECT_EQ(totals("00200").debit, 5);
    EXPECT_EQ(totals("00008"), posted(before.value("00008"), 5, 0));
    EXPECT_EQ(totals("00002"), before.value("00002"));
    EXPECT_EQ(reportedPositions(), QList<int>{13});
    AccountRecord none;
    EXPECT_EQ(ReadRecord(session.accountFile, 0, Isam::GetOperation::Equal, "00077", none),
              Isam::StatusNotFound);
}

TEST_F(AccountTotalsTest, LocksAreReleased)
{
    PostToAccountTotals(session, Customer, 1, 0);
    Isam::File other;
    ASSERT_EQ(other.open(DataFileName(session, QStringLiteral("pc"))), Isam::StatusOk);
    for (const QString &code : {Customer, QStringLiteral("00001"), QStringLiteral("00005")})
        EXPECT_EQ(other.lock(code), Isam::StatusOk) << code.toStdString();
}

TEST_F(AccountTotalsTest, WaitsWhileAnotherWorkstationHoldsTheGroup)
{
    OtherWorkstation other(session, {QStringLiteral("hold"), QStringLiteral("pc"),
                                     QStringLiteral("00002"), QStringLiteral("400")});
    ASSERT_EQ(other.readLine(), QByteArray("locked"));
    const Totals group = totals("00002");
    QElapsedTimer timer;
    timer.start();
    PostToAccountTotals(session, "00011", 100, 0);
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_EQ(totals("00002"), posted(group, 100, 0));
    int exitCode = -1;
    other.finish(&exitCode);
    EXPECT_EQ(exitCode, 0);
}

} // namespace
