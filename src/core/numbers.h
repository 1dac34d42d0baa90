#pragma once

#include <QString>

#include <compare>
#include <initializer_list>
#include <optional>

// The arithmetic and the number texts of the whole program. Amounts are stored
// as doubles; sums, splits and balance tests go through the 4-decimal Currency;
// the roundings below reproduce the Int(...) steps of the bookkeeping rules in
// their exact order. No other module rounds on its own.

// A fixed-point amount: a signed 64-bit count of ten-thousandths.
// Arithmetic saturates at the ends of the range instead of wrapping.
class Currency {
public:
    static constexpr qint64 UnitsPerOne = 10000;

    constexpr Currency() = default;

    // The nearest ten-thousandth, ties to even; NaN gives 0 and values beyond
    // the range (about ±9.2e14) give its end. Use tryFromDouble to tell.
    static Currency fromDouble(double value);
    // std::nullopt for NaN and for values outside the range.
    static std::optional<Currency> tryFromDouble(double value);
    static constexpr Currency fromUnits(qint64 tenThousandths)
    {
        Currency c;
        c.m_units = tenThousandths;
        return c;
    }
    // The whole cents a stored amount stands for: every amount a record stores
    // is a whole number of cents, held as the double nearest it. Taken from the
    // double's exact binary value to the nearest cent, halves away from zero as
    // its printed figure shows them, so that 7.777.777.777.777,77 (held as
    // 7777777777777,76953125) counts as 7.777.777.777.777,77 and a sum of such
    // amounts is exact. std::nullopt for NaN and for values outside the range.
    static std::optional<Currency> tryFromStoredAmount(double amount);
    // The same, NaN giving 0 and values beyond the range its end.
    static Currency fromStoredAmount(double amount);

    constexpr qint64 units() const { return m_units; }
    // The double nearest the amount: one rounding, so that whole cents up to
    // MaxAmountHeldToTheCent come back from a record as the same cents.
    double toDouble() const;
    constexpr bool isZero() const { return m_units == 0; }

    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator-() const;
    Currency &operator+=(Currency other) { return *this = *this + other; }
    Currency &operator-=(Currency other) { return *this = *this - other; }
    Currency operator*(qint64 factor) const;
    // The exact product rounded to four decimals, ties to even.
    Currency operator*(Currency other) const;

    Currency abs() const;
    // Int: the whole part toward minus infinity.
    Currency floor() const;
    // Int(x × 100) / 100: whole cents toward minus infinity.
    Currency flooredToCents() const;
    // Int(100 × (x + 0.005)) / 100: to the cent, halves upward.
    Currency roundedHalfUpToCents() const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    qint64 m_units = 0;
};

// The largest amount a record's 8-byte floating-point field keeps to the cent,
// 2^46 = 70.368.744.177.664,00: up to it in size neighbouring doubles lie less
// than a cent apart, so every whole number of cents comes back as itself;
// beyond it they lie 1/64 and more apart, and 70.368.744.177.664,01 is read
// back as ...,02. A running total the chart keeps beyond it is not known to
// the cent.
inline constexpr double MaxAmountHeldToTheCent = 70368744177664.0;

// A running sum in the currency type that knows when it could not be held:
// an amount or a result beyond the type's range leaves it overflowed for good,
// so a print can say so instead of showing a clipped figure. Its sign is
// known even then: the sum is also kept far wider than the type.
class CurrencyTotal {
public:
    constexpr CurrencyTotal() = default;
    // An amount the type holds is a sum that fits.
    constexpr CurrencyTotal(Currency value) : m_units(value.units()) {}
    // A stored amount as the whole cents it stands for (Currency::
    // tryFromStoredAmount), overflowed when the type cannot hold it (or it is NaN).
    static CurrencyTotal fromDouble(double amount);
    // A running total as the chart keeps it: as fromDouble, and overflowed
    // beyond MaxAmountHeldToTheCent, where the record no longer holds its cents.
    static CurrencyTotal fromRunningTotal(double total);
    // A value worked out in floating point (an interest, a share of the
    // takings) to the ten-thousandth (Currency::tryFromDouble), overflowed
    // when the type cannot hold it.
    static CurrencyTotal fromComputed(double value);
    // A sum already known not to fit the type.
    static CurrencyTotal overflow();
    // A sum a running total went into that its record does not hold to the
    // cent (as fromRunningTotal finds one).
    static CurrencyTotal notHeldByRecord();

