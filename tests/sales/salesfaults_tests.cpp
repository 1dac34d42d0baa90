/*
 * Tests that a sales invoice or credit note whose save meets a disk error at any step leaves
 * nothing behind and holds no lock, and that a revision whose removal fails deletes nothing. Each
 * parameter names a data file, an operation and how many matching operations are let through
 * before the injected error. TearDown clears any fault still armed so that it cannot reach the
 * next test.
 */
#include "salesfixture.h"

#include "core/memories.h"
#include "platform/isam/isam.h"
#include "sales/salesdocument.h"

using namespace Documents;
using namespace Sales;
namespace Fault = Isam::FaultInjection;

namespace {

// One injected failure. `skip` counts the matching operations that succeed first, so "VatLine"
// with skip 3 on "mc" inserts fails the fourth line: customer, goods, services, then VAT.
struct FaultCase {
    const char *name;
    SalesKind kind;
    const char *file;
    Fault::Operation operation;
    int skip;
};

// Lets googletest show a parameter by its name.
void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class SalesFault : public SalesTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    void TearDown() override { Fault::clear(); }

    VatDocument twoRows(SalesKind kind)
    {
        const auto rows = {DocumentRow{"Merci c/vendite", 100, "22", 22},
                           DocumentRow{"Prestazioni", 50, "10", 5}};
        // Both kinds use the same rows, and their total is 100 + 22 + 50 + 5 = 177.
        return kind == SalesKind::Invoice ? document(rows, 177) : creditNote(rows, 177);
    }

    // Reads the four counters in a fixed order so the two snapshots compare element by element.
    QList<qint32> counters()
    {
        QList<qint32> values;
        for (const char *name : {"mc", "iv", "dati", "scaclird"})
            values.append(counterValue(QString::fromLatin1(name)));
        return values;
    }
};

// A failure at any step of the registration leaves nothing of it: no line,
// no total, no VAT record, no row, no due date, no counter moved, no memory.
TEST_P(SalesFault, ASaveFailingAtAnyStepLeavesNothing)
{
    const FaultCase &c = GetParam();
    const QList<Totals> before = salesTotals();
    const QList<qint32> countersBefore = counters();
    Fault::failNext(QString::fromLatin1(c.file), c.operation, Isam::StatusDiskError, c.skip);

    VatDocument doc = twoRows(c.kind);
    EXPECT_TRUE(SaveSalesDocument(session, c.kind, doc).refused());
    // Nothing pending means the injected error really fired, so the case exercised the step it
    // names.
    EXPECT_EQ(Fault::pending(), 0);
    EXPECT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
    EXPECT_TRUE(entryRows().isEmpty());
    EXPECT_TRUE(customerDues().isEmpty());
    EXPECT_EQ(salesTotals(), before);
    EXPECT_EQ(counters(), countersBefore);
    // No first-row default was stored for Alfa.
    EXPECT_FALSE(ReadEntryDefaults(session, EntryDefaultsKind::SalesInvoice, Alfa));

    // Nothing is left locked or half done: the same document posts afterwards.
    doc = twoRows(c.kind);
    EXPECT_TRUE(SaveSalesDocument(session, c.kind, doc).registrationNumber);
    // The four lines are the customer, two revenue accounts and the VAT.
    EXPECT_EQ(journalLines().size(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SalesFault,
    ::testing::Values(
        FaultCase{"CustomerLine", SalesKind::Invoice, "mc", Fault::Operation::Insert, 0},
        FaultCase{"VatLine", SalesKind::Invoice, "mc", Fault::Operation::Insert, 3},
        FaultCase{"RunningTotals", SalesKind::Invoice, "pc", Fault::Operation::Rewrite, 4},
        FaultCase{"VatRecord", SalesKind::Invoice, "iv", Fault::Operation::Insert, 1},
        FaultCase{"EntryRow", SalesKind::Invoice, "tt", Fault::Operation::Insert, 1},
        FaultCase{"DueDate", SalesKind::Invoice, "sd", Fault::Operation::Insert, 1},
        FaultCase{"EntryDefaults", SalesKind::Invoice, "nx", Fault::Operation::Insert, 0},
        FaultCase{"Description", SalesKind::Invoice, "dx", Fault::Operation::Insert, 0},
        FaultCase{"Commit", SalesKind::Invoice, "mc", Fault::Operation::Commit, 0},
        FaultCase{"CreditNoteVatRecord", SalesKind::CreditNote, "iv", Fault::Operation::Insert, 0},
        FaultCase{"CreditNoteDueDate", SalesKind::CreditNote, "sd", Fault::Operation::Insert, 0}));

TEST_F(SalesTest, ARevisionWhoseRemovalFailsDeletesNothing)
{
    VatDocument doc = document({{"Merci c/vendite", 100, "22", 22}}, 122);
    const qint32 number = *SaveSalesDocument(session, SalesKind::Invoice, doc).registrationNumber;
    const QList<Totals> posted = salesTotals();
    // The invoice to Alfa has two due dates, 30 and 60 days. With skip 1 the first due-date delete
    // succeeds and the second fails, so the first one has to be undone.
    Fault::failNext(QStringLiteral("sd"), Fault::Operation::Delete, Isam::StatusDiskError, 1);

    EXPECT_FALSE(OpenSalesDocumentRevision(session, SalesKind::Invoice, QString::number(number)));
    // Cleared before the checks so that no armed fault is left while the files are read back.
    Fault::clear();
    // The three lines are the customer, goods and VAT, all still in place.
    EXPECT_EQ(journalLines().size(), 3);
    EXPECT_EQ(vatRecords().size(), 1);
    EXPECT_EQ(customerDues().size(), 2);
    EXPECT_EQ(salesTotals(), posted);
}

} // namespace
