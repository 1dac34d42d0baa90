/*
 * Checks Italian VAT numbers with the Luhn check digit over the first ten digits, and tells the
 * user through a message box when one fails. The check on the text and the warning are separate,
 * so callers can use the check alone.
 */
#include "core/vatnumber.h"

#include "platform/ui/messages.h"

#include <algorithm>

namespace {

bool allDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        // Only ASCII 0–9 pass, so digitValue() below always gives 0 to 9.
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

} // namespace

QChar VatNumberCheckDigit(const QString &first10)
{
    if (first10.size() != 10 || !allDigits(first10))
        return QChar();
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const int digit = first10[i].digitValue();
        if (i % 2 == 0) {
            sum += digit;           // positions 1, 3, 5, 7, 9
        } else {
            const int doubled = 2 * digit;
            // A digit at an odd index is doubled and the two digits of the result are added: 7
            // gives 14, which counts as 1 + 4 = 5.
            sum += doubled / 10 + doubled % 10;
        }
    }
    // The outer % 10 turns a sum that is already a multiple of ten into 0 rather than 10: a sum of
    // 40 gives check 0, a sum of 37 gives 3.
    const int check = (10 - sum % 10) % 10;
    return QChar(QLatin1Char(char('0' + check)));
}

bool IsAcceptableVatNumber(const QString &vatNumber)
{
    if (vatNumber.isEmpty())
        return true;
    // Eleven zeros would pass the arithmetic (sum 0, check 0), so that value is refused by name.
    if (vatNumber.size() != 11 || !allDigits(vatNumber)
        || vatNumber == QLatin1String("00000000000"))
        return false;
    return vatNumber[10] == VatNumberCheckDigit(vatNumber.left(10));
}

void WarnIfInvalidVatNumber(const QString &vatNumber)
{
    if (IsAcceptableVatNumber(vatNumber))
        return;
    Ui::messages().beep();
    Ui::messages().message(QStringLiteral("La partita iva inserita non è corretta"), QString(),
                           Ui::Icon::Information);
}
