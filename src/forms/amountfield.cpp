#include "forms/amountfield.h"

#include "forms/fieldrules.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace Forms {

void MakeAmountField(QLineEdit *field, const AmountFormat &format)
{
    QString pattern = (format.allowNegative ? QStringLiteral("-?") : QString())
        + (format.thousandsPoints ? QStringLiteral("[0-9.]") : QStringLiteral("[0-9]"))
        + QStringLiteral("{0,%1}").arg(format.integerChars);
    if (format.decimals > 0)
        pattern += QStringLiteral("(,[0-9]{0,%1})?").arg(format.decimals);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    field->setAlignment(Qt::AlignRight);
    LimitText(field, (format.allowNegative ? 1 : 0) + format.integerChars
                         + (format.decimals > 0 ? 1 + format.decimals : 0));
}

} // namespace Forms
