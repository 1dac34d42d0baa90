/*
 * Holds money as a whole count of ten-thousandths (Currency), and sums of money in a wider
 * accumulator that remembers leaving the type's range or a record's range (CurrencyTotal). It also
 * converts between these, doubles and text. A double becomes units by a quick product, or, near a
 * half or at large sizes, from its exact binary value through exactScaled, so the cents of large
 * amounts are not lost to rounding. Stored amounts round to the cent with halves away from zero;
 * computed values round to the unit with halves to even. Currency arithmetic saturates at the
 * type's ends instead of wrapping. Text goes through decimal digit strings: Str and Val give a
 * plain form, and FormatNumber follows a mask.
 */
#include "core/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max();
constexpr qint64 MinUnits = std::numeric_limits<qint64>::min();

// Clamps a wide result to qint64, so MaxUnits + 1 gives MaxUnits; each Currency arithmetic
// operator passes its result through this.
qint64 saturated(__int128 units)
{
    if (units > MaxUnits)
        return MaxUnits;
    if (units < MinUnits)
        return MinUnits;
    return qint64(units);
}

// Floor division for a positive divisor.
qint64 floorDiv(qint64 value, qint64 divisor)
{
    // C++ division truncates toward zero, so a negative value with a remainder needs one step
    // down: -7 / 2 gives -3 with remainder -1, which becomes -4.
    qint64 q = value / divisor;
    if (value % divisor != 0 && value < 0)
        --q;
    return q;
}

