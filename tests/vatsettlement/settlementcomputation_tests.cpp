/*
 * Checks the settlement arithmetic on in-memory records, with no files or windows, against figures
 * worked out by hand from the shared 2024 data set. Each test builds a SettlementPeriod and reads
 * the carried balance for it. It then sums the purchase, sales (with deferred VAT) and receipts
 * registers per VAT-code slot, or ventilates the takings over the purchases, and passes the three
 * VAT figures to SettleBalance with its options. The later tests use amounts near the top of the
 * currency type and expect every sum that cannot be held to report overflowed rather than a
 * clipped value.
 */
#include "settlementdata.h"

#include "vatsettlement/settlementcomputation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VatSettlement;
using namespace SettlementData;

namespace {

// The carried balances of the data set: the previous year's credit 150,00,
// a credit of 40,00 carried from January (or the first quarter), a debt of
// 10,00 below the minimum carried from February, 25,50 from April.
VatBalancesRecord carried()
{
    // Positive elements are credits and negative ones debts. Period n of either kind reads element
    // n-1, and period 1 reads previousYearCredit. So January and the first quarter start from 150,
    // February and the second quarter from 40, March from -10, April from 0 and May from 25,50.
    VatBalancesRecord r;
    r.previousYearCredit = 150;
    r.periodBalance1 = 40;
    r.periodBalance2 = -10;
    r.periodBalance3 = 0;
    r.periodBalance4 = 25.50;
    return r;
}

// The purchase's code as the VAT code file has it (exact code).
std::optional<VatCodeRecord> lookUp(const QString &code)
{
    // Matches by exact, case-sensitive text, so the purchase typed "es" finds no row here even
    // though AddToCodes puts it in the ES slot. A row with an empty code is skipped, so a record
    // without a code never takes it.
    for (const VatCodeRecord &row : InitialVatCodes()) {
        if (!row.code.isEmpty() && row.code == code)
            return row;
    }
    // No row has exactly this code, as happens for "es".
    return std::nullopt;
}

// One period of the table: the inputs that choose the period and the receipts path, then every
// figure the computation must give for it, in euros as doubles.
struct Figures {
    PeriodKind kind;
    int number;
    // Zero or less sums the receipts register. Above zero, these takings are ventilated over the
    // purchases from January to the period's end instead.
    double takings;            // > 0: ventilation
    // Passed as the first of the five excluded codes; the other four stay empty.
    const char *excluded;      // one excluded code
    // previous is the carried balance; the three VAT figures are what the balance is built from.
    double previous, purchaseVat, salesVat, receiptsVat;
    // The deferred-invoice totals: those collected within the period (due now) and those still
    // open at its end (due later).
    double dueNowTaxable, dueNowVat, dueLaterTaxable, dueLaterVat;
    // previous + purchaseVat - salesVat - receiptsVat, negative for a debt.
    double balance;
    // The hand working of the row, shown with any failure through SCOPED_TRACE.
    const char *working;
};

// Every figure worked out by hand from the data set (settlementdata.h).
const Figures Periods[] = {
    {PeriodKind::Monthly, 1, 0, "", 150, 220, 682, 189.42, 100, 22, 0, 0, -501.42,
     "prev = 13th element 150; purch 22: 220 (I2 non-deductible left out); "
     "sales 660 + 22 collected 15/01 of a 2023 invoice = 682; receipts 180,33 + 9,09 = 189,42; "
     "150 + 220 - 682 - 189,42 = -501,42"},
    {PeriodKind::Monthly, 2, 0, "", 40, 50, 0, 0, 0, 0, 1500, 270, 90,
     "prev = element 1, 40; purch 10: 50 (ES exempt); invoice 00002 deferred, "
     "collected in April: its totals 1.500/270 once to later, nothing to the codes; "
     "N8 exempt; receipts: the row without code and ES give 0; 40 + 50 = 90"},
    {PeriodKind::Monthly, 3, 0, "", -10, 0, 0, 0, 0, 0, 0, 0, -10,
     "prev = element 2, a debt of 10; only the exempt \"es\" purchase; -10"},
    {PeriodKind::Monthly, 5, 0, "", 25.50, 440, 0, 0, 0, 0, 1800, 276, 465.50,
     "prev = element 4, 25,50; purch 440; both May invoices deferred and open, "
     "reg 1 n. 00005 800/176 and reg 2 n. 00005 1.000/100 (the same number in "
     "another register counts too); 25,50 + 440 = 465,50"},
    {PeriodKind::Monthly, 4, 1000, "", 0, 10, 600, 137.93, 1500, 270, 0, 0, -727.93,
     "prev = element 3, 0; purch 4: 10; sales 330 + 270 collected 10/04 = 600; "
     "ventilation of 1.000 over purchases 01-04: 22 1.220, 10 550, 4 260, gross 2.030; "
     "22: 600,985../1,22 = 492,6108 VAT 108,37; 10: 270,936../1,10 = 246,3054 VAT 24,63; "
     "4: 128,079../1,04 = 123,1527 VAT 4,93; 137,93; 0 + 10 - 600 - 137,93 = -727,93"},
    {PeriodKind::Quarterly, 1, 0, "", 150, 270, 682, 189.42, 100, 22, 1500, 270, -451.42,
     "prev = 13th element 150; purch 220 + 50 = 270; sales 660 + 22 = 682; "
     "00002 collected 10/04, after 03/31: later 1.500/270; receipts 189,42; "
     "150 + 270 - 682 - 189,42 = -451,42"},
    {PeriodKind::Quarterly, 2, 0, "", 40, 450, 600, 90.16, 1500, 270, 1800, 276, -200.16,
     "prev = element 1, 40; purch 10 + 440 = 450; sales 330 + 270 collected = 600; "
     "later 800/176 + 1.000/100; receipts 90,16; 40 + 450 - 600 - 90,16 = -200,16"},
    {PeriodKind::Quarterly, 2, 12200, "4", 40, 450, 600, 2057.48, 1500, 270, 1800, 276, -2167.48,
     "ventilation of 12.200 over purchases 01-06 without code \"4\": 22 3.000+660, "
     "10 500+50, gross 4.210; 22: 10.606,1758/1,22 = 8.693,5867 VAT 1.912,59; "
     "10: 1.593,8242/1,10 = 1.448,9311 VAT 144,89; 2.057,48; "
     "40 + 450 - 600 - 2.057,48 = -2.167,48"},
    {PeriodKind::Year, 0, 0, "", 150, 720, 1282, 279.58, 1600, 292, 1800, 276, -691.58,
     "prev = 150; purch 660 + 50 + 10 = 720; sales 22: 4.500/990 + collected "
     "100/22 (15/01) + 1.500/270 (10/04) = 1.282; receipts 180,33 + 90,16 + 9,09 = 279,58; "
     "150 + 720 - 1.282 - 279,58 = -691,58"},
};

} // namespace

