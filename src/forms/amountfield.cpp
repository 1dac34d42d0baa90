#include "forms/amountfield.h"

#include "forms/editpopup.h"
#include "forms/fieldrules.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QValidator>
#include <QVariant>

namespace Forms {
namespace {

constexpr char FormatProperty[] = "ledranoAmountFormat";
constexpr char CheckedOnSaveProperty[] = "ledranoAmountCheckedOnSave";

QString invalidAmountText()
{
    return QStringLiteral("L'importo inserito non è valido");
}

// What may be typed or pasted into a field of `format`: its own form, a
// minus even where no negative amount is taken, and in a whole-number field
// points and a decimal comma, so that "-5", "7.5" or "1234.567" stand as
// typed and are refused in words when the field is left, the typed text as
// the pasted one, rather than lose a key while the digits join (7.5 read as 75).
AmountFormat typingFormat(AmountFormat format)
{
    if (!format.allowNegative) {
        format.negativeIntegerDigits = format.integerDigits;
        format.allowNegative = true;
    }
    if (format.decimals == 0) {
        format.thousandsPoints = true;
        format.decimals = 2;
    }
    return format;
}

bool typable(const QString &text, const AmountFormat &format)
{
    return FitsAmountFormat(text, typingFormat(format));
}

// The longest text the typing rule lets in: sign, digits, a point between
// any two of them, comma and decimals. The rule, not the length, refuses.
int fieldLength(const AmountFormat &fieldFormat)
{
    const AmountFormat format = typingFormat(fieldFormat);
    const int digits = qMax(format.integerDigits, format.negativeIntegerDigits);
    const int points = format.thousandsPoints ? qMax(0, digits - 1) : 0;
    return 1 + digits + points + (format.decimals > 0 ? 1 + format.decimals : 0);
}

class AmountValidator : public QValidator {
public:
    AmountValidator(const AmountFormat &format, QObject *parent)
        : QValidator(parent), m_format(format)
    {
    }

    State validate(QString &input, int &) const override
    {
        return typable(input, m_format) ? Acceptable : Invalid;
    }

private:
    AmountFormat m_format;
};

void sayInvalid()
{
    Ui::dialogs().message(invalidAmountText(), QStringLiteral("Errore"), Ui::Icon::Exclamation);
}

bool checkedOnSave(const QLineEdit *field)
{
    return field->property(CheckedOnSaveProperty).toBool();
}

// Shows the amount `field` holds in its form; false when its text is none.
// A field its window's save checks stands as typed.
bool commitField(QLineEdit *field)
{
    if (field->text().isEmpty() || checkedOnSave(field))
        return true;
    const AmountFormat format = AmountFieldFormat(field);
    const std::optional<double> value = AmountTextValue(field->text(), format);
    if (!value)
        return false;
    const QString shown = AmountFormatText(*value, format);
    if (shown != field->text())
        field->setText(shown);
    return true;
}

// A pasted text goes in whole or not at all.
void pasteWhole(QLineEdit *field, const QString &clipboard)
{
    const QString pasted = clipboard.trimmed();
    if (pasted.isEmpty())
        return;
    if (typable(TextWithInserted(field, pasted), AmountFieldFormat(field)))
        field->insert(pasted);
    else
        sayInvalid();
}

// The one rule of every amount field, ahead of any handler of the windows:
// installed on the application, it sees a field's keys and focus moves before
// the field's own filters do, so a refused text never reaches a window.
class AmountFieldRules : public QObject {
public:
    using QObject::QObject;

    void paste(QLineEdit *field, const QString &clipboard)
    {
        m_refused = {};
        pasteWhole(field, clipboard);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QLineEdit *field =
            TypableFieldOf(watched, event, {QEvent::KeyPress, QEvent::FocusOut, QEvent::InputMethod,
                                            QEvent::ContextMenu, QEvent::MouseButtonRelease});
        if (!field || !IsAmountField(field))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: return keyPressed(field, static_cast<QKeyEvent *>(event));
        case QEvent::FocusOut: return left(field, static_cast<QFocusEvent *>(event));
        case QEvent::InputMethod: return composed(field, static_cast<QInputMethodEvent *>(event));
        case QEvent::ContextMenu: return menuAsked(field, static_cast<QContextMenuEvent *>(event));
        default: return middleClicked(field, static_cast<QMouseEvent *>(event));
        }
    }

private:
    // Where a key was last refused for want of room: while the field and its
    // caret stay so, a point or comma typed next is refused as well, so that
    // "12.345,5" typed into three digits does not become "12.3,5".
    struct Refused {
        QPointer<QLineEdit> field;
        QString text;
        int caret = -1;
        bool operator==(const Refused &) const = default;
    };

    static Refused stateOf(QLineEdit *field)
    {
        return {field, field->text(), field->hasSelectedText() ? -1 : field->cursorPosition()};
    }

    static bool movesOn(const QKeyEvent *key)
    {
        const int k = key->key();
        return (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return
                || k == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier));
    }