// The whole number nearest to x, halves to the even neighbour, whatever the
// floating-point environment's rounding mode.
double nearestEven(double x)
{
    // Uses only floor and comparisons, so no rounding mode takes part. 2.5 has lower 2 and diff
    // 0.5, and 2 is even, so the result is 2. 3.5 gives 4, and -2.5 has lower -3, which is odd, so
    // it gives -2.
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// A finite non-zero number as its 15 significant decimal digits (trailing zeros
// kept) and the power of ten of the first digit.
struct DecimalDigits {
    QString digits;
    int exponent = 0;
};

DecimalDigits decimalDigits(double magnitude)
{
    // "d.dddddddddddddde+XX"
    const QString text = QString::number(magnitude, 'e', 14);
    // A leading digit and 14 after the point make 15 significant digits. For example, 1234.5 gives
    // "1.23450000000000e+03", which becomes digits "123450000000000" and exponent 3.
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    DecimalDigits d;
    d.digits = text.left(e).remove(QLatin1Char('.'));
    d.exponent = text.mid(e + 1).toInt();
    return d;
}

// Adds one to the last digit of a decimal digit string, carrying leftwards.
QString incremented(QString digits)
{
    // "199" becomes "200". An all-nines string such as "999" carries off the left end and becomes
    // "1000", one digit longer.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    return QLatin1Char('1') + digits;
}

// The mask writes ',' for groups and '.' for the point, while the text formatDigits produces uses
// '.' and ','.
struct ParsedMask {
    int minIntegerDigits = 0;
    bool grouping = false;
    bool hasPoint = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// "#,##0.00" gives minIntegerDigits 1, grouping, a point and two decimals at least and at most.
// "0.0##" gives one to three decimals and no grouping.
ParsedMask parseMask(const QString &mask)
{
    ParsedMask m;
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? mask : mask.left(point);
    m.minIntegerDigits = int(integerPart.count(QLatin1Char('0')));
    m.grouping = integerPart.contains(QLatin1Char(','));
    if (point >= 0) {
        m.hasPoint = true;
        const QString decimalPart = mask.mid(point + 1);
        m.minDecimals = int(decimalPart.count(QLatin1Char('0')));
        m.maxDecimals = m.minDecimals + int(decimalPart.count(QLatin1Char('#')));
    }
    return m;
}

// A dot goes before each digit whose remaining count is a multiple of three: "1234567" gives
// "1.234.567".
QString grouped(const QString &integerDigits)
{
    QString out;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += integerDigits[i];
    }
    return out;
}

// Only ASCII digits count, so any other character, other scripts' digits included, ends a number
// in Val.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// ToEven is used for the units of computed values (exactUnits), AwayFromZero for the cents of
// stored amounts.
enum class Halves { ToEven, AwayFromZero };

// value × scale to the nearest whole number, from the value's exact binary
// value: multiplied as doubles, an amount of hundreds of billions would lose
// its cents to the product's rounding. std::nullopt for NaN and from 2^53 on,
// beyond every range here.
std::optional<__int128> exactScaled(double value, qint64 scale, Halves halves)
{
    const double magnitude = std::fabs(value);
    // The negated test also rejects NaN and infinities, since every comparison with NaN is false;
    // 9007199254740992 is 2^53.
    if (!(magnitude < 9007199254740992.0))
        return std::nullopt;
    // Below 2^-20 the product (scale at most 10^4) is below a half.
    if (magnitude < 0x1p-20)
        return 0;
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1) with magnitude = fraction × 2^exponent, and scaling the
    // fraction by 2^53 makes the mantissa an exact integer.
    const double fraction = std::frexp(magnitude, &exponent);
    // magnitude = mantissa × 2^(exponent - 53), the mantissa a 53-bit integer;
    // exponent lies in -19..53, so the shift is 0..72 and nothing overflows.
    const __int128 mantissa = __int128(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    const __int128 scaled = mantissa * scale;
    if (shift == 0)
        return value < 0 ? -scaled : scaled;
    // whole is the product shifted down, rest is what lies below it, and half is the tie point.
    // For example, 0.125 at scale 100 has mantissa 2^52, exponent -2 and shift 55, giving whole 12
    // and rest 2^54, which equals half. ToEven keeps 12; AwayFromZero gives 13.
    __int128 whole = scaled >> shift;
    const __int128 rest = scaled - (whole << shift);
    const __int128 half = __int128(1) << (shift - 1);
    if (rest > half || (rest == half && (halves == Halves::AwayFromZero || (whole & 1) != 0)))
        ++whole;
    // The sign is applied after rounding the magnitude, so ties go the same way on both sides of
    // zero.
    return value < 0 ? -whole : whole;
}

// The ten-thousandths of a large finite value, ties to even.
std::optional<qint64> exactUnits(double value)
{
    const std::optional<__int128> units = exactScaled(value, Currency::UnitsPerOne, Halves::ToEven);
    // A value below 2^53 can still pass qint64 once multiplied into units, so the range is checked
    // before narrowing.
    if (!units || *units > MaxUnits || *units < MinUnits)
        return std::nullopt;
    return qint64(*units);
}

// A sum far beyond the type stays far beyond it, its sign kept, without
// wrapping however many are added.
constexpr __int128 WideLimit = __int128(1) << 120;

__int128 clampedWide(__int128 units)
{
    // Keeping the sum within ±2^120 leaves room to add any qint64, or another clamped sum, without
    // overflowing __int128.
    return units > WideLimit ? WideLimit : (units < -WideLimit ? -WideLimit : units);
}

bool outsideType(__int128 units)
{
    return units > MaxUnits || units < MinUnits;
}

// The cents of an amount below 2^32 in size straight from its product by 100,
// which lies within 2^-14 of the exact one: it rounds the same way unless it
// is nearly a half, left to the exact way. Almost every amount takes this path.
std::optional<qint64> quickCents(double amount)
{
    // NaN and infinities fail the negated test and go to the exact path.
    if (!(std::fabs(amount) < 4294967296.0))
        return std::nullopt;
    const double product = std::fabs(amount) * 100;
    const double whole = std::floor(product);
    const double fraction = product - whole;
    // Within 2^-12 of a half, the product's error could decide the rounding. For example, 1.005
    // has a product a hair below 100.5, so it goes the exact way, which gives 100 cents.
    if (std::fabs(fraction - 0.5) < 0x1p-12)
        return std::nullopt;
    const qint64 cents = qint64(fraction > 0.5 ? whole + 1 : whole);
    return amount < 0 ? -cents : cents;
}

// A value the type cannot hold stands at the nearer end of its range; no
// value at all is zero.
Currency OrNearestEnd(std::optional<Currency> held, double value)
{
    // NaN gives zero; positive values too large for the type, infinity included, give MaxUnits,
    // and negative ones give MinUnits.
    if (held)
        return *held;
    if (std::isnan(value))
        return {};
    return Currency::fromUnits(value > 0 ? MaxUnits : MinUnits);
}

} // namespace

