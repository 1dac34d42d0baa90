#pragma once

class QLineEdit;

// The number fields of the windows take the decimal comma.
namespace Forms {

// What an amount field lets be typed.
struct AmountFormat {
    int integerChars = 9;        // characters before the comma
    int decimals = 2;            // digits after it; 0: no comma
    bool allowNegative = true;   // a leading minus sign
    bool thousandsPoints = false; // points among the integer characters
};

// Right-aligned, refusing what the format does not allow while typed.
void MakeAmountField(QLineEdit *field, const AmountFormat &format);

} // namespace Forms
