#include "parties/partyfields.h"

#include "forms/fieldrules.h"
#include "platform/ui/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace Parties {

namespace {

class DigitsFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
            || key->key() == Qt::Key_Backspace || key->text().isEmpty()
            || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        const QString text = key->text();
        if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))
            return false;
        Ui::dialogs().beep();
        return true;
    }
};

} // namespace

void MakeDigitsField(QLineEdit *field, int maxLength)
{
    Forms::LimitText(field, maxLength);
    field->installEventFilter(new DigitsFilter(field));
    // A paste brings no key: whatever is not a digit is dropped from it.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &text) {
        QString digits = text;
        digits.removeIf([](QChar c) { return c < QLatin1Char('0') || c > QLatin1Char('9'); });
        if (digits != text)
            field->setText(digits);
    });
}

void UpperCaseOnLeave(QLineEdit *field)
{
    Forms::OnLeave(field, [field] { field->setText(field->text().toUpper()); });
}

} // namespace Parties