// ---- Currency --------------------------------------------------------------

std::optional<Currency> Currency::tryFromDouble(double value)
{
    // NaN and infinities give nullopt; fromDouble then turns them into zero or an end of the
    // range.
    if (!std::isfinite(value))
        return std::nullopt;
    const double product = value * double(UnitsPerOne);
    // Below 2^52 the product keeps its fraction and is rounded here; beyond,
    // the product itself would already be rounded, so the value is taken exactly.
    if (std::fabs(product) >= 4503599627370496.0) {
        const std::optional<qint64> units = exactUnits(value);
        return units ? std::optional<Currency>(fromUnits(*units)) : std::nullopt;
    }
    // Ties go to even: 0.03125 gives the product 312.5 and so 312 units.
    return fromUnits(qint64(nearestEven(product)));
}

std::optional<Currency> Currency::tryFromStoredAmount(double amount)
{
    constexpr qint64 unitsPerCent = UnitsPerOne / 100;
    // Most amounts take the quick path, and cents become units by multiplying by UnitsPerOne /
    // 100.
    if (const std::optional<qint64> cents = quickCents(amount))
        return fromUnits(*cents * unitsPerCent);
    // Halves go away from zero here, unlike in tryFromDouble: 0.125 gives 13 cents.
    const std::optional<__int128> cents = exactScaled(amount, 100, Halves::AwayFromZero);
    // The cents may fit while the units do not, so the product is checked in __int128 before
    // narrowing.
    if (!cents || outsideType(*cents * unitsPerCent))
        return std::nullopt;
    return fromUnits(qint64(*cents * unitsPerCent));
}

Currency Currency::fromStoredAmount(double amount)
{
    return OrNearestEnd(tryFromStoredAmount(amount), amount);
}

double Currency::toDouble() const
{
    // Whole cents below 2^53 convert exactly, so the division is the one
    // rounding; dividing the units, beyond 2^53 themselves, would be a second.
    constexpr qint64 unitsPerCent = UnitsPerOne / 100;
    if (m_units % unitsPerCent == 0)
        return double(m_units / unitsPerCent) / 100.0;
    return double(m_units) / double(UnitsPerOne);
}

Currency Currency::fromDouble(double value)
{
    return OrNearestEnd(tryFromDouble(value), value);
}

Currency Currency::operator+(Currency other) const
{
    // Widened to __int128 so the sum cannot wrap before saturated clamps it.
    return fromUnits(saturated(__int128(m_units) + other.m_units));
}

Currency Currency::operator-(Currency other) const
{
    return fromUnits(saturated(__int128(m_units) - other.m_units));
}

Currency Currency::operator-() const
{
    // Negating MinUnits would overflow in qint64; widened, it saturates to MaxUnits.
    return fromUnits(saturated(-__int128(m_units)));
}

Currency Currency::operator*(qint64 factor) const
{
    return fromUnits(saturated(__int128(m_units) * factor));
}

Currency Currency::operator*(Currency other) const
{
    // Both factors are in units, so the product carries UnitsPerOne squared per one and is divided
    // back by UnitsPerOne.
    const __int128 product = __int128(m_units) * other.m_units;
    __int128 q = product / UnitsPerOne;
    __int128 r = product % UnitsPerOne;
    // A negative product leaves a negative remainder. Shifting it to non-negative makes the
    // quotient a floor: with divisor 10, -15 gives q -1, r -5, which becomes q -2, r 5.
    if (r < 0) {
        r += UnitsPerOne;
        --q;
    }
    // Ties go to even: in the example above, q -2 with r 5 of 10 stays -2, while q 1 with r 5
    // becomes 2.
    if (2 * r > UnitsPerOne || (2 * r == UnitsPerOne && (q & 1) != 0))
        ++q;
    return fromUnits(saturated(q));
}

