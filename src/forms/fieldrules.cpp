#include "forms/fieldrules.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVariant>

namespace Forms {

namespace {

constexpr char ClosingProperty[] = "ledranoClosing";
constexpr char WatchedProperty[] = "ledranoCloseWatched";
constexpr char LimitedProperty[] = "ledranoLimitedText";
constexpr char ClosingButtonProperty[] = "ledranoClosingButton";
// QLineEdit's own length when none was given.
constexpr int UnlimitedLength = 32767;

// Marks a window closing on its close or deletion, and in use again when it
// shows. A close the window refuses is taken back once the event is over.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QWidget *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Close:
            m_window->setProperty(ClosingProperty, true);
            QTimer::singleShot(0, this, [this] {
                if (m_window->isVisible())
                    m_window->setProperty(ClosingProperty, false);
            });
            break;
        case QEvent::Hide:
            // A dialog ending (Esc, a cancel button) hides; a minimised child
            // window shows again and is in use from then on.
            if (m_window->isWindow())
                m_window->setProperty(ClosingProperty, true);
            break;
        case QEvent::DeferredDelete:
            m_window->setProperty(ClosingProperty, true);
            break;
        case QEvent::Show:
            m_window->setProperty(ClosingProperty, false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_window;
};

// Every widget from the field up to its window is watched: a child window's
// own close and its frame's close box reach different widgets.
void watchWindowsOf(QWidget *field)
{
    for (QWidget *w = field; w; w = w->parentWidget()) {
        WatchWindowClosing(w);
        if (w->isWindow())
            break;
    }
}

bool isMoveWithinWindow(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason;
}

class FocusMoveFilter : public QObject {
public:
    FocusMoveFilter(QWidget *field, QEvent::Type type, std::function<void()> handler)
        : QObject(field), m_field(field), m_type(type), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            watchWindowsOf(m_field);
        if (event->type() == m_type && isMoveWithinWindow(static_cast<QFocusEvent *>(event))
            && !IsWindowClosing(m_field)
            && (m_type != QEvent::FocusOut || FocusStaysInForm(m_field)))
            m_handler();
        return false;
    }

private:
    QWidget *m_field;
    QEvent::Type m_type;
    std::function<void()> m_handler;
};

// Drops the refused characters of every edit the user makes, typed or pasted,
// keeping the caret where the text it follows ends.
void dropRefusedCharacters(QLineEdit *field)
{
    const QString text = field->text();
    const QString clean = WithoutRefusedCharacters(text);
    if (clean == text)
        return;
    const int caret = field->cursorPosition();
    const int removedBefore = int(text.left(caret).size() - WithoutRefusedCharacters(text.left(caret)).size());
    field->setText(clean);
    field->setCursorPosition(caret - removedBefore);
}

} // namespace

void WatchWindowClosing(QWidget *window)
{
    if (!window || window->property(WatchedProperty).toBool())
        return;
    window->setProperty(WatchedProperty, true);
    window->installEventFilter(new CloseWatcher(window));
}

bool IsWindowClosing(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(ClosingProperty).toBool())
            return true;
    }
    return false;
}

QWidget *FormOf(const QWidget *widget)
{
    QWidget *w = const_cast<QWidget *>(widget);
    while (w && !w->isWindow()) {
        if (qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
        w = w->parentWidget();
    }
    return w;
}

void SetClosingButton(QWidget *button)
{
    button->setProperty(ClosingButtonProperty, true);
}

bool FocusStaysInForm(const QWidget *field)
{
    const QWidget *to = QApplication::focusWidget();
    if (!to)
        return true;
    if (to->property(ClosingButtonProperty).toBool())
        return false;
    const QWidget *form = FormOf(field);
    return to == form || (form && form->isAncestorOf(to));
}

void OnLeave(QWidget *field, std::function<void()> handler)
{
    field->installEventFilter(new FocusMoveFilter(field, QEvent::FocusOut, std::move(handler)));
}

void OnEnter(QWidget *field, std::function<void()> handler)
{
    field->installEventFilter(new FocusMoveFilter(field, QEvent::FocusIn, std::move(handler)));
}

bool IsRefusedCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x1F || u == 0x7F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString WithoutRefusedCharacters(QString text)
{
    text.removeIf(IsRefusedCharacter);
    return text;
}

void LimitText(QLineEdit *field, int length)
{
    field->setMaxLength(length);
    if (field->property(LimitedProperty).toBool())
        return;
    field->setProperty(LimitedProperty, true);
    QObject::connect(field, &QLineEdit::textEdited, field, [field] { dropRefusedCharacters(field); });
}

bool IsLimitedTextField(const QLineEdit *field)
{
    // A masked field (the dates) takes only what its mask lets in.
    if (!field->inputMask().isEmpty())
        return true;
    return field->property(LimitedProperty).toBool() && field->maxLength() < UnlimitedLength;
}

} // namespace Forms
