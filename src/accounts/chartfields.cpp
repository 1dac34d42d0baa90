#include "accounts/chartfields.h"

#include "accounts/chart.h"
#include "core/numbers.h"
#include "forms/amountfield.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace ChartFields {

namespace {

bool isMoveWithinWindow(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason;
}

class FocusMoveFilter : public QObject {
public:
    FocusMoveFilter(QWidget *field, QEvent::Type type, std::function<void()> handler)
        : QObject(field), m_type(type), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type && isMoveWithinWindow(static_cast<QFocusEvent *>(event)))
            m_handler();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_handler;
};

} // namespace

void OnLeave(QWidget *field, std::function<void()> handler)
{
    field->installEventFilter(new FocusMoveFilter(field, QEvent::FocusOut, std::move(handler)));
}

void OnEnter(QWidget *field, std::function<void()> handler)
{
    field->installEventFilter(new FocusMoveFilter(field, QEvent::FocusIn, std::move(handler)));
}

QString AmountFieldText(double value)
{
    return TypedAmountText(value);
}

void InstallAmountField(QLineEdit *field)
{
    Forms::MakeAmountField(field, {.integerChars = 11, .thousandsPoints = true});
    OnLeave(field, [field] {
        if (field->text().trimmed().isEmpty())
            return;
        if (const std::optional<double> value = ChartAmountValue(field->text()))
            field->setText(AmountFieldText(*value));
    });
}

} // namespace ChartFields
