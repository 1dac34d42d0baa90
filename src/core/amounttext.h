#pragma once

#include "core/numbers.h"

#include <QMetaType>
#include <QString>

#include <optional>

// The one rule of a typed amount, and its one reader: the amount fields keep
// it while typing and when left, and every save reads a typed amount through
// AmountTextValue. No window, nothing but text: a save tested without its
// window reads as the window does.
//
// The decimal comma and the thousands point: "1.234,56", "1234,56", "-12,5",
// ",5" and "12," are amounts. A point is a thousands point only where it is
// one: a first group of one to three digits, not led by a zero, and then
// groups of exactly three ("1.234.567"). "1234.567", "0.5", "7.5", "1.2.3"
// are no amounts, so a point typed for a decimal point is refused in words,
// never read as a thousand times the amount meant.

// What an amount field lets be typed.
struct AmountFormat {
    int integerDigits = MaxAmountIntegerDigits; // digits before the comma, points not counted
    int decimals = 2;                           // digits after it; 0: no comma
    bool allowNegative = true;                  // a leading minus sign
    bool thousandsPoints = true;                // shown among the integer digits
    // Digits before the comma of a negative amount, where fewer than
    // integerDigits (0: as many).
    int negativeIntegerDigits = 0;

    bool operator==(const AmountFormat &) const = default;
};

// Whether `text` has the form `format` allows, complete or on its way: an
// optional sign, at most integerDigits digits among which single points may
// stand after a digit, and at most `decimals` digits after one comma.
bool FitsAmountFormat(const QString &text, const AmountFormat &format);

// The amount `text` is in `format` (the blanks around it aside): an optional
// minus, digits with no points or grouped as above, then an optional comma
// and at most `decimals` digits, with at least one digit in all and no more
// integer digits than the format takes; 0 for an empty text; std::nullopt
// for anything else ("0,015", "+5", "1.2.3", "-", a minus where the format
// takes none). A negative zero reads as 0. The format left out is the widest
// amount a field takes.
std::optional<double> AmountTextValue(const QString &text, const AmountFormat &format = {});

// The text of `value` in the form of `format`: "1.234,56", or "1234" for a
// whole-number field without points.
QString AmountFormatText(double value, const AmountFormat &format);

// An amount field carries its format as a property of this type.
Q_DECLARE_METATYPE(AmountFormat)

// A VAT rate as the program shows it: no fixed decimals, the decimal comma
// ("20", "10,5").
QString VatRateText(double rate);
