#include "tables/tablewidgets.h"

#include "core/numbers.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"


namespace Tables {

NumberField::NumberField(QWidget *parent) : QLineEdit(parent)
{
    setFormat(9, 0);
}

void NumberField::setFormat(int integerDigits, int decimals, bool allowNegative)
{
    // Amounts show their thousands points; whole numbers (counts, sheet numbers) none.
    Forms::MakeAmountField(this, {integerDigits, decimals, allowNegative, decimals > 0});
}

namespace {
// A comma typed last and nothing after it still reads as the number before it.
QString completeNumber(QString text)
{
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}
} // namespace

double NumberField::value() const
{
    return AmountFieldValue(completeNumber(text()));
}

void NumberField::setValue(double value)
{
    setText(Forms::AmountFormatText(value, Forms::AmountFieldFormat(this)));
}

void NumberField::focusOutEvent(QFocusEvent *event)
{
    if (!Forms::IsWindowClosing(this))
        commit();
    QLineEdit::focusOutEvent(event);
}

void NumberField::commit()
{
    const std::optional<double> parsed = ParseItalianNumber(completeNumber(text()));
    if (parsed)
        setValue(*parsed);
}

} // namespace Tables