// Runs each row of Periods through the whole chain, checking the carried balance, the four
// deferred totals and the four result figures. No balance option is set, so no row may carry
// interest.
TEST(SettlementComputation, EveryStepOfEachPeriodMatchesTheHandWorkedFigures)
{
    // Built once; every total and the ventilation resolve codes against the same table.
    const VatCodeTable table = Codes();
    for (const Figures &f : Periods) {
        SCOPED_TRACE(f.working);
        // The year has no number, so f.number is ignored for it.
        const SettlementPeriod period = f.kind == PeriodKind::Year
                                            ? YearPeriod(QStringLiteral("2024"))
                                            : MakeSettlementPeriod(f.kind, f.number, QStringLiteral("2024"));
        const double previous = PreviousBalance(period, carried());
        EXPECT_DOUBLE_EQ(previous, f.previous);

        const CodeTotals purchases = TotalPurchases(period, table, Purchases());
        const SalesTotals sales = TotalSales(period, table, Sales(), DeferredInvoices());
        // Deferred totals are compared as Currency, exactly, while the result figures below go
        // through double.
        EXPECT_EQ(sales.deferred.dueNowTaxable, Currency::fromDouble(f.dueNowTaxable));
        EXPECT_EQ(sales.deferred.dueNowVat, Currency::fromDouble(f.dueNowVat));
        EXPECT_EQ(sales.deferred.dueLaterTaxable, Currency::fromDouble(f.dueLaterTaxable));
        EXPECT_EQ(sales.deferred.dueLaterVat, Currency::fromDouble(f.dueLaterVat));

        CurrencyTotal receiptsVat;
        // The purchases include the July one from LaterPurchases, so a ventilation that read past
        // the period's end would change the figures: April's gross of 2.030 would gain 5.000 +
        // 1.100 = 6.100.
        if (f.takings > 0) {
            const Ventilation v = VentilateReceipts(period, table, Purchases() + LaterPurchases(),
                                                    lookUp, f.takings,
                                                    {QString::fromLatin1(f.excluded), "", "", "", ""});
            receiptsVat = v.vat;
        } else {
            // Without takings, the receipts VAT is the VAT of the receipts register's slots, e.g.
            // January's 180,33 + 9,09 = 189,42.
            receiptsVat = TotalVat(TotalReceipts(period, table, Receipts()));
        }
        // Default options mean no euro rounding, no interest and no minimum payment.
        const SettlementResult r = SettleBalance(PurchaseVat(purchases, table), SalesVat(sales, table),
                                                 receiptsVat, previous, period, {});
        EXPECT_DOUBLE_EQ(r.purchaseVat.value().toDouble(), f.purchaseVat);
        EXPECT_DOUBLE_EQ(r.salesVat.value().toDouble(), f.salesVat);
        EXPECT_DOUBLE_EQ(r.receiptsVat.value().toDouble(), f.receiptsVat);
        EXPECT_DOUBLE_EQ(r.balance.value().toDouble(), f.balance);
        EXPECT_FALSE(r.hasInterest);
    }
}