    bool keyPressed(QLineEdit *field, QKeyEvent *key)
    {
        if (key->matches(QKeySequence::Paste)) {
            paste(field, QGuiApplication::clipboard()->text());
            return true;
        }
        // Tab and Enter would take the focus on: a text that is no amount
        // keeps it, before any other field's handler runs.
        if (movesOn(key) && !checkedOnSave(field) && !AmountFieldAmount(field)) {
            sayInvalid();
            return true;
        }
        const QString text = key->text();
        if (text.size() != 1 || !text.at(0).isPrint()
            || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)))
            return false;
        // The numeric pad's decimal key types the decimal comma.
        const bool padComma = (key->modifiers() & Qt::KeypadModifier) && text == QLatin1String(".");
        const QChar typed = padComma ? QLatin1Char(',') : text.at(0);
        const bool digit = typed >= u'0' && typed <= u'9';
        const bool numberKey = digit || typed == u'.' || typed == u',';
        const bool afterRefusal = numberKey && m_refused.field && m_refused == stateOf(field);
        if (!afterRefusal
            && typable(TextWithInserted(field, QString(typed)), AmountFieldFormat(field))) {
            m_refused = {};
            if (!padComma)
                return false;
            field->insert(QString(typed));
            return true;
        }
        Ui::dialogs().beep();
        if (digit || afterRefusal)
            m_refused = stateOf(field);
        return true;
    }

    bool left(QLineEdit *field, const QFocusEvent *event)
    {
        m_refused = {};
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason
            || IsWindowClosing(field) || !FocusStaysInForm(field) || !field->isEnabled()
            || !field->isVisible())
            return false;
        if (commitField(field))
            return false;
        // Refused: no handler of the window sees the text, the field has the focus again.
        sayInvalid();
        QTimer::singleShot(0, field, [field] {
            if (!IsWindowClosing(field) && field->isVisible() && field->isEnabled())
                field->setFocus(Qt::OtherFocusReason);
        });
        return true;
    }

    bool composed(QLineEdit *field, const QInputMethodEvent *event)
    {
        if (event->commitString().isEmpty()
            || typable(TextWithInserted(field, event->commitString()), AmountFieldFormat(field)))
            return false;
        Ui::dialogs().beep();
        return true;
    }

    // The program's edit menu, whose "Incolla" keeps the rule of the paste
    // keys (RunPopupCommand).
    bool menuAsked(QLineEdit *field, const QContextMenuEvent *event)
    {
        ShowEditPopupMenu(field, event->globalPos());
        return true;
    }

    // The middle button pastes the selection where it is released.
    bool middleClicked(QLineEdit *field, const QMouseEvent *event)
    {
        return event->button() == Qt::MiddleButton && PasteSelectionAt(field, event->position());
    }

    Refused m_refused;
};

QPointer<AmountFieldRules> &installedRules()
{
    static QPointer<AmountFieldRules> rules;
    return rules;
}

// Whether `field` is part of what `window` shows: hidden by nothing but a
// page of a tab or stack that is not the current one.
bool shownInWindow(const QWidget *field, const QWidget &window)
{
    for (const QWidget *w = field; w && w != &window; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return false;
    }
    return true;
}

} // namespace

void MakeAmountField(QLineEdit *field, const AmountFormat &format)
{
    delete field->validator();
    field->setValidator(new AmountValidator(format, field));
    field->setAlignment(Qt::AlignRight);
    // A dropped text would be cut or refused without a word.
    field->setAcceptDrops(false);
    LimitText(field, fieldLength(format));
    field->setProperty(FormatProperty, QVariant::fromValue(format));
}

void LeaveCheckToSave(QLineEdit *field)
{
    field->setProperty(CheckedOnSaveProperty, true);
}

void InstallAmountFieldRules()
{
    QPointer<AmountFieldRules> &rules = installedRules();
    if (rules || !qApp)
        return;
    rules = new AmountFieldRules(qApp);
    qApp->installEventFilter(rules);
}

void MakeWholeNumberField(QLineEdit *field, int digits)
{
    MakeAmountField(field, {.integerDigits = digits,
                            .decimals = 0,
                            .allowNegative = false,
                            .thousandsPoints = false});
}

bool IsAmountField(const QLineEdit *field)
{
    return field->property(FormatProperty).metaType() == QMetaType::fromType<AmountFormat>();
}

AmountFormat AmountFieldFormat(const QLineEdit *field)
{
    return field->property(FormatProperty).value<AmountFormat>();
}

std::optional<double> AmountFieldAmount(const QLineEdit *field)
{
    return AmountTextValue(field->text(), AmountFieldFormat(field));
}

void PasteIntoAmountField(QLineEdit *field, const QString &text)
{
    if (field->isReadOnly())
        return;
    if (installedRules())
        installedRules()->paste(field, text);
    else
        pasteWhole(field, text);
}

bool CommitAmountFields(QWidget &window)
{
    for (QLineEdit *field : window.findChildren<QLineEdit *>()) {
        if (!IsAmountField(field) || field->isReadOnly() || !field->isEnabled()
            || !shownInWindow(field, window) || commitField(field))
            continue;
        sayInvalid();
        FocusField(field);
        return false;
    }
    return true;
}

} // namespace Forms