CurrencyTotal CurrencyTotal::fromDouble(double amount)
{
    CurrencyTotal total;
    // Goes through += for doubles, so the amount is rounded to the cent with halves away from
    // zero.
    total += amount;
    return total;
}

CurrencyTotal CurrencyTotal::fromRunningTotal(double total)
{
    CurrencyTotal sum = fromDouble(total);
    // The record flag is set only for a total that fits the type but not a record; a total beyond
    // the type carries only the type flag.
    sum.m_beyondRecord = !sum.m_beyondType && !sum.heldByRecord();
    return sum;
}

bool CurrencyTotal::heldByRecord() const
{
    // The record's limit is converted to units in __int128, so the comparison itself cannot
    // overflow; a total that overflowed() is never held.
    constexpr __int128 largest = __int128(MaxAmountHeldToTheCent) * Currency::UnitsPerOne;
    return !overflowed() && m_units <= largest && m_units >= -largest;
}

CurrencyTotal CurrencyTotal::overflow()
{
    CurrencyTotal total;
    total.m_beyondType = true;
    return total;
}

CurrencyTotal CurrencyTotal::notHeldByRecord()
{
    CurrencyTotal total;
    total.m_beyondRecord = true;
    return total;
}

Currency CurrencyTotal::value() const
{
    // m_units may reach ±2^120, so saturated gives the nearer end of the type.
    return Currency::fromUnits(saturated(m_units));
}

void CurrencyTotal::add(__int128 units, bool overflowed)
{
    // The type flag sticks once set: a sum that leaves the type and comes back in still counts as
    // overflowed.
    m_units = clampedWide(m_units + units);
    m_beyondType = m_beyondType || overflowed || outsideType(m_units);
}

void CurrencyTotal::add(const CurrencyTotal &other, int sign)
{
    // sign is 1 or -1; both of the other total's flags carry over.
    add(sign * other.m_units, other.m_beyondType);
    m_beyondRecord = m_beyondRecord || other.m_beyondRecord;
}

CurrencyTotal CurrencyTotal::fromComputed(double value)
{
    CurrencyTotal total;
    // Unlike += for doubles, the value is rounded to the unit with halves to even.
    total.addConverted(Currency::tryFromDouble(value), value);
    return total;
}

void CurrencyTotal::addConverted(const std::optional<Currency> &converted, double value)
{
    // NaN adds nothing but sets the type flag. A finite value too large for the type, or an
    // infinity, adds ±WideLimit, so its sign outweighs any finite sum added later.
    if (converted)
        add(converted->units(), false);
    else if (std::isnan(value))
        add(0, true);
    else  // far beyond the type: only its sign counts
        add(value > 0 ? WideLimit : -WideLimit, true);
}

CurrencyTotal &CurrencyTotal::operator+=(double amount)
{
    addConverted(Currency::tryFromStoredAmount(amount), amount);
    return *this;
}

CurrencyTotal &CurrencyTotal::operator+=(Currency amount)
{
    add(amount.units(), false);
    return *this;
}

CurrencyTotal &CurrencyTotal::operator+=(const CurrencyTotal &other)
{
    add(other, 1);
    return *this;
}

CurrencyTotal CurrencyTotal::operator+(const CurrencyTotal &other) const
{
    CurrencyTotal sum = *this;
    sum += other;
    return sum;
}

CurrencyTotal &CurrencyTotal::operator-=(Currency amount)
{
    // Negated after widening, so MinUnits can be subtracted without overflow.
    add(-__int128(amount.units()), false);
    return *this;
}

CurrencyTotal &CurrencyTotal::operator-=(const CurrencyTotal &other)
{
    add(other, -1);
    return *this;
}

CurrencyTotal CurrencyTotal::operator-(const CurrencyTotal &other) const
{
    CurrencyTotal difference = *this;
    difference -= other;
    return difference;
}

CurrencyTotal CurrencyTotal::abs() const
{
    // A negative total is subtracted from an empty one, so both flags carry over to the result.
    if (m_units >= 0)
        return *this;
    CurrencyTotal magnitude;
    magnitude -= *this;
    return magnitude;
}