// Month and quarter periods: their month list, their start and end as yyyymmdd text, the element
// each stores into, and the carried element each reads.
TEST(SettlementComputation, PeriodsAndTheirPreviousBalance)
{
    const SettlementPeriod feb = MakeSettlementPeriod(PeriodKind::Monthly, 2, "2024");
    EXPECT_EQ(feb.months, QStringList{"02"});
    EXPECT_EQ(feb.start, "20240201");
    EXPECT_EQ(feb.end, "20240231");  // day 31 whatever the month: compared as text
    // 20240229 sorts between 20240201 and 20240231 as text, so the last day of February is held.
    EXPECT_TRUE(feb.holdsDate("20240229"));
    const SettlementPeriod q4 = MakeSettlementPeriod(PeriodKind::Quarterly, 4, "2024");
    EXPECT_EQ(q4.months, QStringList({"10", "11", "12"}));
    EXPECT_EQ(q4.start, "20241001");
    EXPECT_EQ(q4.end, "20241231");
    // The fourth quarter stores into element 4, while it reads element 3 below.
    EXPECT_EQ(CarriedElement(q4), 4);
    VatBalancesRecord b = carried();
    b.periodBalance3 = 7;
    EXPECT_DOUBLE_EQ(PreviousBalance(q4, b), 7);  // quarter 4 takes element 3
    // Period 1 of either kind has no element before it and reads the previous year's credit, 150.
    EXPECT_DOUBLE_EQ(PreviousBalance(MakeSettlementPeriod(PeriodKind::Quarterly, 1, "2024"), b), 150);
    EXPECT_DOUBLE_EQ(PreviousBalance(MakeSettlementPeriod(PeriodKind::Monthly, 1, "2024"), b), 150);
}

