#pragma once

class QLineEdit;

// Field rules of the customer and supplier windows, beyond those every field
// keeps (forms/fieldrules.h).
namespace Parties {

// The text turns to capitals when the field is left.
void UpperCaseOnLeave(QLineEdit *field);

} // namespace Parties
