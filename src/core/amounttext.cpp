/*
 * Checks and reads amounts typed with a decimal comma and thousands points, and turns numbers back
 * into that text. FitsAmountFormat judges text while it is being typed, so it lets unfinished
 * forms such as "-" or "1." pass. AmountTextValue takes only finished amounts and returns their
 * value. Both apply the same sign, comma, decimals and digit-limit rules of an AmountFormat,
 * through digitLimit and digitCount.
 */
#include "core/amounttext.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

int digitLimit(const AmountFormat &format, bool negative)
{
    // A negative amount has its own limit only when one is set. With integerDigits 9 and
    // negativeIntegerDigits 7, "-12345678" has 8 digits and is refused, while "12345678" passes.
    return negative && format.negativeIntegerDigits > 0 ? format.negativeIntegerDigits
                                                        : format.integerDigits;
}

int digitCount(const QString &text)
{
    return int(std::count_if(text.cbegin(), text.cend(),
                             [](QChar c) { return c >= u'0' && c <= u'9'; }));
}

} // namespace

bool FitsAmountFormat(const QString &text, const AmountFormat &format)
{
    static const QRegularExpression shape(QStringLiteral("^(-?)([0-9.]*)(?:,([0-9]*))?$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return false;
    const bool negative = !m.captured(1).isEmpty();
    const QString integerPart = m.captured(2);
    const bool comma = m.capturedStart(3) >= 0;
    if ((negative && !format.allowNegative) || (comma && format.decimals == 0)
        || m.captured(3).size() > format.decimals)
        return false;
    const int digits = digitCount(integerPart);
    const int limit = digitLimit(format, negative);
    if (digits > limit)
        return false;
    // Text with no point has passed every rule. With a limit of 3, "123." is refused because no
    // further digit could follow the point.
    if (!integerPart.contains(QLatin1Char('.')))
        return true;
    // A point stands after a digit, never beside another point nor before
    // the comma, and only where another digit may still follow it.
    return format.thousandsPoints && !integerPart.startsWith(QLatin1Char('.'))
        && !integerPart.contains(QLatin1String("..")) && !(comma && integerPart.endsWith(u'.'))
        && !(integerPart.endsWith(u'.') && digits == limit);
}

std::optional<double> AmountTextValue(const QString &text, const AmountFormat &format)
{
    // The integer digits plain, or grouped by thousands points from a first
    // group of one to three digits that no zero leads.
    static const QRegularExpression amount(
        QStringLiteral("^(-?)([0-9]*|[1-9][0-9]{0,2}(?:\\.[0-9]{3})+)(?:,([0-9]*))?$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    const QRegularExpressionMatch m = amount.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    const bool negative = !m.captured(1).isEmpty();
    QString integerDigits = m.captured(2);
    const QString decimals = m.captured(3);
    const bool comma = m.capturedStart(3) >= 0;
    if (integerDigits.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    if (integerDigits.contains(QLatin1Char('.')) && !format.thousandsPoints)
        return std::nullopt;
    integerDigits.remove(QLatin1Char('.'));
    if ((negative && !format.allowNegative) || (comma && format.decimals == 0)
        || decimals.size() > format.decimals
        || digitCount(integerDigits) > digitLimit(format, negative))
        return std::nullopt;
    bool ok = false;
    // The leading and trailing zeros let empty parts still parse: ",5" gives "0.50", "12," gives
    // "012.0", and "1.234,5" with its points removed gives "01234.50", which reads as 1234.5.
    const double value = (QStringLiteral("0") + integerDigits + QLatin1Char('.') + decimals + QLatin1Char('0'))
                             .toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return (negative ? -value : value) + 0.0;  // "-0" is 0
}

QString AmountFormatText(double value, const AmountFormat &format)
{
    // The mask handed to FormatNumber is "#,##0.00" with points and decimals 2, and just "0" with
    // no points and no decimals.
    QString mask = format.thousandsPoints ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (format.decimals > 0)
        mask += QLatin1Char('.') + QString(format.decimals, QLatin1Char('0'));
    return FormatNumber(value, mask);
}

QString VatRateText(double rate)
{
    // Up to 15 significant digits with no trailing zeros, then the point becomes a comma: 10.5
    // gives "10,5" and 20 gives "20".
    return QString::number(rate, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}
