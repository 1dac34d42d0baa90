#include "forms/amountfield.h"

#include "forms/fieldrules.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>
#include <QVariantList>

namespace Forms {
namespace {

constexpr char FormatProperty[] = "ledranoAmountFormat";

class AmountValidator : public QValidator {
public:
    AmountValidator(const AmountFormat &format, QObject *parent)
        : QValidator(parent), m_format(format)
    {
    }

    State validate(QString &input, int &) const override
    {
        return FitsAmountFormat(input, m_format) ? Acceptable : Invalid;
    }

private:
    AmountFormat m_format;
};

int fieldLength(const AmountFormat &format)
{
    const int points = format.thousandsPoints ? qMax(0, format.integerDigits - 1) / 3 : 0;
    return (format.allowNegative ? 1 : 0) + format.integerDigits + points
        + (format.decimals > 0 ? 1 + format.decimals : 0);
}

} // namespace

bool FitsAmountFormat(const QString &text, const AmountFormat &format)
{
    const QString pattern = (format.allowNegative ? QStringLiteral("-?") : QString())
        + (format.thousandsPoints ? QStringLiteral("([0-9][0-9.]*)?") : QStringLiteral("[0-9]*"))
        + (format.decimals > 0 ? QStringLiteral("(,[0-9]{0,%1})?").arg(format.decimals) : QString());
    const QRegularExpression shape(QRegularExpression::anchoredPattern(pattern));
    if (!shape.match(text).hasMatch() || text.contains(QLatin1String("..")))
        return false;
    const QString integerPart = text.section(QLatin1Char(','), 0, 0);
    const auto digits = std::count_if(integerPart.cbegin(), integerPart.cend(),
                                      [](QChar c) { return c.isDigit(); });
    return digits <= format.integerDigits;
}

QString AmountFormatText(double value, const AmountFormat &format)
{
    QString mask = format.thousandsPoints ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (format.decimals > 0)
        mask += QLatin1Char('.') + QString(format.decimals, QLatin1Char('0'));
    return FormatNumber(value, mask);
}

void MakeAmountField(QLineEdit *field, const AmountFormat &format)
{
    delete field->validator();
    field->setValidator(new AmountValidator(format, field));
    field->setAlignment(Qt::AlignRight);
    LimitText(field, fieldLength(format));
    const bool made = IsAmountField(field);
    field->setProperty(FormatProperty, QVariantList{format.integerDigits, format.decimals,
                                                    format.allowNegative, format.thousandsPoints});
    if (made)
        return;
    // Whatever the window does with the number, the field shows it in its form.
    OnLeave(field, [field] {
        if (field->text().trimmed().isEmpty())
            return;
        if (const std::optional<double> value = ParseItalianNumber(field->text()))
            field->setText(AmountFormatText(*value, AmountFieldFormat(field)));
    });
}

bool IsAmountField(const QLineEdit *field)
{
    return field->property(FormatProperty).isValid();
}

AmountFormat AmountFieldFormat(const QLineEdit *field)
{
    const QVariantList values = field->property(FormatProperty).toList();
    if (values.size() != 4)
        return {};
    return {values[0].toInt(), values[1].toInt(), values[2].toBool(), values[3].toBool()};
}

} // namespace Forms
