#include "settlementfixture.h"

#include "core/memories.h"
#include "support/faultcase.h"

using namespace Settlements;
using Kind = SettlementKind;
namespace Fault = Isam::FaultInjection;

namespace {

class SettlementFault : public SettlementTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    void TearDown() override { Fault::clear(); }

    static Settlement twoInvoices()
    {
        return settlement(Kind::Collection, "Rossi Spa", 148,
                          {{"12", "10/01/2024", "98", "2", "10/02/2024"},
                           {"13", "15/01/2024", "50", "-1", "15/02/2024"}});
    }

    QList<qint32> counters()
    {
        return {counterValue("mc"), counterValue("dati")};
    }
};

// A failure at any step of a collection leaves nothing of it: every due date
// as it was, no line, no total, no row, no counter moved, no memory.
TEST_P(SettlementFault, ASaveFailingAtAnyStepLeavesEveryDueDateAsItWas)
{
    const FaultCase &c = GetParam();
    addDues(Kind::Collection, {{1, "100012", "20240110", Rossi, 100, "20240210"},
                               {2, "100013", "20240115", Rossi, 50, "20240215"}});
    const auto dues = paidDates(Kind::Collection);
    const QList<Totals> before = settlementTotals();
    const QList<qint32> countersBefore = counters();
    Fault::failNext(QString::fromLatin1(c.file), c.operation, Isam::StatusDiskError, c.skip);

    Settlement s = twoInvoices();
    EXPECT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).refused());
    EXPECT_EQ(Fault::pending(), 0);
    EXPECT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_EQ(paidDates(Kind::Collection), dues);
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(entryRows().isEmpty());
    EXPECT_EQ(settlementTotals(), before);
    EXPECT_EQ(counters(), countersBefore);
    EXPECT_FALSE(ReadEntryDefaults(session, EntryDefaultsKind::Collection, Rossi));

    // Nothing is left locked or half done: the same collection posts afterwards.
    s = twoInvoices();
    EXPECT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber);
    EXPECT_EQ(journalLines().size(), 7);
    EXPECT_EQ(paidDates(Kind::Collection)[1].second, QStringLiteral("20240315"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SettlementFault,
    ::testing::Values(FaultCase{"CashLine", "mc", Fault::Operation::Insert, 0},
                      FaultCase{"PartyLine", "mc", Fault::Operation::Insert, 2},
                      FaultCase{"DiscountAccountLine", "mc", Fault::Operation::Insert, 6},
                      FaultCase{"RunningTotals", "pc", Fault::Operation::Rewrite, 4},
                      FaultCase{"Counter", "pr", Fault::Operation::Insert, 3},
                      FaultCase{"EntryRow", "tt", Fault::Operation::Insert, 1},
                      FaultCase{"DueDate", "sd", Fault::Operation::Rewrite, 1},
                      FaultCase{"EntryDefaults", "nx", Fault::Operation::Insert, 0},
                      FaultCase{"Description", "dx", Fault::Operation::Insert, 0},
                      FaultCase{"Commit", "sd", Fault::Operation::Commit, 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
