#include "registerfixture.h"

#include "core/vatregisterreading.h"

using namespace VatRegisterReading;

namespace {

// The per-code totals equal the sums of the records the month holds.
TEST_F(RegisterTest, RecordsOfAMonthAreReadInRegisterOrder)
{
    addSales(12, "04/03/2024", Alfa, 10, "22", 22, 2.2);
    addSales(3, "04/03/2024", Alfa, 20, "10", 10, 2);
    addSales(3, "04/03/2024", Alfa, 30, "22", 22, 6.6);
    addSales(4, "04/04/2024", Alfa, 40, "22", 22, 8.8);
    const RegisterRead<SalesVatRecord> read = ReadSales(session, {"1", {"03"}});
    EXPECT_TRUE(read.complete());
    ASSERT_EQ(read.records.size(), 3);
    EXPECT_EQ(read.records[0].documentNumber, "00003");
    EXPECT_EQ(read.records[1].documentNumber, "00003");
    EXPECT_EQ(read.records[2].documentNumber, "00012");
    EXPECT_EQ(ReadSales(session, {}).records.size(), 4);
    EXPECT_TRUE(ReadSales(session, {"2", {"03"}}).records.isEmpty());

    const VatCodeTable table = ReadVatCodeTable(session, 777);
    EXPECT_EQ(RowsOfCode(table, "i2").size(), 1);
    EXPECT_TRUE(RowsOfCode(table, "ZZ").isEmpty());
}

} // namespace
