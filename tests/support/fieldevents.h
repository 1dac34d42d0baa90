#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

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
