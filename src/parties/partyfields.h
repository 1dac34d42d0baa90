#pragma once

class QLineEdit;

// Field rules of the customer and supplier windows, beyond those every field
// keeps (forms/fieldrules.h).
namespace Parties {

// Only the digits and Backspace are typed; any other character, Enter
// included, is discarded with a beep. A paste keeps its digits only.
void MakeDigitsField(QLineEdit *field, int maxLength);

// The text turns to capitals when the field is left.
void UpperCaseOnLeave(QLineEdit *field);

} // namespace Parties
