#include "settlementfixture.h"

#include "core/memories.h"
#include "support/faultcase.h"

#include <QFile>

#include <unistd.h>

using namespace Settlements;
using Kind = SettlementKind;
namespace Fault = Isam::FaultInjection;

namespace {

// A collection of two invoices, with faults put into its files.
class FaultedCollection : public SettlementTest {
protected:
    void TearDown() override { Fault::clear(); }

    static Settlement twoInvoices()
    {
        return settlement(Kind::Collection, "Rossi Spa", 148,
                          {{"12", "10/01/2024", "98", "2", "10/02/2024"},
                           {"13", "15/01/2024", "50", "-1", "15/02/2024"}});
    }
};

class SettlementFault : public FaultedCollection, public ::testing::WithParamInterface<FaultCase> {
protected:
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

class SettlementFailureNamed : public FaultedCollection {};

// The file a collection's failure is reported under is the one that failed,
// not the first the registration opened (the customers' due dates): each
// member's commit failing in turn.
TEST_F(SettlementFailureNamed, TheFileThatFailedIsTheOneNamed)
{
    const struct {
        const char *file;
        const char *named;
    } cases[] = {
        {"pr", "Archivio: progressivi\r"},
        {"mc", "Archivio: mov. contabili\r"},
        {"sd", "Archivio: scad. clienti rd\r"},
    };
    addDues(Kind::Collection, {{1, "100012", "20240110", Rossi, 100, "20240210"},
                               {2, "100013", "20240115", Rossi, 50, "20240215"}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        dialogs().clear();
        Fault::failNext(QString::fromLatin1(c.file), Fault::Operation::Commit, Isam::StatusDiskError);
        Settlement s = twoInvoices();
        EXPECT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).refused());
        EXPECT_EQ(Fault::pending(), 0);
        const QList<ShownBox> boxes = dialogs().boxes();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.last().text.contains(QString::fromUtf8(c.named))) << boxes.last().text.toStdString();
    }
}

// A counters file that cannot be written (read-only on disk) stops the
// collection at its first write, and the counters file is the one named.
// Only an ordinary user meets a read-only file: the superuser writes it all
// the same.
TEST_F(SettlementFailureNamed, AReadOnlyCountersFileIsTheOneNamed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes a read-only file";
    addDues(Kind::Collection, {{1, "100012", "20240110", Rossi, 100, "20240210"}});
    session.counterFile.close();
    const QString data = folder.filePath(QStringLiteral("2024ABpr.ISD"));
    ASSERT_TRUE(QFile::setPermissions(data, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(folder.openCompanyFiles());
    Settlement s = settlement(Kind::Collection, "Rossi Spa", 100,
                              {{"12", "10/01/2024", "100", "0", "10/02/2024"}});
    EXPECT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).refused());
    const QList<ShownBox> boxes = dialogs().boxes();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Archivio: progressivi\r")))
        << boxes.last().text.toStdString();
    EXPECT_TRUE(journalLines().isEmpty());
}

} // namespace
