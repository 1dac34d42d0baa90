/*
 * Wraps the focus hooks of the field rules so that each form handler runs only while the guard is
 * enabled. A leave handler also runs only while the focus stays in the form's window. Refocusing a
 * refused field is deferred to the next turn of the event loop.
 */
#include "forms/entryformguard.h"

#include "forms/fieldrules.h"
#include "platform/ui/dialogs.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace Forms {

bool EntryFormGuard::focusStaysInWindow() const
{
    return m_enabled && FocusStaysInForm(m_form);
}

void EntryFormGuard::onLeave(QWidget *field, std::function<void()> handler) const
{
    // The gate is checked when the focus leaves, so a later Pause or setEnabled(false) still stops
    // the handler.
    OnLeave(field, [this, handler = std::move(handler)] {
        if (focusStaysInWindow())
            handler();
    });
}

void EntryFormGuard::onEnter(QWidget *field, std::function<void()> handler) const
{
    OnEnter(field, [this, handler = std::move(handler)] {
        if (m_enabled)
            handler();
    });
}

void EntryFormGuard::refocus(QWidget *field, std::function<bool()> stillWanted) const
{
    // Counted when asked for, even if the deferred call later does nothing.
    ++m_refocusRequests;
    // With the field as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, field, [this, field, stillWanted = std::move(stillWanted)] {
        if (!m_enabled || (stillWanted && !stillWanted()))
            return;
        if (m_reactivate) {
            if (IsWindowClosing(m_form))
                return;
            m_form->activateWindow();
        }
        field->setFocus(Qt::OtherFocusReason);
    });
}

bool RefuseNonDigitKey(const QKeyEvent *event)
{
    const QString text = event->text();
    // Backspace, keys with no single printable character, and Ctrl or Meta shortcuts pass to the
    // field.
    if (event->key() == Qt::Key_Backspace || text.size() != 1 || !text.at(0).isPrint()
        || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    if (text.at(0) >= u'0' && text.at(0) <= u'9')
        return false;
    Ui::dialogs().beep();
    return true;
}

} // namespace Forms