    // Adds a stored amount as fromDouble takes it.
    CurrencyTotal &operator+=(double amount);
    CurrencyTotal &operator+=(Currency amount);
    CurrencyTotal &operator+=(const CurrencyTotal &other);
    CurrencyTotal &operator-=(Currency amount);
    CurrencyTotal &operator-=(const CurrencyTotal &other);
    CurrencyTotal operator+(const CurrencyTotal &other) const;
    CurrencyTotal operator-(const CurrencyTotal &other) const;
    // The magnitude: the lowest value of the type has none the type holds.
    CurrencyTotal abs() const;

    // Meaningful only when the sum did not overflow.
    Currency value() const;
    // Not known to the cent: beyond the type, or a running total went into it
    // that its record does not hold to the cent.
    bool overflowed() const { return m_beyondType || m_beyondRecord; }
    // Why, when it is: the words differ (SumOverflowNotice).
    bool beyondType() const { return m_beyondType; }
    bool beyondRecord() const { return m_beyondRecord; }
    bool isZero() const { return !overflowed() && m_units == 0; }
    // Whether a chart record holds the sum to the cent: it fits the type and
    // lies within MaxAmountHeldToTheCent either side of zero.
    bool heldByRecord() const;
    // 1 above 0, -1 below, 0 for zero: right for an overflowed sum too, which
    // tells on which side of a balance it stands (an amount that is not a
    // number has none).
    int sign() const { return m_units > 0 ? 1 : (m_units < 0 ? -1 : 0); }
    // Two overflowed sums are alike: neither has a value.
    bool operator==(const CurrencyTotal &other) const
    {
        return overflowed() == other.overflowed() && (overflowed() || m_units == other.m_units);
    }

private:
    void add(__int128 units, bool overflowed);
    void add(const CurrencyTotal &other, int sign);
    // Adds `converted`, or, when the type could not hold `value`, its sign.
    void addConverted(const std::optional<Currency> &converted, double value);

    // The exact sum in ten-thousandths, whatever its size (beyond about 10^20
    // units only its sign and order of size are kept).
    __int128 m_units = 0;
    bool m_beyondType = false;
    bool m_beyondRecord = false;
};

// Amounts added as a record keeps a running total of them: each taken as its
// whole cents and the exact sum written back as the double nearest it, so the
// total keeps every cent up to MaxAmountHeldToTheCent however many amounts went
// into it (a double sum would lose them to its roundings). A sum beyond the
// currency type is the amounts' double sum.
double StoredSum(std::initializer_list<double> amounts);

// A double passed through the currency type and back: rounded to four decimals,
// ties to even. A value the type cannot hold comes back unchanged, so a record
// is never written with another record's amount or a clipped one.
double RoundToCurrency(double value);

// The VAT of a row: p = taxable × rate / 100 in floating point, brought to four
// decimals, then Int(100 × (p + 0.005)) / 100.
Currency RowVat(Currency taxable, double rate);

// Int(x × 10^decimals + addend) / 10^decimals, in floating point, Int toward
// minus infinity: the general form of the cent and thousandth steps.
double ScaledFloor(double value, int decimals, double addend = 0.0);
// Int(x × 100 + 0.5) / 100.
double RoundHalfUpToCents(double value);
// Int(x + 0.5): 12.5 gives 13, -2.5 gives -2.
double RoundHalfUpToWhole(double value);
// Int(x × 100) / 100.
double FloorToCents(double value);
// To the nearest whole number, halves to the even neighbour (2.5 gives 2).
double RoundHalfToEven(double value);

