/*
 * Binds the chart windows' amount fields and their display text to the shared amount-field helpers
 * and the chart's amount format.
 */
#include "accounts/chartfields.h"

#include "accounts/chart.h"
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
    Forms::MakeAmountField(field, ChartAmountFormat);
}

} // namespace ChartFields
