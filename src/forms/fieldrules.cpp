#include "forms/fieldrules.h"

#include "forms/amountfield.h"
#include "forms/datefield.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace Forms {

namespace {

constexpr char ClosingProperty[] = "ledranoClosing";
constexpr char WatchedProperty[] = "ledranoCloseWatched";
constexpr char LimitedProperty[] = "ledranoLimitedText";
constexpr char ClosingButtonProperty[] = "ledranoClosingButton";
constexpr char DigitsProperty[] = "ledranoDigitsField";
constexpr char PastedPrefixProperty[] = "ledranoPastedPrefix";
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

// The characters `field` still takes in place of its selection.
int roomIn(const QLineEdit *field)
{
    return qMax(0, field->maxLength() - int(field->text().size() - field->selectedText().size()));
}

// Whether `field` takes `inserted` in place of its selection or at its caret:
// within its length and, where its validator says which texts it takes (a
// digits field), one of those.
bool takes(const QLineEdit *field, const QString &inserted)
{
    if (inserted.size() > roomIn(field))
        return false;
    const QValidator *validator = field->validator();
    if (!validator)
        return true;
    QString text = TextWithInserted(field, inserted);
    int caret = 0;
    return validator->validate(text, caret) != QValidator::Invalid;
}

// What goes past a field's length is never cut without a word: a key typed
// at the length beeps and is refused, a paste beeps for what it leaves out.
// A paste by the keys is made here, so that the characters the field drops
// take no room; an input method, the middle button and a drop are Qt's own,
// and beep when they bring more than there is room for. A digits field takes
// a key, a paste, an input method's text or the middle button's whole or not
// at all, with a beep. Installed on the application, it sees a field's keys
// before any handler of the windows (a type-ahead among them) can put a text
// in the field that it would cut. Dates (their mask, or their blanks typed
// over) and amounts keep rules of their own.
class LengthGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QLineEdit *field = TypableFieldOf(watched, event, {QEvent::KeyPress, QEvent::InputMethod,
                                                           QEvent::MouseButtonRelease, QEvent::Drop});
        if (!field || !field->property(LimitedProperty).toBool() || !field->inputMask().isEmpty()
            || qobject_cast<DateField *>(field) || IsAmountField(field))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPressed(field, static_cast<QKeyEvent *>(event));
        case QEvent::InputMethod:
            return composed(field, static_cast<QInputMethodEvent *>(event)->commitString());
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::MiddleButton)
                return false;
            if (IsDigitsField(field))
                return PasteSelectionAt(field, mouse->position());
            if (QGuiApplication::clipboard()->supportsSelection())
                beepBeyond(QGuiApplication::clipboard()->text(QClipboard::Selection),
                           field->maxLength() - int(field->text().size()));
            return false;
        }
        case QEvent::Drop: {
            // A text moved within the field takes no more room.
            const auto *drop = static_cast<QDropEvent *>(event);
            if (drop->source() != field && drop->mimeData())
                beepBeyond(drop->mimeData()->text(), field->maxLength() - int(field->text().size()));
            return false;
        }
        default:
            return false;
        }
    }

private:
    static bool keyPressed(QLineEdit *field, const QKeyEvent *key)
    {
        if (key->matches(QKeySequence::Paste)) {
            PasteIntoField(field, QGuiApplication::clipboard()->text());
            return true;
        }
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false;
        if (IsDigitsField(field) && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Ui::dialogs().beep();
            return true;
        }
        const QString typed = WithoutRefusedCharacters(key->text());
        if (typed.isEmpty() || takes(field, typed))
            return false;
        Ui::dialogs().beep();
        return true;
    }

    // An input method hands over whole strings: a digits field takes one
    // whole or refuses it, any other field keeps what its length takes.
    static bool composed(QLineEdit *field, const QString &committed)
    {
        const QString text = WithoutRefusedCharacters(committed);
        if (!IsDigitsField(field)) {
            beepBeyond(text, roomIn(field));
            return false;
        }
        if (text.isEmpty() || takes(field, text))
            return false;
        Ui::dialogs().beep();
        return true;
    }

    static void beepBeyond(const QString &text, int room)
    {
        if (WithoutRefusedCharacters(text).size() > room)
            Ui::dialogs().beep();
    }
};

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

void InstallLengthGuard()
{
    static QPointer<LengthGuard> guard;
    if (guard || !qApp)
        return;
    guard = new LengthGuard(qApp);
    qApp->installEventFilter(guard);
}

void MakeDigitsField(QLineEdit *field, int length, const DigitsRule &rule)
{
    LimitText(field, length);
    delete field->validator();
    const QString digits = QStringLiteral("[%1-9]{0,%2}").arg(rule.lowest).arg(length);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(digits), field));
    // A dropped text would be cut to the length without a word.
    field->setAcceptDrops(false);
    field->setProperty(DigitsProperty, true);
    field->setProperty(PastedPrefixProperty, rule.pastedPrefix);
}

bool IsDigitsField(const QLineEdit *field)
{
    return field->property(DigitsProperty).toBool();
}

QString TextWithInserted(const QLineEdit *field, const QString &inserted)
{
    QString text = field->text();
    if (field->hasSelectedText())
        return text.replace(field->selectionStart(), field->selectedText().size(), inserted);
    return text.insert(field->cursorPosition(), inserted);
}

void PasteIntoField(QLineEdit *field, const QString &text)
{
    if (field->isReadOnly())
        return;
    if (IsAmountField(field)) {
        PasteIntoAmountField(field, text);
        return;
    }
    QString pasted = WithoutRefusedCharacters(text);
    if (IsDigitsField(field)) {
        pasted = pasted.trimmed();
        if (pasted.isEmpty())
            return;
        const QString prefix = field->property(PastedPrefixProperty).toString();
        if (!prefix.isEmpty() && pasted.startsWith(prefix, Qt::CaseInsensitive))
            pasted.remove(0, prefix.size());
        // The prefix alone is no number either.
        if (pasted.isEmpty() || !takes(field, pasted)) {
            Ui::dialogs().beep();
            return;
        }
    }
    const int room = roomIn(field);
    if (pasted.size() > room) {
        Ui::dialogs().beep();
        pasted.truncate(room);
    }
    if (!pasted.isEmpty() || field->hasSelectedText())
        field->insert(pasted);
}

bool PasteSelectionAt(QLineEdit *field, const QPointF &position)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return false;
    field->deselect();
    field->setCursorPosition(field->cursorPositionAt(position.toPoint()));
    PasteIntoField(field, clipboard->text(QClipboard::Selection));
    return true;
}

QLineEdit *TypableFieldOf(QObject *watched, const QEvent *event,
                          std::initializer_list<QEvent::Type> types)
{
    if (std::find(types.begin(), types.end(), event->type()) == types.end())
        return nullptr;
    auto *field = qobject_cast<QLineEdit *>(watched);
    return field && !field->isReadOnly() ? field : nullptr;
}

bool IsLimitedTextField(const QLineEdit *field)
{
    // A masked field (the dates) takes only what its mask lets in.
    if (!field->inputMask().isEmpty())
        return true;
    return field->property(LimitedProperty).toBool() && field->maxLength() < UnlimitedLength;
}

} // namespace Forms
