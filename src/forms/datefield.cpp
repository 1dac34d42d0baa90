#include "forms/datefield.h"

#include "forms/fieldrules.h"

#include "core/dates.h"
#include "core/session.h"

#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QTimer>
#include <QVariant>

namespace Forms {

namespace {

constexpr int DateLength = 10;
constexpr char DateCaretProperty[] = "ledranoDateCaret";

bool isSlashPosition(int position)
{
    return position == 2 || position == 5;
}

// The text in its ten-character form; anything else starts from the empty mask.
QString masked(const QString &text)
{
    if (text.size() == DateLength && text.at(2) == QLatin1Char('/') && text.at(5) == QLatin1Char('/'))
        return text;
    return QString::fromLatin1(EmptyDateMask);
}

// The focus comes to the field from another one (by Tab, Enter, a handler),
// not by a click in it nor by its window or a pop-up menu giving it back.
bool isEntered(const QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
        && reason != Qt::PopupFocusReason;
}

// A masked date field taking the focus puts the caret on its first blank
// digit, so that typing starts with the day; a whole date is selected instead,
// so that typing replaces it, unless a click placed the caret in it.
class DateCaret : public QObject {
public:
    explicit DateCaret(QLineEdit *field) : QObject(field), m_field(field) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field
            || (event->type() != QEvent::FocusIn && event->type() != QEvent::MouseButtonRelease))
            return false;
        const bool entered =
            event->type() == QEvent::FocusIn && isEntered(static_cast<QFocusEvent *>(event));
        // After the click that may have brought the focus has placed the caret.
        QTimer::singleShot(0, m_field, [field = m_field, entered] {
            const qsizetype blank = field->displayText().indexOf(QLatin1Char('_'));
            if (blank >= 0) {
                field->deselect();
                field->setCursorPosition(int(blank));
            } else if (entered && field->hasFocus()) {
                field->selectAll();
            }
        });
        return false;
    }

private:
    QLineEdit *m_field;
};

} // namespace

DateField::DateField(QWidget *parent)
    : QLineEdit(parent)
{
    setFont(QFont(QStringLiteral("Courier New")));
    LimitText(this, DateLength);
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    switch (event->key()) {
    case Qt::Key_Escape:
        emit escapePressed();
        return;
    case Qt::Key_Backspace:
        eraseBefore();
        return;
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_Up: case Qt::Key_Down:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)
        || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 128) {
        typeDigit(typed.at(0));
        return;
    }
    if (!typed.isEmpty() && typed.at(0).isPrint())
        emit characterRefused();
    event->accept();
}

void DateField::typeDigit(QChar digit)
{
    QString current = masked(text());
    int position = hasSelectedText() ? selectionStart() : cursorPosition();
    if (position < 0 || position > DateLength)
        position = 0;
    if (isSlashPosition(position))
        ++position;
    if (position >= DateLength)
        return;
    current[position] = digit;
    ++position;
    if (isSlashPosition(position))
        ++position;
    setText(current);
    setCursorPosition(position);
}

void DateField::eraseBefore()
{
    QString current = masked(text());
    int position = cursorPosition() - 1;
    if (isSlashPosition(position))
        --position;
    if (position < 0)
        return;
    current[position] = QLatin1Char('_');
    setText(current);
    setCursorPosition(position);
}

void DateField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Entered, not clicked into: a whole date is selected, typing replaces it.
    if (isEntered(event) && !text().contains(QLatin1Char('_')))
        selectAll();
    if (!IsWindowClosing(this))
        emit gotFocus();
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Pop-up menus and the window losing activation are not a move to another field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason
        && !IsWindowClosing(this))
        emit lostFocus();
}

void MakeDateField(QLineEdit *field)
{
    if (!field->inputMask().isEmpty())
        return;
    field->setInputMask(QStringLiteral("00/00/0000;_"));
    // The mask comes and goes (a cleared window takes it off); the caret rule
    // is given once. A field has children of its own: it is marked instead.
    if (!field->property(DateCaretProperty).toBool()) {
        field->setProperty(DateCaretProperty, true);
        field->installEventFilter(new DateCaret(field));
    }
}

QString DateFieldText(const QLineEdit *field)
{
    return field->inputMask().isEmpty() ? field->text() : field->displayText();
}

void ShowDateTemplate(QLineEdit *field, const Session &session)
{
    field->setText(session.dateFieldTemplate);
    field->setCursorPosition(0);
}

void EnterDateField(QLineEdit *field, const Session &session)
{
    // A DateField holds its blanks itself: no mask on top of them.
    if (!qobject_cast<DateField *>(field))
        MakeDateField(field);
    if (IsUntouchedDate(DateFieldText(field), session))
        ShowDateTemplate(field, session);
}

bool IsUntouchedDate(const QString &text, const Session &session)
{
    return text.isEmpty() || text == session.dateFieldTemplate
        || text == QLatin1String(EmptyDateMask);
}

bool CommitRegistrationDate(QLineEdit *field, Session &session)
{
    QString date = DateFieldText(field);
    if (IsUntouchedDate(date, session)) {
        date = session.today;
        field->setText(date);
    }
    QString checked = date;
    if (!ValidateDateInWorkingYear(checked, session))
        return false;
    WarnIfJournalPrinted(session, date);
    return true;
}

} // namespace Forms
