/*
 * Tests number formatting and money arithmetic. FormatNumber applies masks with Italian separators
 * and rounds halves away from zero, and Str and Val convert to and from text. Currency is a
 * fixed-point amount held as units of one ten-thousandth (1234.56 is 12345600 units) that rounds
 * ties to even, saturates at the qint64 limits, and converts from a double's exact value.
 * CurrencyTotal adds amounts, flags an overflow for good and keeps its sign. Stored doubles are
 * read as whole cents so that sums and prints keep every cent where a plain double calculation
 * would lose one.
 */
#include "core/numbers.h"

#include <QList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// One formatting case: the value, the mask and the expected text.
struct MaskCase {
    double value;
    const char *mask;
    const char *expected;
};

TEST(FormatNumber, MasksWithItalianSeparators)
{
    // A '.' in the mask marks where the decimal comma goes, and thousands are grouped with '.'.
    // '0' pads with zeros, and '#' prints nothing for a zero (0 with "###" gives ""). A value
    // wider than its mask keeps every digit (1234 with "###" gives "1234"). The minus sign goes
    // before the padding: -5 with "00000" gives "-00005". Rounding may carry: 999.999 becomes
    // "1.000,00".
    const MaskCase cases[] = {
        {1234567.891, NumberMask::Amount, "1.234.567,89"},
        {1234567.5, NumberMask::Amount, "1.234.567,50"},
        {-0.5, NumberMask::Amount, "-0,50"},
        {0, NumberMask::Amount, "0,00"},
        {1234.5, NumberMask::AmountShort, "1.234,50"},
        {-20, NumberMask::AmountShort, "-20,00"},
        {999.999, NumberMask::AmountShort, "1.000,00"},
        {12345678901.25, NumberMask::AmountRow, "12.345.678.901,25"},
        {10000000, NumberMask::AmountPlain, "10000000,00"},
        {-1234.5, NumberMask::AmountPlain, "-1234,50"},
        {0.01, NumberMask::Difference, "0,01"},
        {12.5, "0.00", "12,50"},
        {417, NumberMask::LineKey, "00000417"},
        {123456789, NumberMask::LineKey, "123456789"},
        {12, NumberMask::ChartCode, "00012"},
        {42, "000000", "000042"},
        {7, "0000", "0007"},
        {12, "###", "12"},
        {0, "###", ""},
        {1234, "###", "1234"},
        {0, "######", ""},
        {15, "######", "15"},
        {2008, "####", "2008"},
        {-5, "00000", "-00005"},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.mask)), QString::fromUtf8(c.expected))
            << c.value << " " << c.mask;
}

TEST(FormatNumber, RoundsHalfAwayFromZeroOnTheShownDigits)
{
    // The rounding is done on the digits shown, so 2.675 gives 2,68 even though its double lies
    // just below the half. A result of zero never carries a minus, and 99.995 carries into a new
    // digit.
    const MaskCase cases[] = {
        {2.675, "#0.00", "2,68"},    // 2.67499999... in binary
        {1.005, "#0.00", "1,01"},
        {-1.005, "#0.00", "-1,01"},
        {0.125, "#0.00", "0,13"},
        {0.004, "#0.00", "0,00"},
        {-0.004, "#0.00", "0,00"},   // no minus sign on a zero result
        {2.5, "00", "03"},
        {0.5, "###", "1"},
        {0.4, "###", ""},
        {99.995, "#0.00", "100,00"},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.mask)), QString::fromUtf8(c.expected))
            << c.value << " " << c.mask;
}

