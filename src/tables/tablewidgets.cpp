#include "tables/tablewidgets.h"

#include "core/numbers.h"
#include "forms/amountfield.h"
#include "forms/windowroutines.h"

#include <QEvent>
#include <QLocale>
#include <QMdiSubWindow>

#include <optional>

namespace Tables {

NumberField::NumberField(QWidget *parent) : QLineEdit(parent)
{
    setFormat(9, 0);
}

void NumberField::setFormat(int integerDigits, int decimals, bool allowNegative)
{
    m_decimals = decimals;
    Forms::MakeAmountField(this, {integerDigits, decimals, allowNegative, false});
    setMaxLength(integerDigits + (decimals > 0 ? decimals + 1 : 0) + (allowNegative ? 1 : 0));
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
    setText(QLocale(QLocale::Italian).toString(value, 'f', m_decimals).remove(QLatin1Char('.')));
}

void NumberField::focusOutEvent(QFocusEvent *event)
{
    commit();
    QLineEdit::focusOutEvent(event);
}

void NumberField::commit()
{
    const std::optional<double> parsed = ParseItalianNumber(completeNumber(text()));
    if (parsed)
        setValue(*parsed);
}

namespace {

class PlaceOnShow : public QObject {
public:
    PlaceOnShow(QWidget &window, std::optional<QPoint> at)
        : QObject(&window), m_window(window), m_at(at)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show) {
            m_window.removeEventFilter(this);
            place();
            deleteLater();
        }
        return false;
    }

private:
    void place()
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(m_window.parentWidget());
        if (m_at) {
            (sub ? static_cast<QWidget *>(sub) : &m_window)->move(*m_at);
            return;
        }
        Forms::PlaceWindow(m_window);
    }

    QWidget &m_window;
    std::optional<QPoint> m_at;
};

} // namespace

void PlaceChildWindowOnShow(QWidget &window, const QPoint *at)
{
    new PlaceOnShow(window, at ? std::optional<QPoint>(*at) : std::nullopt);
}

} // namespace Tables