double StoredSum(std::initializer_list<double> amounts)
{
    CurrencyTotal sum;
    for (const double amount : amounts)
        sum += amount;
    // Summed as cents, {0.1, 0.2} gives the double nearest 0.3, where plain addition gives
    // 0.30000000000000004. On overflow, the plain double sum keeps a size and sign that the units
    // cannot.
    if (!sum.overflowed())
        return sum.value().toDouble();
    double plain = 0;
    for (const double amount : amounts)
        plain += amount;
    return plain;
}

Currency Currency::abs() const
{
    return m_units < 0 ? -*this : *this;
}

Currency Currency::floor() const
{
    // floorDiv rounds toward minus infinity: -1.5 gives -2.
    return fromUnits(saturated(__int128(floorDiv(m_units, UnitsPerOne)) * UnitsPerOne));
}

Currency Currency::flooredToCents() const
{
    constexpr qint64 cent = UnitsPerOne / 100;
    // -1.2345 (-12345 units) becomes -124 cents, so -1.24.
    return fromUnits(saturated(__int128(floorDiv(m_units, cent)) * cent));
}

Currency Currency::roundedHalfUpToCents() const
{
    constexpr qint64 cent = UnitsPerOne / 100;
    // x + 0.005 and the rest stay exact in ten-thousandths.
    const qint64 shifted = saturated(__int128(m_units) + cent / 2);
    // Halves go up, not away from zero: 1.2350 becomes 1.24, but -1.2350 shifts to -12300 units
    // and so gives -1.23.
    return fromUnits(saturated(__int128(floorDiv(shifted, cent)) * cent));
}

// ---- Roundings ---------------------------------------------------------------

double RoundToCurrency(double value)
{
    const auto c = Currency::tryFromDouble(value);
    // NaN and infinities come back unchanged.
    return c ? c->toDouble() : value;
}

Currency RowVat(Currency taxable, double rate)
{
    // Rounded twice: to the unit with ties to even, then to cents with halves up.
    const Currency p = Currency::fromDouble(taxable.toDouble() * rate / 100.0);
    return p.roundedHalfUpToCents();
}

double ScaledFloor(double value, int decimals, double addend)
{
    const double scale = std::pow(10.0, decimals);
    // The product is rounded as a double before the floor. With decimals 1 and addend 0.5, 1.25
    // gives floor(13) / 10 = 1.3.
    return std::floor(value * scale + addend) / scale;
}

double RoundHalfUpToCents(double value)
{
    return ScaledFloor(value, 2, 0.5);
}

double RoundHalfUpToWhole(double value)
{
    // Halves go up, so -2.5 gives -2.
    return std::floor(value + 0.5);
}

double FloorToCents(double value)
{
    return ScaledFloor(value, 2);
}

double RoundHalfToEven(double value)
{
    // NaN and infinities come back unchanged.
    return std::isfinite(value) ? nearestEven(value) : value;
}

// ---- Texts -------------------------------------------------------------------

QString Str(double value)
{
    // A non-negative value starts with a space where a negative one has '-'; negative zero counts
    // as zero.
    const QChar sign = std::signbit(value) && value != 0.0 ? QLatin1Char('-') : QLatin1Char(' ');
    if (value == 0.0)
        return QStringLiteral(" 0");
    if (!std::isfinite(value))
        return sign + QString::number(std::fabs(value));
    // A whole number below 10^15 shows all its digits and no point: what the
    // digits below give, without them (document numbers and rates, every line).
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return sign + QString::number(qint64(std::fabs(value)));

    // Trailing zeros are dropped: 0.1 gives digits "1" and exponent -1.
    DecimalDigits d = decimalDigits(std::fabs(value));
    while (d.digits.size() > 1 && d.digits.endsWith(QLatin1Char('0')))
        d.digits.chop(1);

    QString body;
    // Exponents below -4 or from 15 up use E notation with at least two exponent digits: 1.5e-5
    // gives " 1.5E-05".
    if (d.exponent < -4 || d.exponent >= 15) {
        body = d.digits.left(1);
        if (d.digits.size() > 1)
            body += QLatin1Char('.') + d.digits.mid(1);
        body += QStringLiteral("E%1%2")
                    .arg(QLatin1Char(d.exponent < 0 ? '-' : '+'))
                    .arg(std::abs(d.exponent), 2, 10, QLatin1Char('0'));
    } else if (d.exponent < 0) {
        // A value below one has no leading zero: 0.05 gives " .05".
        body = QLatin1Char('.') + QString(-d.exponent - 1, QLatin1Char('0')) + d.digits;
    } else {
        const int integerDigits = d.exponent + 1;
        // Happens when 15-digit rounding carries into a whole number: 99999999999999.99 becomes
        // 1.00000000000000e+14 and shows as " 100000000000000".
        if (d.digits.size() <= integerDigits) {
            body = d.digits + QString(integerDigits - d.digits.size(), QLatin1Char('0'));
        } else {
            body = d.digits.left(integerDigits) + QLatin1Char('.') + d.digits.mid(integerDigits);
        }
    }
    return sign + body;
}

