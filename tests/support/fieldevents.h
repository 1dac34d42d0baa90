#pragma once

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <QTimer>

// Driving a window's fields as a user does, without a real focus change: the
// window tests send the events the field would get.

// The focus leaves `field` by the Tab key.
inline void leave(QWidget *field)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &event);
}

// The focus comes to `field` by the Tab key.
inline void enter(QWidget *field)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &event);
}

// Enters `field`, puts `text` in it and leaves it.
inline void fill(QLineEdit *field, const QString &text)
{
    enter(field);
    field->setText(text);
    leave(field);
}

inline void pressKey(QWidget *target, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
}

// Types `text` key by key where the caret is.
inline void typeKeys(QWidget *field, const QString &text)
{
    for (QChar c : text)
        pressKey(field, 0, QString(c));
}

// Shows `window` and waits, a while at the most, until it is the active one,
// so that the focus moves in it as the user's does. False if it never was.
inline bool ShowActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != &window && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == &window;
}

// The right button opens the program's edit menu on `field`; its captions,
// then the item `key` chosen as the user does, by the keyboard.
inline QStringList chooseFromEditMenu(QLineEdit *field, const QString &key)
{
    QStringList captions;
    QTimer chooser;
    int tries = 0;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            if (++tries > 200)
                chooser.stop();
            return;
        }
        chooser.stop();
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                captions << action->text();
            if (action->objectName() == key)
                menu->setActiveAction(action);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
    });
    chooser.start(10);
    const QPoint at(5, 5);
    QContextMenuEvent rightButton(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QCoreApplication::sendEvent(field, &rightButton);
    return captions;
}

// Pastes `text` into `field` by the paste keys, as the user does.
inline void pasteByKeys(QWidget *field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(field, &paste);
}

// Pastes the selection `text` into `field` by a click of the middle button at
// its left edge; false where the platform has no selection (offscreen).
inline bool pasteByMiddleButton(QWidget *field, const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return false;
    clipboard->setText(text, QClipboard::Selection);
    const QPointF at(5, 5);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent middle(type, at, field->mapToGlobal(at), Qt::MiddleButton,
                           type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(field, &middle);
    }
    return true;
}