// Str puts a blank where the minus would go and drops the zero before the point (0.5 gives " .5").
// It keeps 15 significant digits, so 0.1 + 0.2 prints as " .3". It switches to E notation with a
// two-digit exponent below 0.0001 and from 1e15. PlainNumber gives the same digits without the
// leading blank.
TEST(Str, StandardConversion)
{
    const struct {
        double value;
        const char *expected;
    } cases[] = {
        {417, " 417"},
        {0, " 0"},
        {-0.0, " 0"},
        {20, " 20"},
        {10.5, " 10.5"},
        {-2.5, "-2.5"},
        {0.5, " .5"},
        {0.01, " .01"},
        {-0.5, "-.5"},
        {12.5, " 12.5"},
        {1234.56, " 1234.56"},
        {0.1 + 0.2, " .3"},              // 15 significant digits
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {999999999999999, " 999999999999999"},
        {1e15, " 1E+15"},
        {-1.5e16, "-1.5E+16"},
        {2147483647, " 2147483647"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Str(c.value), QString::fromLatin1(c.expected)) << c.value;

    EXPECT_EQ(PlainNumber(20), QStringLiteral("20"));
    EXPECT_EQ(PlainNumber(10.5), QStringLiteral("10.5"));
    EXPECT_EQ(PlainNumber(-4), QStringLiteral("-4"));
}

TEST(Str, KeysSortAsText)
{
    // Keys written by Str sort as text: 10 comes before 9.
    EXPECT_LT(Str(10), Str(9));
}

// Val skips leading blanks and reads the longest number at the start. It stops at the first
// character that cannot continue it, so "05/03/2008" gives 5 and "1,5" gives 1. Both 'e' and 'D'
// start an exponent, and an exponent without digits is ignored ("1e" gives 1). Text with no
// leading digits gives 0.
TEST(Val, ReadsTheLeadingNumber)
{
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"05/03/2008", 5},
        {"00012", 12},
        {"  42abc", 42},
        {"-12.5", -12.5},
        {"+7", 7},
        {".5", 0.5},
        {"1,5", 1},
        {"1e3", 1000},
        {"1e", 1},
        {"2D2", 200},
        {"__/__/2008", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"03", 3},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(Currency, ConversionRoundsTiesToEven)
{
    // Halves that are exact in binary, so the tie is real.
    const struct {
        double value;
        qint64 units;
    } cases[] = {
        {0.03125, 312},     // 312.5 -> 312
        {0.09375, 938},     // 937.5 -> 938
        {-0.03125, -312},
        {-0.09375, -938},
        {1234.56, 12345600},
        {271.6032, 2716032},
        {0.00004, 0},
        {0.00006, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).units(), c.units) << c.value;

    // RoundToCurrency returns the double rounded the same way to four decimals: 0.09375 becomes
    // 0.0938.
    EXPECT_DOUBLE_EQ(RoundToCurrency(0.09375), 0.0938);
    EXPECT_DOUBLE_EQ(RoundToCurrency(1.23456789), 1.2346);
}

TEST(Currency, OutOfRangeIsKept)
{
    // 1e15 exceeds the largest amount the qint64 units can hold and NaN has no value, so both are
    // refused; 9e14 fits.
    EXPECT_FALSE(Currency::tryFromDouble(1e15).has_value());
    EXPECT_FALSE(Currency::tryFromDouble(std::nan("")).has_value());
    EXPECT_TRUE(Currency::tryFromDouble(9e14).has_value());
    // Out of range, RoundToCurrency returns the value unchanged, fromDouble saturates at the
    // largest unit count, and addition stops at that limit instead of wrapping.
    EXPECT_EQ(RoundToCurrency(1e15), 1e15);
    EXPECT_EQ(Currency::fromDouble(1e300).units(), std::numeric_limits<qint64>::max());
    const Currency top = Currency::fromUnits(std::numeric_limits<qint64>::max());
    EXPECT_EQ((top + Currency::fromDouble(1)).units(), std::numeric_limits<qint64>::max());
}

TEST(Currency, Arithmetic)
{
    const Currency a = Currency::fromDouble(0.1);
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += a;
    EXPECT_EQ(sum, Currency::fromDouble(1.0)); // exact, unlike ten double additions

    // A product of two Currency values rounds its unit count to even: 1.5 × 0.0003 = 4.5 units
    // becomes 4, and 2.5 × 0.0003 = 7.5 units becomes 8. floor goes toward minus infinity, so -2.5
    // floors to -3.
    EXPECT_EQ((Currency::fromDouble(1.5) * Currency::fromDouble(0.0003)).units(), 4);  // 4.5 -> 4
    EXPECT_EQ((Currency::fromDouble(2.5) * Currency::fromDouble(0.0003)).units(), 8);  // 7.5 -> 8
    EXPECT_EQ((Currency::fromDouble(-1.25) * 100).toDouble(), -125.0);
    EXPECT_EQ(Currency::fromDouble(-2.5).floor().toDouble(), -3.0);
    EXPECT_EQ(Currency::fromDouble(2.5).floor().toDouble(), 2.0);
    EXPECT_EQ(Currency::fromDouble(-7).abs().toDouble(), 7.0);
}

TEST(Currency, CentRoundings)
{
    const struct {
        double value;
        double halfUp;
        double floored;
    } cases[] = {
        {271.6032, 271.60, 271.60},
        {0.005, 0.01, 0.0},
        {0.0049, 0.0, 0.0},
        {33.3333, 33.33, 33.33},
        {66.6667, 66.67, 66.66},
        {-0.005, 0.0, -0.01},
        {-0.0051, -0.01, -0.01},
    };
    for (const auto &c : cases) {
        const Currency v = Currency::fromDouble(c.value);
        EXPECT_DOUBLE_EQ(v.roundedHalfUpToCents().toDouble(), c.halfUp) << c.value;
        EXPECT_DOUBLE_EQ(v.flooredToCents().toDouble(), c.floored) << c.value;
    }
}

TEST(Currency, RowVat)
{
    const struct {
        double taxable;
        double rate;
        double vat;
    } cases[] = {
        {100.00, 22, 22.00},
        {1234.56, 22, 271.60},   // p = 271.6032
        {0.05, 10, 0.01},        // p = 0.005, half up
        {0.04, 10, 0.00},
        {-100.00, 22, -22.00},
        {19.99, 4, 0.80},        // p = 0.7996
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RowVat(Currency::fromDouble(c.taxable), c.rate).toDouble(), c.vat)
            << c.taxable << " at " << c.rate;
}

TEST(Rounding, HalfUpAgainstHalfEven)
{
    const struct {
        double value;
        double halfUpWhole;
        double halfEven;
    } cases[] = {
        {12.5, 13, 12},
        {12.49, 12, 12},
        {13.5, 14, 14},
        {-2.5, -2, -2},
        {-3.5, -3, -4},
        {0.5, 1, 0},
        {1.5, 2, 2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RoundHalfUpToWhole(c.value), c.halfUpWhole) << c.value;
        EXPECT_EQ(RoundHalfToEven(c.value), c.halfEven) << c.value;
    }
}

TEST(Rounding, CentsOfDoubles)
{
    EXPECT_DOUBLE_EQ(RoundHalfUpToCents(0.004), 0.0);
    EXPECT_DOUBLE_EQ(RoundHalfUpToCents(0.006), 0.01);
    EXPECT_DOUBLE_EQ(RoundHalfUpToCents(0.125), 0.13);
    EXPECT_DOUBLE_EQ(RoundHalfUpToCents(12.344), 12.34);
    EXPECT_DOUBLE_EQ(FloorToCents(12.349), 12.34);
    // Double flooring also goes toward minus infinity: -12.341 gives -12.35.
    EXPECT_DOUBLE_EQ(FloorToCents(-12.341), -12.35);
    // The thousandths step of the collection balance test.
    EXPECT_DOUBLE_EQ(ScaledFloor(0.001, 3, 0.0005), 0.001);
    EXPECT_DOUBLE_EQ(ScaledFloor(0.0009, 3, 0.0005), 0.0);
}

TEST(TypedAmount, ZeroMayShowBlank)
{
    // Typed amounts are grouped with two decimals and -0.0 shows as "0,00". ZeroShown::Blank
    // empties only a zero result; -0.5 is still shown.
    EXPECT_EQ(TypedAmountText(1234567.5), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(TypedAmountText(-122000033.84), QStringLiteral("-122.000.033,84"));
    EXPECT_EQ(TypedAmountText(9999999999999.99), QStringLiteral("9.999.999.999.999,99"));
    EXPECT_EQ(TypedAmountText(999.5), QStringLiteral("999,50"));
    EXPECT_EQ(TypedAmountText(2.675), QStringLiteral("2,68"));
    EXPECT_EQ(TypedAmountText(-0.5, ZeroShown::Blank), QStringLiteral("-0,50"));
    EXPECT_EQ(TypedAmountText(0), QStringLiteral("0,00"));
    EXPECT_EQ(TypedAmountText(-0.0), QStringLiteral("0,00"));
    EXPECT_EQ(TypedAmountText(0, ZeroShown::Blank), QString());
}

TEST(Columns, PaddingNeverCuts)
{
    // Each helper pads to the given width, but text already longer than the width comes back
    // whole.
    EXPECT_EQ(RightAligned(QStringLiteral("1.234,50"), 14), QStringLiteral("      1.234,50"));
    EXPECT_EQ(RightAligned(QStringLiteral("123456789012345"), 14), QStringLiteral("123456789012345"));
    EXPECT_EQ(LeftAligned(QStringLiteral("12"), 6), QStringLiteral("12    "));
    EXPECT_EQ(ZeroPadded(QStringLiteral("42"), 6), QStringLiteral("000042"));
    EXPECT_EQ(ZeroPadded(QString(), 6), QStringLiteral("000000"));
    EXPECT_EQ(ZeroPadded(QStringLiteral("1234567"), 6), QStringLiteral("1234567"));
}

} // namespace

TEST(CurrencyTotal, SumsExactlyAndKnowsWhenItCannotHoldTheSum)
{
    const double largest = 9999999999999.99;
    const struct {
        const char *name;
        QList<double> amounts;
        bool overflowed;
        QString shown;
    } cases[] = {
        {"two of the largest amounts", {largest, largest}, false, "19.999.999.999.999,98"},
        {"cents that a double loses", {0.1, 0.2, -0.3}, false, "0,00"},
        {"ninety-two of ten thousand thousand millions", QList<double>(92, 1e13), false,
         "920.000.000.000.000,00"},
        {"ninety-three of them", QList<double>(93, 1e13), true, ""},
        {"two of the lowest amounts", {-largest, -largest}, false, "-19.999.999.999.999,98"},
        {"two large negative amounts", {-5e14, -5e14}, true, ""},
        {"beyond, then back", QList<double>(93, largest) << -largest, true, ""},
        {"an amount beyond the type", {1e16}, true, ""},
        {"not a number", {std::nan("")}, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrencyTotal total;
        for (const double amount : c.amounts)
            total += amount;
        EXPECT_EQ(total.overflowed(), c.overflowed);
        if (!c.overflowed) {
            // The shown text is checked only when the sum was held.
            EXPECT_EQ(FormatNumber(total.value(), QString::fromLatin1(NumberMask::AmountShort)), c.shown);
        }
    }
    CurrencyTotal beyond;
    beyond += 1e16;
    // Adding an overflowed total to an empty one overflows too, and an overflowed total never
    // counts as zero.
    EXPECT_TRUE((CurrencyTotal() + beyond).overflowed());
    EXPECT_FALSE(beyond.isZero());
}

// Near the top of the range a double still holds quarters and eighths of a
// cent exactly; multiplied as a double, the conversion lost them.
TEST(Currency, LargeAmountsConvertFromTheirExactValue)
{
    const struct {
        double value;
        std::optional<qint64> units;
    } cases[] = {
        {461168601842738.75, 4611686018427387500},
        {-461168601842738.75, -4611686018427387500},
        {922337203685376.0, 9223372036853760000},
        {922337203685477.5, 9223372036854775000},
        {-922337203685477.5, -9223372036854775000},
        {922337203685477.625, std::nullopt},  // beyond the largest, 922337203685477,5807
        {9999999999999.99, 99999999999999902},  // the binary value is 9999999999999,990234375
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const std::optional<Currency> converted = Currency::tryFromDouble(c.value);
        ASSERT_EQ(converted.has_value(), c.units.has_value());
        if (c.units) {
            EXPECT_EQ(converted->units(), *c.units);
        }
    }
    EXPECT_FALSE(Currency::tryFromDouble(std::numeric_limits<double>::infinity()).has_value());
}

TEST(CurrencyTotal, DifferencesAndMagnitudesKnowWhenTheyCannotBeHeld)
{
    const Currency top = Currency::fromUnits(std::numeric_limits<qint64>::max());
    const Currency bottom = Currency::fromUnits(std::numeric_limits<qint64>::min());
    CurrencyTotal below;
    // Subtracting the largest value from zero gives its negative, which is still held. One unit
    // less reaches the qint64 minimum, which is held but has no absolute value. One unit further
    // overflows.
    below -= top;
    EXPECT_FALSE(below.overflowed());
    EXPECT_EQ(below.abs(), CurrencyTotal(top));
    below -= Currency::fromDouble(0.0001);
    EXPECT_FALSE(below.overflowed());
    EXPECT_TRUE(below.abs().overflowed());  // the lowest value has no magnitude in the type
    below -= Currency::fromDouble(0.0001);
    EXPECT_TRUE(below.overflowed());
    // Overflow spreads: a difference with an overflowed total, or one too wide for the type, is
    // overflowed.
    EXPECT_TRUE((CurrencyTotal(top) - CurrencyTotal(bottom)).overflowed());
    EXPECT_TRUE((CurrencyTotal(Currency::fromDouble(5)) - CurrencyTotal::overflow()).overflowed());
    EXPECT_EQ(CurrencyTotal(Currency::fromDouble(5)) - Currency::fromDouble(7.5),
              CurrencyTotal(Currency::fromDouble(-2.5)));
    EXPECT_EQ(CurrencyTotal::fromDouble(1e16), CurrencyTotal::overflow());
    // FormatTotal prints an overflowed total as width-many asterisks, while a held total prints
    // every digit even when that is wider than the width.
    EXPECT_EQ(FormatTotal(CurrencyTotal::overflow(), QString::fromLatin1(NumberMask::AmountShort), 14),
              QString(14, QLatin1Char('*')));
    EXPECT_EQ(FormatTotal(CurrencyTotal(top), QString::fromLatin1(NumberMask::AmountShort), 14),
              QStringLiteral("922.337.203.685.477,58"));
}

TEST(FormatNumber, CurrencyShowsEveryDigitAsTheDoubleFormWould)
{
    const struct {
        qint64 units;
        const char *mask;
        const char *shown;
    } cases[] = {
        {199999999999999800, NumberMask::AmountPlain, "19999999999999,98"},
        {-199999999999999800, NumberMask::AmountShort, "-19.999.999.999.999,98"},
        {26750, NumberMask::AmountShort, "2,68"},          // halves away from zero
        {-26750, NumberMask::AmountShort, "-2,68"},
        {-49, NumberMask::AmountShort, "0,00"},           // no minus on a zero shown
        {0, NumberMask::Amount, "0,00"},
        {std::numeric_limits<qint64>::min(), NumberMask::AmountPlain, "-922337203685477,58"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(FormatNumber(Currency::fromUnits(c.units), QString::fromLatin1(c.mask)),
                  QString::fromLatin1(c.shown));
    }
    // A mask with ',' group markers gives the same text as one without them.
    EXPECT_EQ(FormatNumber(1234567.891, QStringLiteral("####,###,##0.00")), "1.234.567,89");
}

// A stored amount counts as the whole cents it stands for, from its exact
// binary value: the product amount × 100 taken as a double rounds, and for
// about one amount in twenty between 3,5·10^13 and 7·10^13 lands on the wrong
// cent (the naive column shows where).
TEST(Currency, StoredAmountsCountAsTheirWholeCents)
{
    const struct {
        const char *text;
        qint64 cents;
        // One stored amount as text, the exact cents it must read as, and whether the plain
        // rounding of amount × 100 picks a different cent.
        bool naiveFails;  // llround(amount × 100) gives another cent
    } cases[] = {
        {"7777777777777.77", 777777777777777, false},  // held as ...777,76953125
        {"-7777777777777.77", -777777777777777, false},
        {"9999999999999.99", 999999999999999, false},
        {"44978567513468.84", 4497856751346884, true},
        {"-36430051425579.59", -3643005142557959, true},
        {"37235756046326.59", 3723575604632659, true},
        {"70368744177663.99", 7036874417766399, false},
        {"70368744177664.00", 7036874417766400, false},
        {"0.29", 29, false},
        {"0.30000000000000004", 30, false},  // 0.1 + 0.2 as a double sum leaves it
        {"0.125", 13, false},                // a true half, away from zero as printed
        {"-0.125", -13, false},
        {"0.004", 0, false},
        {"0", 0, false},
        // Beyond 2^46 the doubles lie 1/64 apart: ...,01 is held as ...,015625.
        {"70368744177664.01", 7036874417766402, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The text is parsed to the nearest double, just as a stored amount would be held.
        const double amount = QByteArray(c.text).toDouble();
        const std::optional<Currency> converted = Currency::tryFromStoredAmount(amount);
        ASSERT_TRUE(converted.has_value());
        // Cents times 100 gives the Currency units.
        EXPECT_EQ(converted->units(), c.cents * 100);
        EXPECT_EQ(std::llround(amount * 100) != c.cents, c.naiveFails);
    }
    EXPECT_FALSE(Currency::tryFromStoredAmount(std::nan("")).has_value());
    EXPECT_FALSE(Currency::tryFromStoredAmount(1e15).has_value());
    // The most negative amount the type can hold as a whole cent count is still accepted.
    EXPECT_EQ(Currency::tryFromStoredAmount(-922337203685477.5)->units(), -9223372036854775000);
}

// Every whole number of cents up to 2^46 in size, written to a record as the
// double nearest it, is read back as the same cents, and converts back to the
// same double: the edges of each binary range, the end of the conversion's
// quick way, and a spread of a million.
TEST(Currency, EveryCentUpToTheLargestHeldComesBackAsItself)
{
    // The largest stored amount expected to come back to the cent, counted in cents.
    const qint64 top = qint64(MaxAmountHeldToTheCent) * 100;
    // Stores the cents as the nearest double, then requires the read to give the same cents and
    // the same double. On the first mismatch it reports the cents and returns false, which stops
    // the whole test.
    const auto check = [](qint64 cents) {
        const double stored = double(cents) / 100;
        const std::optional<Currency> read = Currency::tryFromStoredAmount(stored);
        if (!read || read->units() != cents * 100 || read->toDouble() != stored) {
            ADD_FAILURE() << cents;
            return false;
        }
        return true;
    };
    // Edges are tested in euros at 2^32 and at every power of two from 2^40 to 2^46. Each edge is
    // probed within ±2000 cents, in both signs, skipping values past the top.
    QList<qint64> edges{qint64(1) << 32};  // in euros: where the conversion's quick way ends
    for (int power = 40; power <= 46; ++power)
        edges << (qint64(1) << power);
    for (const qint64 euros : edges) {
        const qint64 edge = euros * 100;
        for (qint64 k = -2000; k <= 2000; ++k) {
            if (std::llabs(edge + k) <= top && !(check(edge + k) && check(-(edge + k))))
                return;
        }
    }
    // A 64-bit linear congruential generator with a fixed seed gives the same million values on
    // every run. The higher bits are reduced into 0..top, and odd steps flip the sign.
    quint64 state = 0x2545F4914F6CDD1DULL;
    for (int i = 0; i < 1000000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const qint64 cents = qint64((state >> 11) % quint64(top + 1));
        if (!check(i % 2 == 0 ? cents : -cents))
            return;
    }
}

// The sums of the prints: 20 amounts of 7.777.777.777.777,77 add to exactly
// 155.555.555.555.555,40 (a double sum gives ...,34, the binary values ...,39),
// and a mix of signs to its integer sum of cents.
TEST(CurrencyTotal, StoredAmountsAddAsTheirCents)
{
    const double sevens = 7777777777777.77;
    const struct {
        const char *name;
        QList<double> amounts;
        const char *shown;
    } cases[] = {
        {"twenty of the same", QList<double>(20, sevens), "155.555.555.555.555,40"},
        {"with negatives",
         {sevens, -1234567890123.45, 9999999999999.99, -9999999999999.99, 44978567513468.84,
          -0.01, 36430051425579.59},
         "87.951.828.826.702,74"},
        {"back to nothing", {sevens, sevens, sevens, -sevens, -sevens, -sevens}, "0,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each amount is added as its stored cents, so the twenty sevens sum to ...,40 exactly.
        CurrencyTotal total;
        for (const double amount : c.amounts)
            total += amount;
        ASSERT_FALSE(total.overflowed());
        EXPECT_EQ(FormatNumber(total.value(), QString::fromLatin1(NumberMask::Amount)), c.shown);
    }
}

// A running total kept in a record: added as whole cents it keeps every cent
// up to the largest amount held to the cent (a double sum of five amounts of
// 7.777.777.777.777,77 already reads back ...,84 for ...,85); beyond it, the
// chart's figure is not known to the cent and does not fit a sum.
TEST(CurrencyTotal, RunningTotalsKeepTheirCentsUpToTheLargestHeld)
{
    const double sevens = 7777777777777.77;
    double running = 0;
    for (int n = 1; n <= 9; ++n) {
        // StoredSum adds the running total and the new amount as cents and returns the double.
        // After n additions the total reads back as exactly n × 777777777777777 cents.
        running = StoredSum({running, sevens});
        SCOPED_TRACE(n);
        EXPECT_EQ(Currency::fromStoredAmount(running).units(), 777777777777777 * n * 100);
        EXPECT_FALSE(CurrencyTotal::fromRunningTotal(running).overflowed());
    }
    // Nine sevens make 69999999999999.93. Taking away one seven gives ...,16, and taking away 0.01
    // more gives ...,15.
    EXPECT_EQ(StoredSum({running, -sevens, -0.01}), 62222222222222.15);
    EXPECT_FALSE(CurrencyTotal::fromRunningTotal(-MaxAmountHeldToTheCent).overflowed());
    // A running total past the largest amount held to the cent counts as overflowed, but it keeps
    // its sign.
    EXPECT_TRUE(CurrencyTotal::fromRunningTotal(70368744177664.02).overflowed());
    EXPECT_TRUE(CurrencyTotal::fromRunningTotal(-155555555555555.34).overflowed());
    EXPECT_EQ(CurrencyTotal::fromRunningTotal(-155555555555555.34).sign(), -1);
    // Beyond the currency type a running total is the double sum, as before.
    EXPECT_EQ(StoredSum({9e14, 9e14}), 1.8e15);
}

// An overflowed sum keeps its sign: a balance sheet lists it on its side.
TEST(CurrencyTotal, AnOverflowedSumKnowsItsSign)
{
    const struct {
        const char *name;
        QList<double> amounts;
        int sign;
    } cases[] = {
        {"beyond the top", QList<double>(101, 9999999999999.99), 1},
        {"beyond the bottom", QList<double>(101, -9999999999999.99), -1},
        {"a huge amount", {1e300}, 1},
        {"a huge negative amount then a small one", {-1e300, 5}, -1},
        {"beyond, then back below zero", QList<double>(93, 1e13) << -1e16, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrencyTotal total;
        for (const double amount : c.amounts)
            total += amount;
        EXPECT_TRUE(total.overflowed());
        EXPECT_EQ(total.sign(), c.sign);
        EXPECT_EQ(total.abs().sign(), 1);
    }
    // The bare overflow value has no side, so its sign is 0; the absolute value of a signed
    // overflowed sum has sign 1.
    EXPECT_EQ(CurrencyTotal::overflow().sign(), 0);
}

// Printed from its cents, a stored amount shows every digit.
TEST(FormatNumber, StoredAmountsShowTheirCents)
{
    const QString mask = QString::fromLatin1(NumberMask::AmountRow);
    // Printed from its cents, the amount shows ,98; FormatNumber rounds the same double to
    // 20.000.000.000.000,00.
    EXPECT_EQ(FormatStoredAmount(19999999999999.98, mask), "19.999.999.999.999,98");
    EXPECT_EQ(FormatNumber(19999999999999.98, mask), "20.000.000.000.000,00");
    EXPECT_EQ(FormatStoredAmount(-43254960718272.87, mask), "-43.254.960.718.272,87");
    EXPECT_EQ(FormatStoredAmount(2.5, mask), "2,50");
    // An amount beyond the currency type prints as FormatNumber would print it.
    EXPECT_EQ(FormatStoredAmount(1e16, mask), FormatNumber(1e16, mask));
}