QString PlainNumber(double value)
{
    const QString text = Str(value);
    // Only the leading space of a non-negative number is dropped; a minus stays.
    return text.startsWith(QLatin1Char(' ')) ? text.mid(1) : text;
}

double Val(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto at = [&](qsizetype k) { return k < n ? text[k] : QChar(); };
    // Leading blanks are skipped. Then come an optional sign, digits, a point and more digits; the
    // rest is ignored. For example, "  -12.5D2xyz" is read as "-12.5e2", so -1250.
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')
                     || text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')))
        ++i;

    QByteArray number;
    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
        number += char(text[i++].unicode());
    int mantissaDigits = 0;
    while (isAsciiDigit(at(i))) {
        number += char(text[i++].unicode());
        ++mantissaDigits;
    }
    if (at(i) == QLatin1Char('.')) {
        number += '.';
        ++i;
        while (isAsciiDigit(at(i))) {
            number += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    // Text with no mantissa digit, such as "." or "-", gives 0.
    if (mantissaDigits == 0)
        return 0.0;

    const QChar e = at(i).toUpper();
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
        qsizetype k = i + 1;
        QByteArray exponent = "e";
        if (at(k) == QLatin1Char('+') || at(k) == QLatin1Char('-'))
            exponent += char(text[k++].unicode());
        // An E or D with no digits after it is left out, so "3E" reads as 3.
        if (isAsciiDigit(at(k))) {
            while (isAsciiDigit(at(k)))
                exponent += char(text[k++].unicode());
            number += exponent;
        }
    }
    const double value = std::strtod(number.constData(), nullptr);
    // Overflow, as in "1E999", makes strtod give an infinity, which is returned as 0.
    return std::isfinite(value) ? value : 0.0;
}

namespace {

// A number given by its decimal digits (the integer part and the fraction, no
// sign) through the parsed mask, halves away from zero.
QString formatDigits(bool negative, QString integerDigits, QString fraction, const ParsedMask &m)
{
    // Half away from zero on the decimal form: the digit after the last kept one.
    const bool roundUp = fraction.size() > m.maxDecimals
        && fraction[m.maxDecimals] >= QLatin1Char('5');
    fraction = fraction.left(m.maxDecimals);
    fraction += QString(m.maxDecimals - fraction.size(), QLatin1Char('0'));
    // Rounding works on the decimal text, and the carry can run into the integer part. For
    // example, 9.995 with two decimals increments "999" to "1000", giving integer "10" and
    // fraction "00".
    if (roundUp) {
        const QString all = incremented(integerDigits + fraction);
        integerDigits = all.left(all.size() - m.maxDecimals);
        fraction = all.right(m.maxDecimals);
    }
    QString decimals = fraction;

    // Trailing zeros are cut down to the mask's minimum number of decimals.
    while (decimals.size() > m.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    while (integerDigits.size() > 1 && integerDigits.startsWith(QLatin1Char('0')))
        integerDigits.remove(0, 1);
    // With no '0' before the point in the mask, a zero integer part disappears: "#.##" shows 0.5
    // as ",5".
    if (integerDigits == QLatin1String("0") && m.minIntegerDigits == 0)
        integerDigits.clear();
    if (integerDigits.size() < m.minIntegerDigits)
        integerDigits.prepend(QString(m.minIntegerDigits - integerDigits.size(), QLatin1Char('0')));

    QString text = m.grouping ? grouped(integerDigits) : integerDigits;
    if (m.hasPoint)
        text += QLatin1Char(',') + decimals;

    const QString shown = integerDigits + decimals;
    // A value that rounds to all zeros gets no minus sign: -0.001 with mask "0.00" gives "0,00".
    const bool zero = std::all_of(shown.cbegin(), shown.cend(),
                                  [](QChar c) { return c == QLatin1Char('0'); });
    if (negative && !zero)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

QString FormatNumber(double value, const QString &mask)
{
    const ParsedMask m = parseMask(mask);
    const bool negative = std::signbit(value);
    // NaN and infinities are formatted as zero.
    if (!std::isfinite(value) || value == 0.0)
        return formatDigits(negative, QStringLiteral("0"), QString(), m);
    const DecimalDigits d = decimalDigits(std::fabs(value));
    // A value below one has integer "0" and a fraction led by -exponent-1 zeros before its digits.
    if (d.exponent < 0)
        return formatDigits(negative, QStringLiteral("0"),
                            QString(-d.exponent - 1, QLatin1Char('0')) + d.digits, m);
    // Only 15 significant digits are kept, and the integer part is padded with zeros past them:
    // 1e20 gives 21 digits, 1 followed by zeros.
    const int count = d.exponent + 1;
    QString integerDigits = d.digits.left(count);
    if (integerDigits.size() < count)
        integerDigits += QString(count - integerDigits.size(), QLatin1Char('0'));
    return formatDigits(negative, integerDigits, d.digits.mid(count), m);
}

QString FormatNumber(Currency value, const QString &mask)
{
    // Every digit the type holds: a double's 15 would round 19.999.999.999.999,98 to 20.000....
    const qint64 units = value.units();
    // The magnitude is taken as unsigned, so MinUnits negates without overflow.
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    const quint64 perOne = quint64(Currency::UnitsPerOne);
    // The fraction always has four digits, ten-thousandths: units 12345 give "1" and "2345".
    return formatDigits(units < 0, QString::number(magnitude / perOne),
                        QStringLiteral("%1").arg(magnitude % perOne, 4, 10, QLatin1Char('0')),
                        parseMask(mask));
}

QString FormatTotal(const CurrencyTotal &sum, const QString &mask, int width)
{
    // An overflowed total fills the width with asterisks instead of a number.
    return sum.overflowed() ? QString(width, QLatin1Char('*')) : FormatNumber(sum.value(), mask);
}

QString FormatStoredAmount(double amount, const QString &mask)
{
    // A stored amount is rounded to the cent first, so 0.125 with two decimals shows "0,13"; only
    // amounts beyond the type take the double's 15-digit path.
    const std::optional<Currency> cents = Currency::tryFromStoredAmount(amount);
    return cents ? FormatNumber(*cents, mask) : FormatNumber(amount, mask);
}

QString TypedAmountText(double value, ZeroShown zero)
{
    // Negative zero also equals 0, so it is blanked too.
    if (value == 0 && zero == ZeroShown::Blank)
        return QString();
    return FormatNumber(value, QStringLiteral("#,##0.00"));
}

QString RightAligned(const QString &text, int width)
{
    // Text longer than the width is returned whole, not cut.
    return text.rightJustified(width, QLatin1Char(' '));
}

QString LeftAligned(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

QString ZeroPadded(const QString &text, int width)
{
    return text.rightJustified(width, QLatin1Char('0'));
}

QString WidestTotalText()
{
    // With MaxAmountIntegerDigits 2, the value is -9999, shown as "-9.999,00": the minus sign, the
    // group dots and the decimals all count toward the width.
    return TypedAmountText(-(std::pow(10.0, MaxAmountIntegerDigits + 2) - 1));
}
