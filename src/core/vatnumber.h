#pragma once

#include <QChar>
#include <QString>

// Italian VAT numbers (partita IVA): eleven digits, the last a check digit.

// The check digit of the first ten digits, or a null QChar when first10 is not
// ten digits.
QChar VatNumberCheckDigit(const QString &first10);
// True for the empty text and for eleven digits, not all zeros, whose last digit
// is the check digit of the first ten.
bool IsAcceptableVatNumber(const QString &vatNumber);
// Beeps and shows "La partita iva inserita non è corretta" (information icon,
// the application's title) when the number is not acceptable. It only informs:
// the caller stores the number whatever the outcome.
void WarnIfInvalidVatNumber(const QString &vatNumber);