// A record counts in a period, and in the ventilation up to its end, by its
// month as a month: one of no month ("13", "", "1") counts in none, the year
// included, as no month's register prints it.
TEST(SettlementComputation, ARecordOfNoMonthIsInNoPeriod)
{
    // Four periods of different kinds. holdsMonth takes only the period's own months;
    // ventilationHoldsMonth also takes the months before them in the year, e.g. "01" for March.
    const SettlementPeriod march = MakeSettlementPeriod(PeriodKind::Monthly, 3, "2024");
    const SettlementPeriod q4 = MakeSettlementPeriod(PeriodKind::Quarterly, 4, "2024");
    const SettlementPeriod q1 = MakeSettlementPeriod(PeriodKind::Quarterly, 1, "2024");
    const SettlementPeriod year = YearPeriod("2024");
    // Each case gives a period, a month field exactly as a record holds it, and whether the period
    // and its ventilation take it. Only two-digit months "01" to "12" match, so "1", " 3", "00",
    // "13", "99" and "" never do.
    const struct {
        const SettlementPeriod *period;
        const char *month;
        bool inPeriod;
        bool inVentilation;
    } cases[] = {
        {&march, "03", true, true},    {&march, "01", false, true},  {&march, "04", false, false},
        {&march, "", false, false},    {&march, "13", false, false}, {&march, "1", false, false},
        {&march, "00", false, false},  {&march, " 3", false, false}, {&q1, "", false, false},
        {&q1, "1", false, false},      {&q1, "03", true, true},      {&q1, "04", false, false},
        {&q4, "12", true, true},       {&q4, "09", false, true},     {&q4, "13", false, false},
        {&q4, "", false, false},       {&year, "01", true, true},    {&year, "12", true, true},
        {&year, "13", false, false},   {&year, "", false, false},    {&year, "99", false, false},
    };
    for (const auto &c : cases) {
        // Names the month and the period's months in a failure, since periods have no name of
        // their own.
        SCOPED_TRACE(std::string(c.month) + " in " + c.period->months.join(',').toStdString());
        EXPECT_EQ(c.period->holdsMonth(QString::fromLatin1(c.month)), c.inPeriod);
        EXPECT_EQ(c.period->ventilationHoldsMonth(QString::fromLatin1(c.month)), c.inVentilation);
    }

    // The same through the totals, every register alike.
    const VatCodeTable table = Codes();
    // The same rule through each register's total: records of month "13" and "" at code "22" leave
    // slot 0 at zero in a month, a quarter and the year alike.
    for (const SettlementPeriod *period : {&march, &q4, &year}) {
        const QList<PurchaseVatRecord> purchases{Purchase("13", "22", 1000, 220),
                                                 Purchase("", "22", 1000, 220)};
        EXPECT_TRUE(TotalPurchases(*period, table, purchases)[0].isZero());
        const QList<SalesVatRecord> sales{Sale("13", "1", "00001", "10/01/2024", "22", 1000, 220)};
        EXPECT_TRUE(TotalSales(*period, table, sales, {}).codes[0].isZero());
        const QList<ReceiptsVatRecord> receipts{Receipt("", "22", 1000, 220)};
        EXPECT_TRUE(TotalReceipts(*period, table, receipts)[0].isZero());
        // The look-up answers every code with the first fresh row, so an empty ventilation can
        // only come from the months, not from a missing code.
        const Ventilation v = VentilateReceipts(
            *period, table, purchases,
            [](const QString &) { return std::optional<VatCodeRecord>(InitialVatCodes().first()); },
            1000, {});
        EXPECT_TRUE(v.rows.isEmpty());
        EXPECT_TRUE(v.gross.isZero());
    }
}

