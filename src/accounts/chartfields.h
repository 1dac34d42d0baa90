#pragma once

#include <QString>

class QLineEdit;

// Field behaviour the chart windows share.
namespace ChartFields {

// An amount field: two decimals, at most nine integer digits, the comma as
// decimal separator, keeping the rule of every amount field.
void InstallAmountField(QLineEdit *field);

// The text an amount shows in an amount field ("1234,50").
QString AmountFieldText(double value);

} // namespace ChartFields
