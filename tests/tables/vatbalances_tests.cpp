/*
 * Tests how the single VAT balances record in "si" is changed: directly through StorePeriodBalance
 * and StorePreviousYearCredit, and through the credit window REGCRED and the balance window varsi.
 * Each test starts from the record written by reset, where period N holds N*10 and the previous
 * year's credit holds 5. The record's thirteen values are read back through records and compared
 * with expected, which applies a test's changes to those same set-up values.
 */
#include "tablesfixture.h"

#include "core/records/vatrecords.h"
#include "tables/REGCRED.h"
#include "tables/tablewidgets.h"
#include "tables/varsi.h"
#include "tables/vatbalances.h"

#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace Tables;

namespace {

class VatBalancesTest : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        // Runs after the fixture's set-up, so that every test starts from the same known record in
        // the chosen company's file.
        reset();
    }

    void reset()
    {
        VatBalancesRecord record;
        for (int period = 1; period <= 12; ++period)
            record.setPeriodBalance(period, period * 10.0);
        record.previousYearCredit = 5;
        write(record);
    }

    void write(const VatBalancesRecord &record)
    {
        Isam::File file;
        ASSERT_EQ(file.open(DataFileName(session, QStringLiteral("si"))), Isam::StatusOk);
        ASSERT_EQ(WriteRecord(file, QString(VatBalancesKey), record, Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    VatBalancesRecord stored()
    {
        const auto all = records<VatBalancesRecord>(QStringLiteral("si"));
        // Exactly one record is expected. If there is none, an empty record is returned so that
        // the test goes on and fails on the values.
        EXPECT_EQ(all.size(), 1);
        return all.isEmpty() ? VatBalancesRecord() : all.first().second;
    }

    // The thirteen values with the expected changes applied to the set-up ones.
    static QList<double> expected(std::initializer_list<std::pair<int, double>> changes)
    {
        QList<double> values;
        for (int period = 1; period <= 12; ++period)
            values.append(period * 10.0);
        values.append(5);
        for (const auto &[field, value] : changes)
            values[field - 1] = value;
        return values;
    }

    static QList<double> values(const VatBalancesRecord &record)
    {
        QList<double> out;
        for (int period = 1; period <= 12; ++period)
            out.append(record.periodBalance(period));
        out.append(record.previousYearCredit);
        return out;
    }
};

TEST_F(VatBalancesTest, EachSaveChangesOnlyItsOwnField)
{
    struct Case {
        const char *name;
        std::function<bool(Session &)> save;
        QList<double> result;
    };
    const QList<Case> cases{
        {"previous year's credit",
         [](Session &s) { return StorePreviousYearCredit(s, 1500.50); },
         expected({{13, 1500.50}})},
        {"second quarter",
         [](Session &s) { return StorePeriodBalance(s, SettlementKind::Quarterly, 2, -300); },
         expected({{2, -300}})},
        {"December",
         [](Session &s) { return StorePeriodBalance(s, SettlementKind::Monthly, 12, 42); },
         expected({{12, 42}})},
    };
    for (const Case &c : cases) {
        // Each case starts again from the set-up record, so a change left by an earlier case
        // cannot hide a stray write.
        reset();
        EXPECT_TRUE(c.save(session)) << c.name;
        // The second quarter is stored in period field 2, and the other twelve values must stay as
        // set up.
        EXPECT_EQ(values(stored()), c.result) << c.name;
    }
    // None of the saves showed a record-manager report.
    EXPECT_TRUE(reportedPositions().isEmpty());
}

TEST_F(VatBalancesTest, AMissingRecordIsReportedAndNothingIsWritten)
{
    Isam::File file;
    ASSERT_EQ(file.open(DataFileName(session, QStringLiteral("si"))), Isam::StatusOk);
    ASSERT_EQ(file.remove(QString(VatBalancesKey)), Isam::StatusOk);
    file.close();

    EXPECT_FALSE(StorePeriodBalance(session, SettlementKind::Monthly, 3, 10));
    EXPECT_FALSE(StorePreviousYearCredit(session, 10));
    // Each failed call is reported once, in call order: 994 for the period balance, 447 for the
    // credit.
    EXPECT_EQ(reportedPositions(), (QList<int>{994, 447}));
    // The file stays empty, so neither call created the missing record.
    EXPECT_TRUE(records<VatBalancesRecord>(QStringLiteral("si")).isEmpty());
}

TEST_F(VatBalancesTest, CreditWindowStoresTheTypedAmountAnEmptyFieldZero)
{
    // An empty field stores 0 rather than leaving the set-up credit of 5.
    for (const auto &[typed, amount] : {std::pair{"1500,50", 1500.50}, std::pair{"", 0.0}}) {
        auto *window = new REGCRED(session);
        // The window deletes itself when it is closed, because each pass of the loop creates a new
        // one.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->Text1->setText(QString::fromUtf8(typed));
        window->command1->click();
        EXPECT_DOUBLE_EQ(stored().previousYearCredit, amount) << typed;
    }
}

TEST_F(VatBalancesTest, BalanceWindowPreselectsTheMonthAndAsksFirst)
{
    // A date in March preselects month button index 2 and quarter button index 0.
    varsi window(session, nullptr, QDate(2008, 3, 31));
    EXPECT_TRUE(window.Option1->isChecked());
    EXPECT_TRUE(window.mese.at(2)->isChecked());
    EXPECT_TRUE(window.trim.at(0)->isChecked());

    window.Text1->setText("-300");
    window.Option2->setChecked(true);
    window.trim.at(1)->setChecked(true);
    // Answering No leaves the record as set up and the window open, with result 0.
    dialogs().scriptAnswer(Ui::Answer::No);
    window.command1->click();
    EXPECT_EQ(values(stored()), expected({}));
    EXPECT_EQ(window.result(), 0);

    dialogs().scriptAnswer(Ui::Answer::Yes);
    window.command1->click();
    EXPECT_EQ(values(stored()), expected({{2, -300}}));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Dialogs were not cleared between the clicks, so the first box is the question from the first
    // click.
    const ShownBox &question = dialogs().boxes().first();
    EXPECT_EQ(question.text, "Variare il saldo iva con il valore inserito?");
    EXPECT_EQ(question.title, "Attenzione");
    EXPECT_EQ(question.defaultAnswer, Ui::Answer::No);
}

TEST(QuarterOfMonth, GroupsTheMonthsByThree)
{
    // Months 1-3 fall in quarter 1, 4-6 in quarter 2, and so on; for example, 9 gives 3 and 10
    // gives 4.
    EXPECT_EQ(QList<int>({QuarterOfMonth(1), QuarterOfMonth(3), QuarterOfMonth(4),
                          QuarterOfMonth(9), QuarterOfMonth(10), QuarterOfMonth(12)}),
              QList<int>({1, 1, 2, 3, 4, 4}));
}

} // namespace