// AddToCodes finds a code's slot whatever its case and ignores codes with no slot and the empty
// code. The resulting totals then split by each slot's class.
TEST(SettlementComputation, SlotsMatchCodesWhateverTheirCaseAndClassifyThem)
{
    const VatCodeTable table = Codes();
    CodeTotals totals;
    // "es" goes to slot 8 ("ES") and "i2" to slot 4 ("I2"), the non-deductible slot.
    AddToCodes(totals, table, "es", 100, 0);
    AddToCodes(totals, table, "i2", 200, 44);
    AddToCodes(totals, table, "ZZ", 999, 99);   // no slot: left out
    AddToCodes(totals, table, "", 5, 1);        // no code: left out, even by empty slots
    EXPECT_EQ(totals[8].taxable, Currency::fromDouble(100));
    EXPECT_EQ(totals[4].vat, Currency::fromDouble(44));
    // TotalVat adds every slot, the non-deductible 44 included.
    EXPECT_EQ(TotalVat(totals), Currency::fromDouble(44));
    EXPECT_TRUE(table[4].isNonDeductible());
    EXPECT_DOUBLE_EQ(PurchaseVat(totals, table).value().toDouble(), 0);  // non-deductible is not purchase VAT
}

// VentilateReceipts tells a gross of zero or less apart from a period with nothing to ventilate,
// and it leaves out excluded codes by exact text.
TEST(SettlementComputation, VentilationWithoutPositiveGrossMakesNoRowAndSaysWhy)
{
    const VatCodeTable table = Codes();
    const SettlementPeriod jan = MakeSettlementPeriod(PeriodKind::Monthly, 1, "2024");
    // A purchase and a credit note of another rate cancelling it: gross 0.
    const QList<PurchaseVatRecord> purchases{Purchase("01", "22", 100, 22),
                                             Purchase("01", "10", -111, -11)};
    // The gross is 100 + 22 at 22 plus -111 - 11 at 10, i.e. 122 - 122 = 0. No share can be worked
    // out, so the flag is raised.
    const Ventilation v = VentilateReceipts(jan, table, purchases, lookUp, 500, {});
    EXPECT_TRUE(v.grossNotPositive);
    EXPECT_TRUE(v.rows.isEmpty());
    EXPECT_TRUE(v.vat.isZero());

    // No deductible purchase at all: no rows, receipts VAT 0, nothing to say.
    const Ventilation none = VentilateReceipts(jan, table, {Purchase("01", "I2", 100, 22)}, lookUp, 500, {});
    EXPECT_FALSE(none.grossNotPositive);
    EXPECT_TRUE(none.rows.isEmpty());

    // Excluded codes compare with their case: "es"-like "22" typed as is.
    const Ventilation excluded = VentilateReceipts(jan, table, {Purchase("01", "22", 100, 22)},
                                                   lookUp, 122, {"22"});
    EXPECT_TRUE(excluded.rows.isEmpty());
    const Ventilation kept = VentilateReceipts(jan, table, {Purchase("01", "22", 100, 22)},
                                               lookUp, 122, {"2"});
    // Takings of 122 over a gross of 122, all at 22: the share is 122, the base 122 / 1,22 = 100
    // and the VAT 22.
    ASSERT_EQ(kept.rows.size(), 1);
    EXPECT_EQ(kept.rows[0].base, Currency::fromDouble(100));
    EXPECT_EQ(kept.rows[0].vat, Currency::fromDouble(22));
}

