/*
 * Checks how a party's open due dates are listed, picked into settlement rows, totalled and
 * removed, with the SettlementTest fixture's addDues seeding the due records. The OpenItems
 * fixture adds one set of customer dues that most tests share, and FillRow runs one double-click
 * case per FillCase value against it. List lines are compared as fixed-width text.
 * FillRowFromOpenItem reads the due key from the end of a line, so any text before the key, or the
 * bare key alone, selects the same record.
 */
#include "settlementfixture.h"

#include "settlements/settlementkinds.h"

using namespace Settlements;
using Kind = SettlementKind;

namespace {

class OpenItems : public SettlementTest {
protected:
    void addCustomerDues()
    {
        // Record 4 carries a seventh value and is left out of Rossi's list. Record 5 belongs to
        // Verdi. Record 6 has a zero amount but is still listed.
        addDues(Kind::Collection,
                {{1, "100012", "20240110", Rossi, 1234.5, "20240310"},
                 {2, "100013", "20240115", Rossi, -30, "20240115"},
                 {3, "100014", "20240120", Rossi, 80, "20240220"},
                 {4, "100015", "20240120", Rossi, 80, "20240225", "20240301"},
                 {5, "100016", "20240120", Verdi, 70, "20240101"},
                 {6, "100017", "20240120", Rossi, 0, "20240401"}});
    }
};

// The party's open due dates in due-date order, credit notes included, with
// the number, dates, amount and key in their fixed columns.
TEST_F(OpenItems, TheListShowsThePartysOpenDueDatesInTheirColumns)
{
    addCustomerDues();
    const QStringList lines = OpenItemLines(session, Kind::Collection, Rossi);
    const QString tail(10, QLatin1Char(' '));
    // The lines run in due-date order: 15/01, 20/02, 10/03, 01/04. The negative credit note is
    // listed, and the reference 100013 shows as 13.
    EXPECT_EQ(lines,
              (QStringList{"13      15/01/2024         -30,00   15/01/2024" + tail + "00000002",
                           "14      20/01/2024          80,00   20/02/2024" + tail + "00000003",
                           "12      10/01/2024       1.234,50   10/03/2024" + tail + "00000001",
                           "17      20/01/2024           0,00   01/04/2024" + tail + "00000006"}));
    // Each line is 64 characters.
    for (const QString &line : lines)
        EXPECT_EQ(line.size(), 64);
    // A party with no dues gets an empty list.
    EXPECT_TRUE(OpenItemLines(session, Kind::Collection, Bianchi).isEmpty());
}

TEST_F(OpenItems, APaymentsNumberIsTheWholeSixDigitReference)
{
    addDues(Kind::Payment, {{9, "123456", "20240201", Gialli, 10, "20240301"},
                            {8, "X00012", "20240201", Gialli, 10, "20240302"}});
    const QStringList lines = OpenItemLines(session, Kind::Payment, Gialli);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("123456  01/02/2024"));
    EXPECT_TRUE(lines[1].startsWith("0       01/02/2024"));
    // For example, a collection's reference 100012 shows as 12 and a payment's 000345 as 345.
    EXPECT_EQ(InvoiceNumberOf(Kind::Collection, "100012"), "12");
    EXPECT_EQ(InvoiceNumberOf(Kind::Payment, "000345"), "345");
}

// A scan stops on any read that returns no record, not only at the end of
// the index: a read error never keeps it going.
TEST_F(OpenItems, AScanEndsOnAnyFailedRead)
{
    Isam::File notOpen;
    Isam::Status status = Isam::StatusOk;
    // An unopened file makes the first read fail: the list comes back empty and the status reports
    // the failure.
    EXPECT_TRUE(ReadOpenItems(Kind::Collection, notOpen, Rossi, &status).isEmpty());
    EXPECT_NE(status, Isam::StatusOk);
}

// before prepares the rows; filledRow is the row expected to be filled, or nullopt when the rows
// must come back unchanged.
struct FillCase {
    const char *name;
    std::function<void(InvoiceRows &)> before;
    const char *key;
    std::optional<int> filledRow;
    const char *number = "12";  // what the filled row shows
    const char *dueDate = "10/03/2024";
};

