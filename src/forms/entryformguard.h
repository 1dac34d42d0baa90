#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace Forms {

// What every entry form does around its field handlers, in one place:
//  - gating: a leave handler runs only while the focus stays inside the
//    form's window (a message box, a question or another window taking the
//    focus runs nothing, nor does a closing button), and no handler runs
//    while the form is stopped (the window closing, the program filling the
//    fields by code);
//  - the leave/enter wiring of each field to its handler;
//  - the deferred refocus: a refused field takes the focus back once the
//    focus move in progress (and any box it showed) is over.
// The form owns one guard and routes every handler through it.
class EntryFormGuard {
public:
    explicit EntryFormGuard(QWidget *form) : m_form(form) {}

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }
    // True while the handlers run and the focus moves inside the form's window.
    bool focusStaysInWindow() const;

    // Runs `handler` when the focus leaves `field` for a control of the same
    // window, while the form's handlers run.
    void onLeave(QWidget *field, std::function<void()> handler) const;
    // Runs `handler` when the focus comes to `field` from the same window,
    // while the form's handlers run.
    void onEnter(QWidget *field, std::function<void()> handler) const;
    // The same for a member handler of `owner`.
    template <class Owner>
    void onLeave(QWidget *field, Owner *owner, void (Owner::*handler)()) const
    {
        onLeave(field, [owner, handler] { (owner->*handler)(); });
    }
    template <class Owner>
    void onEnter(QWidget *field, Owner *owner, void (Owner::*handler)()) const
    {
        onEnter(field, [owner, handler] { (owner->*handler)(); });
    }

    // Gives `field` the focus once the focus move in progress is over, unless
    // by then the handlers were stopped or `stillWanted` says no (e.g. the
    // page the field was checked on is gone).
    void refocus(QWidget *field, std::function<bool()> stillWanted = {}) const;
    // How many refocuses were asked for so far: a caller that moves the focus
    // itself learns by it whether the field left refused what it holds.
    int refocusRequests() const { return m_refocusRequests; }
    // A dialog that a message box may have left inactive: the refocus brings
    // it forward again first, and is dropped once the dialog is closing.
    void setRefocusReactivates(bool reactivate) { m_reactivate = reactivate; }

    // Stops the handlers for a scope and puts them back as they were.
    class Pause {
    public:
        explicit Pause(EntryFormGuard &guard) : m_guard(guard), m_was(guard.m_enabled)
        {
            guard.m_enabled = false;
        }
        ~Pause() { m_guard.m_enabled = m_was; }
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        EntryFormGuard &m_guard;
        bool m_was;
    };

private:
    QWidget *m_form;
    bool m_enabled = true;
    bool m_reactivate = false;
    mutable int m_refocusRequests = 0;
};

// A field taking digits only: a printable key that is no digit "0".."9"
// beeps and is dropped (true). Backspace, control keys and shortcuts pass.
bool RefuseNonDigitKey(const QKeyEvent *event);

} // namespace Forms