// SettleBalance with euro rounding, then with interest on a quarterly debt above the minimum
// payment.
TEST(SettlementComputation, EuroRoundingAndInterestOnAQuarterlyDebt)
{
    const SettlementPeriod q1 = MakeSettlementPeriod(PeriodKind::Quarterly, 1, "2024");
    BalanceOptions euro;
    euro.roundToEuro = true;
    // Each VAT figure is rounded before the balance: 1234,50 to 1235, 999,49 to 999 and -2,50 to
    // -2 (halves go up). So the balance is 0 + 1235 - 999 + 2 = 238.
    const SettlementResult r = SettleBalance(Money(1234.50), Money(999.49), Money(-2.50), 0, q1, euro);
    EXPECT_DOUBLE_EQ(r.purchaseVat.value().toDouble(), 1235);
    EXPECT_DOUBLE_EQ(r.salesVat.value().toDouble(), 999);
    EXPECT_DOUBLE_EQ(r.receiptsVat.value().toDouble(), -2);
    EXPECT_DOUBLE_EQ(r.balance.value().toDouble(), 238);

    // Q1 of the data set with 1% interest: debt 451,42, interest 4,5142,
    // due 455,9342 (printed 4,51 and 455,93).
    BalanceOptions interest;
    interest.interest = true;
    interest.interestRate = 1;
    interest.minimumPayable = 25.82;
    // 150 + 270 - 682 - 189,42 = -451,42, a debt above the 25,82 minimum, so 1% interest applies
    // and is kept unrounded.
    const SettlementResult q = SettleBalance(Money(270), Money(682), Money(189.42), 150, q1, interest);
    ASSERT_TRUE(q.hasInterest);
    EXPECT_NEAR(q.interest.value().toDouble(), 4.5142, 1e-9);
    EXPECT_NEAR(q.totalDue.value().toDouble(), 455.9342, 1e-9);
    // Monthly settlements never take interest.
    EXPECT_FALSE(SettleBalance(Money(270), Money(682), Money(189.42), 150,
                               MakeSettlementPeriod(PeriodKind::Monthly, 1, "2024"), interest)
                     .hasInterest);
}

// A debt below the minimum payment is carried to the next period. From the minimum upward it is
// paid, and only above the minimum does it take interest.
TEST(SettlementComputation, DebtAroundTheMinimumPayment)
{
    const SettlementPeriod q2 = MakeSettlementPeriod(PeriodKind::Quarterly, 2, "2024");
    BalanceOptions o;
    o.interest = true;
    o.interestRate = 1;
    o.minimumPayable = 25.82;
    struct Case {
        double debt;
        bool interest;
        double carried;
    } cases[] = {
        {25.81, false, -25.81},  // below: carried to the next period, no interest
        {25.82, false, 0},       // equal: to be paid, no interest, nothing carried
        {25.83, true, 0},        // above: to be paid with interest
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.debt);
        // With no purchases, receipts or carried balance, the balance is just the debt negated.
        const SettlementResult r = SettleBalance(Money(0), Money(c.debt), Money(0), 0, q2, o);
        EXPECT_DOUBLE_EQ(r.balance.value().toDouble(), -c.debt);
        EXPECT_EQ(r.hasInterest, c.interest);
        // CarriedBalance gives what goes into the period's element: the debt itself below the
        // minimum, 0 once the debt is to be paid.
        EXPECT_DOUBLE_EQ(CarriedBalance(r.balance.value().toDouble(), o.minimumPayable), c.carried);
    }
    EXPECT_DOUBLE_EQ(CarriedBalance(12.5, 25.82), 12.5);  // a credit is carried
    // A zero balance with a zero minimum carries nothing.
    EXPECT_DOUBLE_EQ(CarriedBalance(0, 0), 0);
}

