/*
 * Holds the state the windows share, the hint-line label and the background picture, each in a
 * function-local static, with the routines that use them. Hints go only to the label given to
 * SetHintLine; because it is held by QPointer, every hint call does nothing once that label is
 * gone. Placement measures the free area the window sits in: the workspace viewport when a
 * sub-window frames it, the screen otherwise. Two filters serve fields and windows: one shows and
 * clears the F5 search hint, one turns the keypad decimal point into a comma.
 */
#include "forms/windowroutines.h"

#include "forms/captionwidth.h"
#include "forms/fieldrules.h"

#include "core/session.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>

namespace Forms {

namespace {

QPointer<QLabel> &hintLine()
{
    // QPointer turns null when the label is deleted, so the hint routines test it before use.
    static QPointer<QLabel> label;
    return label;
}

QPixmap &backgroundPicture()
{
    static QPixmap picture;
    return picture;
}

const QString &searchHint()
{
    static const QString text = QStringLiteral("F5 ricerca facilitata");
    return text;
}

// Shows the search hint on focus-in and clears it on focus-out and on close.
class SearchHintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            ShowSearchHint();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            ClearSearchHint();
            break;
        default:
            break;
        }
        // Never consumes the event; the field still gets its focus and hide events.
        return QObject::eventFilter(watched, event);
    }
};

// The decimal key of the numeric pad becomes the comma key.
// Watches the whole application so fields added later are covered too.
class NumpadCommaFilter : public QObject {
public:
    explicit NumpadCommaFilter(QWidget *window) : QObject(window), m_window(window)
    {
        // The filter is owned by the window, so destroying the window ends its watch over the
        // application.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *target = qobject_cast<QWidget *>(watched);
        // Keys sent to anything outside this window are left alone.
        if (!target || !(target == m_window || m_window->isAncestorOf(target)))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & Qt::KeypadModifier)
            || (key->key() != Qt::Key_Period && key->key() != Qt::Key_Comma
                && key->key() != Qt::Key_Delete))
            return false;
        // The keypad Del shares the key with the decimal point; only the typed
        // point (or the locale's comma) is turned into a comma.
        if (key->key() == Qt::Key_Delete || key->text() == QStringLiteral(","))
            return false;
        // The comma carries no keypad modifier, so when it passes through this same application
        // filter on its way to the target it fails the keypad test above and is not turned again.
        QKeyEvent comma(key->type(), Qt::Key_Comma,
                        key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(","),
                        key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(watched, &comma);
        // True drops the original point key.
        return true;
    }

private:
    QWidget *m_window;
};

// Returns the area a window is placed within and sets *moved to the widget to move: the sub-window
// frame inside the workspace, the window itself otherwise.
QRect freeArea(const QWidget &window, QWidget **moved)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window.parentWidget());
    if (sub && sub->mdiArea()) {
        *moved = sub;
        // The area is in viewport coordinates starting at 0,0, the coordinates sub-windows are
        // moved in.
        return QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
    }
    *moved = const_cast<QWidget *>(&window);
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a fixed 1024×768 rectangle stands in.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void SetHintLine(QLabel *label)
{
    hintLine() = label;
}

QString HintLineText()
{
    return hintLine() ? hintLine()->text() : QString();
}

void ShowHint(const QString &text)
{
    if (hintLine())
        hintLine()->setText(text);
}

void ShowSearchHint()
{
    ShowHint(searchHint());
}

void ClearSearchHint()
{
    ShowHint(QString());
}

void InstallSearchHint(QWidget *field)
{
    if (field)
        field->installEventFilter(new SearchHintFilter(field));
}

void SetFormBackgroundPicture(const QPixmap &picture)
{
    backgroundPicture() = picture;
}

QPixmap FormBackgroundPicture()
{
    return backgroundPicture();
}

void ApplyFormBackground(QWidget &window, const Session &session)
{
    // The closing watch and the caption width apply to every window; the early return below skips
    // only the picture.
    WatchWindowClosing(&window);
    KeepCaptionWhole(window);
    if (!(session.parameters.backgroundStyle > 0) || backgroundPicture().isNull())
        return;
    QPalette palette = window.palette();
    palette.setBrush(QPalette::Window, QBrush(backgroundPicture()));
    window.setPalette(palette);
    // Without auto-fill the Window brush would not be painted behind the window.
    window.setAutoFillBackground(true);
}

void PlaceWindow(QWidget &window)
{
    QWidget *moved = nullptr;
    const QRect area = freeArea(window, &moved);
    const QSize size = moved->frameGeometry().size();
    // Example: in a free area 1000×800 a frame 400×300 goes to x = 300, y = 62.
    moved->move(area.left() + (area.width() - size.width()) / 2,
                area.top() + (area.height() - size.height()) / 8);
}

void CentreWindow(QWidget &window, int offset)
{
    QWidget *moved = nullptr;
    const QRect area = freeArea(window, &moved);
    const QSize size = moved->frameGeometry().size();
    // Example: area 1000 wide, frame 400, offset 100: x = (1000 − 400 − 100) / 2 = 250.
    moved->move(area.left() + (area.width() - size.width() - offset) / 2,
                area.top() + (area.height() - size.height()) / 2);
}

void MapNumpadDecimalToComma(QWidget &window)
{
    new NumpadCommaFilter(&window);
}

void FocusField(QWidget *field)
{
    // Walks up from the field; every ancestor that is a page of a stacked widget is made current,
    // through the tab widget when the stack belongs to one, so pages nested inside pages all turn.
    for (QWidget *w = field; w; w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (!stack)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
    field->setFocus(Qt::OtherFocusReason);
}

void EnsureTempFolder(const Session &session)
{
    // The program folder is joined as it is, so it must already end with a separator; mkpath's
    // result is not checked.
    QDir().mkpath(session.programFolder + QStringLiteral("Temp"));
}

void SetFieldUsable(QWidget *field, bool usable)
{
    field->setEnabled(usable);
    QPalette palette = field->palette();
    // A usable field takes the style's standard base colour, not one set on the window's palette.
    palette.setColor(QPalette::Base, usable ? field->style()->standardPalette().color(QPalette::Base)
                                            : QColor(224, 224, 224));
    field->setPalette(palette);
}

void UpdatePageNumbering(QCheckBox *heading, QCheckBox *numbered, QCheckBox *yearForm,
                         QLineEdit *firstNumber)
{
    // The numbering box is cleared first, so the enables below follow the updated state.
    if (!heading->isChecked())
        numbered->setChecked(false);
    numbered->setEnabled(heading->isChecked());
    SetFieldUsable(firstNumber, numbered->isChecked());
    yearForm->setEnabled(numbered->isChecked());
    if (!numbered->isChecked())
        yearForm->setChecked(false);
}

} // namespace Forms