class FillRow : public OpenItems, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillRow, ADoubleClickFillsTheFirstFreeRow)
{
    const FillCase &c = GetParam();
    addCustomerDues();
    InvoiceRows rows;
    c.before(rows);
    // The copy is used to check that a refusal changes nothing and that a filled row keeps its
    // discount.
    const InvoiceRows unchanged = rows;
    const QString line = QStringLiteral("anything before the key ") + QString::fromLatin1(c.key);
    EXPECT_EQ(FillRowFromOpenItem(session, Kind::Collection, line, rows), c.filledRow);
    if (!c.filledRow) {
        EXPECT_EQ(rows, unchanged);
        return;
    }
    const InvoiceRow &row = rows[*c.filledRow];
    EXPECT_EQ(row.invoiceNumber, QString::fromLatin1(c.number));
    EXPECT_EQ(row.dueDate, QString::fromLatin1(c.dueDate));
    EXPECT_GT(row.amount(), 0);
    EXPECT_EQ(row.discountText, unchanged[*c.filledRow].discountText);
}

// Record 4, though collected, still fills with its own number 15 and due date. A credit note, a
// zero amount, a missing key or rows that are all full fill nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillRow,
    ::testing::Values(
        FillCase{"EmptyRows", [](InvoiceRows &) {}, "00000001", 0},
        FillCase{"DiscountOnlyRowIsFree", [](InvoiceRows &r) { r[0].discountText = "3"; },
                 "00000001", 0},
        FillCase{"PastFilledRows",
                 [](InvoiceRows &r) {
                     // Rows 0 and 1 hold amounts, so the first free row is 2.
                     r[0].amountText = "5";
                     r[1].amountText = "7";
                 },
                 "00000001", 2},
        FillCase{"CollectedMeanwhileStillFills", [](InvoiceRows &) {}, "00000004", 0, "15",
                 "25/02/2024"},
        FillCase{"CreditNoteFillsNothing", [](InvoiceRows &) {}, "00000002", std::nullopt},
        FillCase{"ZeroAmountFillsNothing", [](InvoiceRows &) {}, "00000006", std::nullopt},
        FillCase{"GoneFillsNothing", [](InvoiceRows &) {}, "00000099", std::nullopt},
        FillCase{"TenRowsFull",
                 [](InvoiceRows &r) {
                     for (InvoiceRow &row : r)
                         row.amountText = "1";
                 },
                 "00000001", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OpenItems, TheSameLineFillsTwoRowsAndTheTotalFollows)
{
    addCustomerDues();
    InvoiceRows rows;
    const QString line = OpenItemLines(session, Kind::Collection, Rossi)[1];
    EXPECT_EQ(FillRowFromOpenItem(session, Kind::Collection, line, rows), 0);
    EXPECT_EQ(FillRowFromOpenItem(session, Kind::Collection, line, rows), 1);
    // Filling the same 80,00 due twice gives rows 0 and 1, so the total is 80 + 80 = 160; a row
    // holding only a discount adds nothing to it.
    rows[2].discountText = "9";
    EXPECT_EQ(RowsTotal(rows), 160);
}

TEST(SettlementRowsTest, TheTotalIsMadeInTheCurrencyType)
{
    InvoiceRows rows;
    rows[0].amountText = "0,10";
    rows[1].amountText = "0,20";
    // In plain double arithmetic 0.1 + 0.2 differs from 0.3, so this exact comparison holds only
    // because the sum is made in a currency type.
    EXPECT_EQ(RowsTotal(rows), 0.3);
}

// The removal window's lines: the party's open credit notes only.
TEST_F(OpenItems, CreditNotesAreThePartysOpenNegativeDueDates)
{
    addCustomerDues();
    addDues(Kind::Collection, {{7, "100018", "20240121", Rossi, -5, "20240501", "20240502"},
                               {8, "100019", "", Rossi, -1234567.5, "20240601"}});
    const QString tail(10, QLatin1Char(' '));
    // Only open negative dues are listed: record 7 is collected and left out. Record 8 has no
    // document date, so its date column shows "//".
    EXPECT_EQ(CreditNoteLines(session, Kind::Collection, Rossi),
              (QStringList{"13      15/01/2024         -30,00" + tail + "00000002",
                           "19      //  -1.234.567,50" + tail + "00000008"}));
    EXPECT_TRUE(HasOpenCreditNote(session, Kind::Collection, Rossi));
    EXPECT_FALSE(HasOpenCreditNote(session, Kind::Collection, Verdi));
    // A credit-note line is 51 characters: it has no due-date column.
    EXPECT_EQ(CreditNoteLine(Kind::Collection, OpenCreditNotes(session, Kind::Collection, Rossi)[0])
                  .size(),
              51);
}

// "OK" deletes the selected credit notes whole; a key gone meanwhile, an
// invoice or another party's credit note is passed over.
TEST_F(OpenItems, TheSelectedCreditNotesAreRemoved)
{
    addCustomerDues();
    addDues(Kind::Collection, {{7, "100018", "20240121", Rossi, -5, "20240501"},
                               {8, "100019", "20240121", Verdi, -5, "20240501"}});
    // Of these keys, only Rossi's credit notes 00000002 and 00000007 go; the missing key, the
    // invoice and Verdi's note are passed over without a message.
    EXPECT_TRUE(RemoveCreditNotes(session, Kind::Collection, Rossi,
                                  {"00000002", "00000099", "00000003", "00000008", "00000007"}));
    EXPECT_EQ(dueKeys(Kind::Collection),
              (QStringList{"00000001", "00000003", "00000004", "00000005", "00000006",
                           "00000008"}));
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    // An empty selection succeeds and removes nothing.
    EXPECT_TRUE(RemoveCreditNotes(session, Kind::Collection, Rossi, {}));
}

TEST_F(OpenItems, AFailedRemovalRemovesNothing)
{
    addDues(Kind::Payment, {{1, "000001", "20240121", Bianchi, -5, "20240501"},
                            {2, "000002", "20240121", Bianchi, -6, "20240502"}});
    // A disk error is injected into a delete on file "sf". Both keys still being there afterwards
    // shows that no removal was kept, not even a partial one.
    Isam::FaultInjection::failNext("sf", Isam::FaultInjection::Operation::Delete,
                                   Isam::StatusDiskError, 1);
    EXPECT_FALSE(RemoveCreditNotes(session, Kind::Payment, Bianchi, {"00000001", "00000002"}));
    Isam::FaultInjection::clear();
    EXPECT_EQ(dueKeys(Kind::Payment), (QStringList{"00000001", "00000002"}));
    EXPECT_FALSE(dialogs().boxes().isEmpty());
}

TEST_F(OpenItems, PartiesAndAccountsAreAcceptedByKind)
{
    EXPECT_TRUE(FindParty(session, Kind::Collection, "Rossi Spa"));
    InvoiceRows rows;
    addCustomerDues();
    // A bare key is accepted as a whole line.
    ASSERT_EQ(FillRowFromOpenItem(session, Kind::Collection, "00000001", rows), 0);
    EXPECT_EQ(rows[0], (InvoiceRow{"12", "10/01/2024", "1.234,50", "", "10/03/2024"}));
    EXPECT_FALSE(FindParty(session, Kind::Collection, "Bianchi Srl"));
    EXPECT_TRUE(FindParty(session, Kind::Payment, "Bianchi Srl"));
    EXPECT_TRUE(FindParty(session, Kind::Payment, "Gialli agente"));
    EXPECT_FALSE(FindParty(session, Kind::Payment, "Rossi Spa"));
    EXPECT_EQ(FindCounterAccount(session, "Cassa")->code, Cash);
    EXPECT_FALSE(FindCounterAccount(session, "Rossi Spa"));
    // No counter account is remembered for Rossi, since nothing was saved.
    EXPECT_FALSE(RememberedCounterAccount(session, Kind::Collection, Rossi));
}

} // namespace