// Each sum of the computation knows when the currency type cannot hold it,
// whether one record's amount is beyond the type or the records together are.
TEST(SettlementComputation, RegisterSumsTheCurrencyTypeCannotHoldAreKnownAsSuch)
{
    const VatCodeTable table = Codes();
    const SettlementPeriod feb = MakeSettlementPeriod(PeriodKind::Monthly, 2, "2024");

    // Three VAT amounts of Half in one slot: 2 × Half fits, the third does not, while their
    // taxable sum is a plain 3.
    const CodeTotals purchases = TotalPurchases(
        feb, table,
        {Purchase("02", "22", 1, Half), Purchase("02", "22", 1, Half), Purchase("02", "22", 1, Half)});
    EXPECT_EQ(purchases[0].taxable, Money(3));
    EXPECT_TRUE(purchases[0].vat.overflowed());
    EXPECT_TRUE(PurchaseVat(purchases, table).overflowed());
    // One record of 1e16 is already beyond the type on its own, before any sum.
    EXPECT_TRUE(TotalPurchases(feb, table, {Purchase("02", "ES", 1e16, 0)})[8].taxable.overflowed());

    // Two codes that fit, their section's sum does not.
    const CodeTotals twoCodes = TotalPurchases(
        feb, table,
        {Purchase("02", "22", Half, 0), Purchase("02", "22", Half, 0), Purchase("02", "10", Half, 0)});
    EXPECT_EQ(twoCodes[0].taxable, Money(2 * Half));
    EXPECT_EQ(twoCodes[1].taxable, Money(Half));
    // Slots 0 and 1 hold 2 × Half and Half, each fitting, but the normal section's total of 3 ×
    // Half does not. Its VAT, all zero, is still held.
    EXPECT_TRUE(SlotsTotal(twoCodes, table, SlotKind::Normal).taxable.overflowed());
    EXPECT_FALSE(SlotsTotal(twoCodes, table, SlotKind::Normal).vat.overflowed());

    // Two sales with VAT of Half fill the code, and the 2023 invoice collected on 15 February adds
    // Half due now. The code fits, but its sum with the due-now VAT does not.
    const SalesTotals sales = TotalSales(feb, table,
                                         {Sale("02", "1", "00001", "01/02/2024", "22", 1, Half),
                                          Sale("02", "1", "00002", "02/02/2024", "22", 1, Half)},
                                         {Deferred("10009920231120", "20240215", 1, Half)});
    EXPECT_EQ(sales.codes[0].vat, Money(2 * Half));
    EXPECT_EQ(sales.deferred.dueNowVat, Money(Half));
    EXPECT_TRUE(SalesVat(sales, table).overflowed());

    // Three sales whose deferred records are still open, keyed by register, number and date as
    // yyyymmdd. Their VAT goes only to the due-later total, which overflows, and none goes to the
    // sales VAT.
    const SalesTotals later = TotalSales(feb, table,
                                         {Sale("02", "1", "00001", "01/02/2024", "22", 1, Half),
                                          Sale("02", "1", "00002", "02/02/2024", "22", 1, Half),
                                          Sale("02", "1", "00003", "03/02/2024", "22", 1, Half)},
                                         {Deferred("10000120240201", "", 1, Half),
                                          Deferred("10000220240202", "", 1, Half),
                                          Deferred("10000320240203", "", 1, Half)});
    EXPECT_EQ(later.deferred.dueLaterTaxable, Money(3));
    EXPECT_TRUE(later.deferred.dueLaterVat.overflowed());
    EXPECT_TRUE(SalesVat(later, table).isZero());

    // Receipts under three different codes, ES included, whose VAT adds up to 3 × Half.
    EXPECT_TRUE(TotalVat(TotalReceipts(feb, table,
                                       {Receipt("02", "22", 1, Half), Receipt("02", "10", 1, Half),
                                        Receipt("02", "ES", 1, Half)}))
                    .overflowed());
}

// Without the gross no share is known; a share of a gross its other slots
// bring near 0 may itself be beyond the type.
TEST(SettlementComputation, VentilationSumsTheCurrencyTypeCannotHoldAreKnownAsSuch)
{
    const VatCodeTable table = Codes();
    const SettlementPeriod feb = MakeSettlementPeriod(PeriodKind::Monthly, 2, "2024");
    // The gross is Half + Half at 22 plus Half at 10, i.e. 3 × Half, beyond the type. No share can
    // be taken, so there are no rows and both totals report overflowed. The not-positive flag
    // stays down because the gross has no value to judge.
    const Ventilation gross = VentilateReceipts(
        feb, table, {Purchase("02", "22", Half, Half), Purchase("02", "10", Half, 0)}, lookUp, 1000, {});
    EXPECT_TRUE(gross.gross.overflowed());
    EXPECT_TRUE(gross.rows.isEmpty());
    EXPECT_TRUE(gross.vat.overflowed());
    EXPECT_TRUE(gross.base.overflowed());
    EXPECT_FALSE(gross.grossNotPositive);

    // The gross is Half + (1 - Half) = 1, so the 22 row's share is 1000 × Half / 1, far beyond the
    // type. The row's base and VAT and the ventilated VAT overflow.
    const Ventilation share = VentilateReceipts(
        feb, table, {Purchase("02", "22", Half, 0), Purchase("02", "10", 1 - Half, 0)}, lookUp, 1000, {});
    EXPECT_EQ(share.gross, Money(1));
    ASSERT_EQ(share.rows.size(), 1);
    EXPECT_TRUE(share.rows[0].base.overflowed());
    EXPECT_TRUE(share.rows[0].vat.overflowed());
    EXPECT_TRUE(share.vat.overflowed());
}

