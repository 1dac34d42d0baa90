#pragma once

#include "core/numbers.h"

#include <QString>

class QLineEdit;

// The number fields of the windows take the decimal comma and show the
// thousands points ("1.234,56"); points may be typed or left out.
namespace Forms {

// What an amount field lets be typed.
struct AmountFormat {
    int integerDigits = MaxAmountIntegerDigits; // digits before the comma, points not counted
    int decimals = 2;                           // digits after it; 0: no comma
    bool allowNegative = true;                  // a leading minus sign
    bool thousandsPoints = true;                // shown among the integer digits
};

// Whether `text` has the form `format` allows, complete or on its way: an
// optional sign, at most integerDigits digits among which points may stand,
// and at most `decimals` digits after one comma.
bool FitsAmountFormat(const QString &text, const AmountFormat &format);

// The text of `value` in the form of `format`: "1.234,56", or "1234" for a
// whole-number field without points.
QString AmountFormatText(double value, const AmountFormat &format);

// Right-aligned, refusing what the format does not allow while typed; on
// leaving it, a number it holds is shown again in its form (an empty field
// stays empty).
void MakeAmountField(QLineEdit *field, const AmountFormat &format);

// Whether `field` was made an amount field, and with which format.
bool IsAmountField(const QLineEdit *field);
AmountFormat AmountFieldFormat(const QLineEdit *field);

} // namespace Forms
