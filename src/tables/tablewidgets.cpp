/*
 * Turns a line edit into an amount field: setFormat passes the digits, decimals and sign rule to
 * Forms::MakeAmountField, and value and setValue read and write through that field's amount and
 * format.
 */
#include "tables/tablewidgets.h"

#include "forms/amountfield.h"

namespace Tables {

NumberField::NumberField(QWidget *parent) : QLineEdit(parent)
{
    // A new field takes whole numbers of up to nine digits until setFormat changes it.
    setFormat(9, 0);
}

void NumberField::setFormat(int integerDigits, int decimals, bool allowNegative)
{
    // Amounts show their thousands points; whole numbers (counts, sheet numbers) none.
    Forms::MakeAmountField(this, {.integerDigits = integerDigits,
                                  .decimals = decimals,
                                  .allowNegative = allowNegative,
                                  .thousandsPoints = decimals > 0});
}

double NumberField::value() const
{
    // A text that gives no amount, such as an empty one, reads as 0.
    return Forms::AmountFieldAmount(this).value_or(0);
}

void NumberField::setValue(double value)
{
    setText(AmountFormatText(value, Forms::AmountFieldFormat(this)));
}

} // namespace Tables
