#include "accounts/chartfields.h"

#include "accounts/chart.h"
#include "core/numbers.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"

#include <QLineEdit>

namespace ChartFields {

QString AmountFieldText(double value)
{
    return TypedAmountText(value);
}

void InstallAmountField(QLineEdit *field)
{
    Forms::MakeAmountField(field, {.integerDigits = 9});
    Forms::OnLeave(field, [field] {
        if (field->text().trimmed().isEmpty())
            return;
        if (const std::optional<double> value = ChartAmountValue(field->text()))
            field->setText(AmountFieldText(*value));
    });
}

} // namespace ChartFields