// Each case sets the purchase and sales VAT, the carried balance, the period and the options, then
// states which result sums must report overflowed.
TEST(SettlementComputation, ResultSumsTheCurrencyTypeCannotHoldAreKnownAsSuch)
{
    const SettlementPeriod feb = MakeSettlementPeriod(PeriodKind::Monthly, 2, "2024");
    const SettlementPeriod q2 = MakeSettlementPeriod(PeriodKind::Quarterly, 2, "2024");
    BalanceOptions euro;
    euro.roundToEuro = true;
    BalanceOptions interest;
    interest.interest = true;
    interest.interestRate = 999.99;
    interest.minimumPayable = 25.82;
    const CurrencyTotal largest = Money(2 * Half);  // 922.337.203.685.477,50
    // Passed wherever a figure has nothing in it.
    const CurrencyTotal none;
    const struct {
        const char *name;
        CurrencyTotal purchaseVat, salesVat;
        double previous;
        SettlementPeriod period;
        BalanceOptions options;
        bool purchaseOverflows, balanceOverflows, interestOverflows;
    } cases[] = {
        {"the largest credit that fits", largest, none, 0, feb, {}, false, false, false},
        {"a credit above the largest", largest, none, 40, feb, {}, false, true, false},
        {"a debt below the lowest", none, largest, -40, feb, {}, false, true, false},
        {"a previous balance beyond the type", none, none, 1e16, feb, {}, false, true, false},
        {"a VAT sum that overflowed", CurrencyTotal::overflow(), none, 0, feb, {}, true, true, false},
        {"rounded to the euro beyond the largest", largest, none, 0, feb, euro, true, true, false},
        {"interest beyond the type", none, Money(2e14), 40, q2, interest, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The receipts VAT is empty in every case; the other two VAT figures and the carried
        // balance drive each overflow.
        const SettlementResult r =
            SettleBalance(c.purchaseVat, c.salesVat, none, c.previous, c.period, c.options);
        // An overflowed purchase VAT, or one rounded beyond the type, shows in both the purchase
        // figure and the deductible figure.
        EXPECT_EQ(r.purchaseVat.overflowed(), c.purchaseOverflows);
        EXPECT_EQ(r.deductibleVat.overflowed(), c.purchaseOverflows);
        EXPECT_EQ(r.balance.overflowed(), c.balanceOverflows);
        // Only the carried balance of 1e16 is itself beyond the type.
        EXPECT_EQ(r.previousBalance.overflowed(), c.previous == 1e16);
        EXPECT_EQ(r.interest.overflowed(), c.interestOverflows);
        // Interest of 999,99% on the debt of 2e14 - 40 cannot be held, nor can the total due,
        // although the balance itself fits.
        EXPECT_EQ(r.totalDue.overflowed(), c.interestOverflows);
        // A balance without a sign takes no interest.
        if (c.balanceOverflows) {
            EXPECT_FALSE(r.hasInterest);
        }
    }
    // 0 + largest - 0 - 0 stays exactly largest.
    EXPECT_EQ(SettleBalance(largest, none, none, 0, feb, {}).balance, largest);
    // Halves go up even below zero: -922.337.203.685.477,50 becomes -…477, and -0,50 becomes 0.
    EXPECT_EQ(RoundedToEuro(Money(-2 * Half)), Money(-922337203685477.0));
    EXPECT_EQ(RoundedToEuro(Money(-0.5)), Money(0));
    EXPECT_EQ(RoundedToEuro(Money(12.5)), Money(13));
}
