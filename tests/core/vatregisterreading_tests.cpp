#include "companyyearfixture.h"

#include "core/vatregisterreading.h"

using namespace VatRegisterReading;

namespace {

class VatRegisterReadingTest : public CompanyYearTest {
protected:
    void addSale(const char *month, const char *registerNumber, const char *number)
    {
        SalesVatRecord r = SalesVatRecord::fields().blank();
        r.month = QString::fromLatin1(month);
        r.registerNumber = QString::fromLatin1(registerNumber);
        r.documentNumber = QString::fromLatin1(number);
        r.registerDocumentKey = r.registerNumber + r.documentNumber;
        Isam::File file;
        ASSERT_EQ(OpenSalesVatFile(session, file), Isam::StatusOk);
        ASSERT_EQ(WriteRecord(file, VatRecordKey(++m_key), r, Isam::PutMode::Insert), Isam::StatusOk);
        CloseSalesVatFile(session, file);
    }

    // "key:invoice before" of each record a sales read hands over.
    QStringList salesRead(const Selection &selection, Order order)
    {
        QStringList seen;
        const ReadEnd end = ScanSales(session, selection, order, Fields::Whole,
                                      [&](const SalesVatRecord &record, const QString &before) {
                                          seen.append(record.registerDocumentKey + u':' + before);
                                      });
        EXPECT_TRUE(end.complete());
        return seen;
    }

private:
    int m_key = 0;
};

// One rule for every reader of the code table: the blanks around either code
// and the letter case do not count; an empty code is no code.
TEST(VatCodeMatching, BlanksAndCaseDoNotCountAndNoCodeMatchesNothing)
{
    const struct {
        const char *row;
        const char *record;
        bool same;
    } cases[] = {
        {"22", "22", true},  {"22", "22 ", true}, {" 22", "22", true}, {"I2", "i2", true},
        {"22", "2", false},  {"ES", "E S", false}, {"", "", false},   {"  ", " ", false},
        {"22", "", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SameVatCode(QString::fromLatin1(c.row), QString::fromLatin1(c.record)), c.same)
            << c.row << '|' << c.record;
    }
    VatCodeTable table;
    table[0].code = QStringLiteral("22");
    table[3].code = QStringLiteral("22 ");
    table[5].code = QStringLiteral("10");
    EXPECT_EQ(RowsOfCode(table, QStringLiteral(" 22")), (QList<int>{0, 3}));
    CodeTotals totals;
    AddToCodes(totals, table, QStringLiteral("10 "), 100.25, 10.03);
    AddToCodes(totals, table, QString(), 999, 99);
    EXPECT_EQ(totals[5].taxable, Currency::fromDouble(100.25));
    EXPECT_EQ(totals[5].vat, Currency::fromDouble(10.03));
    EXPECT_TRUE(totals[0].isZero());
}

// A read of some months hands each sales record over with the invoice of the
// record just before it in the read's order, read or not: an invoice that
// began in a month not read is still seen to go on.
TEST_F(VatRegisterReadingTest, SalesOfTheMonthsAskedComeWithTheInvoiceBeforeThem)
{
    addSale("01", "1", "00001");
    addSale("02", "1", "00002");
    addSale("03", "1", "00002");  // the same invoice, on into March
    addSale("03", "2", "00003");
    addSale("04", "1", "00004");
    EXPECT_EQ(salesRead({QString(), {"03"}}, Order::Key),
              QStringList({"100002:100002", "200003:100002"}));
    EXPECT_EQ(salesRead({"1", {"01", "03"}}, Order::Key),
              QStringList({"100001:", "100002:100002"}));
    EXPECT_EQ(salesRead({}, Order::Key),
              QStringList({"100001:", "100002:100001", "100002:100002", "200003:100002",
                           "100004:200003"}));
    EXPECT_TRUE(salesRead({"3", {}}, Order::Key).isEmpty());
    EXPECT_TRUE(salesRead({QString(), {"13"}}, Order::Register).isEmpty());
}

// A register whose file does not open is never read as an empty one.
TEST_F(VatRegisterReadingTest, ARegisterWhoseFileDoesNotOpenIsNoEmptyRegister)
{
    addSale("01", "1", "00001");
    ASSERT_EQ(Isam::kill(DataFileName(session, QStringLiteral("ia"))), Isam::StatusOk);
    const RegisterRead<PurchaseVatRecord> purchases = ReadPurchases(session, {});
    EXPECT_FALSE(purchases.opened);
    EXPECT_FALSE(purchases.complete());
    EXPECT_EQ(reportedPositions(), QList<int>{23});
    const RegisterRead<SalesVatRecord> sales = ReadSales(session, {});
    EXPECT_TRUE(sales.complete());
    EXPECT_EQ(sales.records.size(), 1);
}

} // namespace
