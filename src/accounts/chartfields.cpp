#include "accounts/chartfields.h"

#include "core/numbers.h"
#include "forms/amountfield.h"

#include <QLineEdit>

namespace ChartFields {

QString AmountFieldText(double value)
{
    return TypedAmountText(value);
}

void InstallAmountField(QLineEdit *field)
{
    Forms::MakeAmountField(field, {.integerDigits = 9});
}

} // namespace ChartFields
