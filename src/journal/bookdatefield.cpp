/*
 * Makes a line edit behave as a fixed "dd/mm/yyyy" mask. Key presses are sorted into navigation
 * and clipboard keys, which are left to QLineEdit, ASCII digits, which go to typeDigit, backspace,
 * which goes to eraseBefore, and everything else, which is refused. Both editors rebuild the text
 * through masked before changing a character, so a text of any other shape is replaced by the
 * empty mask first.
 */
#include "journal/bookdatefield.h"

#include "core/dates.h"

#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>

namespace Journal {

namespace {

constexpr int DateLength = 10;

bool isSlashPosition(int position)
{
    // Indexes 2 and 5 hold the slashes, and a digit is never written there.
    return position == 2 || position == 5;
}

// The text in its ten-character form; anything else starts from the empty mask.
QString masked(const QString &text)
{
    if (text.size() == DateLength && text.at(2) == QLatin1Char('/') && text.at(5) == QLatin1Char('/'))
        return text;
    return QString::fromLatin1(EmptyDateMask);
}

} // namespace

BookDateField::BookDateField(QWidget *parent)
    : QLineEdit(parent)
{
    setFont(QFont(QStringLiteral("Courier New")));
    setMaxLength(DateLength);
}

void BookDateField::keyPressEvent(QKeyEvent *event)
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
    // isDigit also accepts digits of other scripts; the check below 128 keeps only '0' to '9'.
    if (typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 128) {
        typeDigit(typed.at(0));
        return;
    }
    // Keys without printable text are swallowed silently, and printable ones also raise the
    // refusal signal.
    if (!typed.isEmpty() && typed.at(0).isPrint())
        emit characterRefused();
    event->accept();
}

void BookDateField::typeDigit(QChar digit)
{
    QString current = masked(text());
    // A selection is overwritten from its start, and a cursor outside 0-10 restarts at the first
    // digit.
    int position = hasSelectedText() ? selectionStart() : cursorPosition();
    if (position < 0 || position > DateLength)
        position = 0;
    if (isSlashPosition(position))
        ++position;
    if (position >= DateLength)
        return;
    current[position] = digit;
    // Example: in "1_/__/____" with the caret at 1, typing 5 writes index 1, then the caret skips
    // the slash at 2 and lands on 3. At index 10 the digit is dropped.
    ++position;
    if (isSlashPosition(position))
        ++position;
    setText(current);
    setCursorPosition(position);
}

void BookDateField::eraseBefore()
{
    QString current = masked(text());
    int position = cursorPosition() - 1;
    // Example: with the caret at 3, index 2 is a slash, so index 1 becomes '_' and the caret moves
    // to 1. At caret 0 the index is -1 and nothing changes.
    if (isSlashPosition(position))
        --position;
    if (position < 0)
        return;
    current[position] = QLatin1Char('_');
    setText(current);
    setCursorPosition(position);
}

void BookDateField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

void BookDateField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Pop-up menus and the window losing activation are not a move to another field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit lostFocus();
}

} // namespace Journal