// The standard number-to-text conversion of stored keys and rates: a blank in
// place of the sign for a number that is not negative, a point as decimal
// separator, up to 15 significant digits, no trailing zeros and no zero before
// the point (0.5 gives " .5", -2.5 "-2.5", 417 " 417"); beyond 15 digits or
// below 0.0001 the exponent form (" 1E+15", " 1E-05").
QString Str(double value);
// Str without the blank in front: the number "written plainly" (" 20" gives "20").
QString PlainNumber(double value);

// The numeric value of a text read from the left: leading blanks skipped, an
// optional sign, digits with an optional point and exponent; reading stops at the
// first character that cannot continue the number; 0 when there is none
// ("05/03/2008" gives 5, "00012" 12, "1,5" 1, "abc" 0).
double Val(const QString &text);

// A number through a mask of '#', '0', ',' and '.', with the Italian separators
// (a point between thousands, a comma before the decimals):
// - '0' is a digit always shown, '#' a digit shown when significant; a number
//   with more integer digits than the mask shows them all;
// - a ',' in the integer part groups the thousands;
// - the decimals are rounded half away from zero on the number's 15-digit
//   decimal form, as the amount shows to the user (2.675 gives 2,68).
// "####,###,##0.00": 1234567.891 gives "1.234.567,89", -0.5 "-0,50";
// "00000000": 417 gives "00000417"; "###": 0 gives "" and 12 "12";
// a result of zero never carries a minus sign.
QString FormatNumber(double value, const QString &mask);
// The same for an amount of the currency type, every digit of it exact.
QString FormatNumber(Currency value, const QString &mask);
// A sum the same way, or `width` asterisks in place of one the currency type
// could not hold: a print never shows a clipped figure.
QString FormatTotal(const CurrencyTotal &sum, const QString &mask, int width);
// A stored amount the same way from the whole cents it stands for, the figure
// a sum of it adds: every digit right, where a double's 15 digits would show
// 19.999.999.999.999,98 as 20.000.000.000.000,00. A value beyond the currency
// type shows as FormatNumber shows it.
QString FormatStoredAmount(double amount, const QString &mask);

// The masks the program uses by name.
namespace NumberMask {
inline constexpr char Amount[] = "####,###,##0.00";      // printed lists, totals blocks
inline constexpr char AmountShort[] = "###,###,##0.00";  // cards, settlement, register totals
inline constexpr char AmountRow[] = "##,###,##0.00";      // journal rows
inline constexpr char AmountPlain[] = "######0.00";       // register rows: no grouping
inline constexpr char Difference[] = "#0.00";             // "SBILANCIO" boxes
inline constexpr char ChartCode[] = "00000";
inline constexpr char LineKey[] = "00000000";
} // namespace NumberMask

// The integer digits an amount field takes at most: with two decimals, every
// amount of this size is shown exactly by a double's 15 significant digits.
inline constexpr int MaxAmountIntegerDigits = 13;

// How an amount field shows a zero: "0,00", or nothing at all.
enum class ZeroShown { AsDigits, Blank };
// The text an amount field shows: two decimals and the thousands points
// ("1.234,50", "-0,50"), rounded as FormatNumber does.
QString TypedAmountText(double value, ZeroShown zero = ZeroShown::AsDigits);

// A text filled with blanks on the left to width characters; never cut.
QString RightAligned(const QString &text, int width);
// A text filled with blanks on the right to width characters; never cut.
QString LeftAligned(const QString &text, int width);
// A code text filled with '0' on the left to width characters ("42" to "000042");
// a longer text is kept whole.
QString ZeroPadded(const QString &text, int width);

// The widest amount a registration's line or total can hold, as
// TypedAmountText shows it: nine document rows of two cells of the largest
// typed amount add up to two integer digits more, of either sign.
QString WidestTotalText();
