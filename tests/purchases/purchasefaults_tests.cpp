/*
 * Breaks the purchase-invoice save at each of its file operations through the ISAM fault
 * injection, then checks that nothing of the registration is left behind. Each parameter names a
 * step, the data file, the operation and a count passed as the skip argument. Totals and counters
 * read before the save are compared with those read after it. TearDown clears any armed fault so
 * it cannot reach the next test. A last test arms a failing delete while a revision is opened and
 * checks that the posted invoice is still whole.
 */
#include "purchasefixture.h"

#include "core/memories.h"
#include "platform/isam/isam.h"
#include "purchases/purchaseinvoice.h"
#include "support/faultcase.h"

using namespace Documents;
using namespace Purchases;
namespace Fault = Isam::FaultInjection;

namespace {

class PurchaseFault : public PurchaseTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    void TearDown() override { Fault::clear(); }

    // Three rows over two accounts and three VAT codes, totalling 100 + 22 + 50 + 11 + 10 + 1 =
    // 194. Once posted they give the five journal lines checked at the end of the test.
    VatDocument threeRows()
    {
        return invoice({{"Merci c/acquisti", 100, "22", 22},
                        {"Servizi", 50, "I2", 11},
                        {"Merci c/acquisti", 10, "10", 1}},
                       194, "Rossi Srl", "9");
    }

    // Reads the five counters a registration may move, in a fixed order, so the results of two
    // calls compare as lists.
    QList<qint32> counters()
    {
        QList<qint32> values;
        for (const char *name : {"mc", "ia", "dati", "prot1", "scafornrd"})
            values.append(counterValue(QString::fromLatin1(name)));
        return values;
    }
};

// A failure at any step of the registration leaves nothing of it: no line,
// no total, no VAT record, no row, no due date, no counter moved, no memory.
TEST_P(PurchaseFault, ASaveFailingAtAnyStepLeavesNothing)
{
    const FaultCase &c = GetParam();
    const QList<Totals> before = purchaseTotals();
    const QList<qint32> countersBefore = counters();
    Fault::failNext(QString::fromLatin1(c.file), c.operation, Isam::StatusDiskError, c.skip);

    VatDocument doc = threeRows();
    EXPECT_TRUE(SavePurchaseInvoice(session, doc, true).refused());
    // No armed failure may be left pending, so each case must actually reach the operation it
    // targets rather than pass untouched.
    EXPECT_EQ(Fault::pending(), 0);
    EXPECT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
    EXPECT_TRUE(entryRows().isEmpty());
    EXPECT_TRUE(supplierDues().isEmpty());
    EXPECT_EQ(purchaseTotals(), before);
    EXPECT_EQ(counters(), countersBefore);
    // No entry defaults may exist for the supplier after the failed save.
    EXPECT_FALSE(ReadEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, Supplier));

    // Nothing is left locked or half done: the same invoice posts afterwards.
    doc = threeRows();
    EXPECT_TRUE(SavePurchaseInvoice(session, doc, true).registrationNumber);
    EXPECT_EQ(journalLines().size(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PurchaseFault,
    ::testing::Values(FaultCase{"SupplierLine", "mc", Fault::Operation::Insert, 0},
                      FaultCase{"VatLine", "mc", Fault::Operation::Insert, 3},
                      FaultCase{"RunningTotals", "pc", Fault::Operation::Rewrite, 4},
                      FaultCase{"VatRecord", "ia", Fault::Operation::Insert, 1},
                      FaultCase{"EntryRow", "tt", Fault::Operation::Insert, 2},
                      FaultCase{"DueDate", "sf", Fault::Operation::Insert, 1},
                      FaultCase{"EntryDefaults", "nx", Fault::Operation::Insert, 0},
                      FaultCase{"Description", "dx", Fault::Operation::Insert, 0},
                      FaultCase{"Commit", "mc", Fault::Operation::Commit, 0}));

TEST_F(PurchaseTest, ARevisionWhoseRemovalFailsDeletesNothing)
{
    VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
    const qint32 number = *SavePurchaseInvoice(session, doc, true).registrationNumber;
    const QList<Totals> posted = purchaseTotals();
    // A failing delete is armed on "sf", the file supplierDues reads, before the revision is
    // opened.
    Fault::failNext(QStringLiteral("sf"), Fault::Operation::Delete, Isam::StatusDiskError, 1);

    EXPECT_FALSE(OpenPurchaseInvoiceRevision(session, QString::number(number)));
    // The fault is cleared before reading back, so the checks themselves meet no armed fault.
    Fault::clear();
    EXPECT_EQ(journalLines().size(), 3);
    EXPECT_EQ(vatRecords().size(), 1);
    // Both due dates of the 30/60 terms are still present.
    EXPECT_EQ(supplierDues().size(), 2);
    EXPECT_EQ(purchaseTotals(), posted);
}

} // namespace
