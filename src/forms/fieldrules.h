#pragma once

#include <QEvent>
#include <QString>

#include <functional>
#include <initializer_list>

class QLineEdit;
class QPointF;
class QWidget;

// The rules every field of every window keeps: a handler never runs on a
// window that is closing, a text field never takes more than its length, and
// control characters and bidirectional overrides never reach a field.
namespace Forms {

// True while the window holding `widget` is closing: from its close (by a
// button, the close box or Esc) or from its deletion on, until it is shown
// again. A refused close leaves the window as it was.
bool IsWindowClosing(const QWidget *widget);
// Follows the closing of `window`; every window does this when it loads
// (ApplyFormBackground), and the focus handlers below for their fields' windows.
void WatchWindowClosing(QWidget *window);

// The window `widget` belongs to: its own top-level window or, inside the main
// window's workspace, the child window the workspace frames.
QWidget *FormOf(const QWidget *widget);

// Marks `button` as one that closes its window without keeping what was typed
// ("&Annulla"): moving onto it checks no field.
void SetClosingButton(QWidget *button);

// Whether the focus, just taken from `field`, stays on a control of its window
// that checks what it leaves: false when it went to another window, to the
// frame of the field's own (its close box, its title bar) or to a closing
// button. Nowhere at all counts as staying.
bool FocusStaysInForm(const QWidget *field);

// Runs `handler` when the focus moves from `field` to another control of its
// window (leave: see FocusStaysInForm) or comes to it from one (enter). A
// message box, a pop-up or another window coming in front is no such move,
// and a window that is closing runs no handler at all.
void OnLeave(QWidget *field, std::function<void()> handler);
void OnEnter(QWidget *field, std::function<void()> handler);

// Whether `c` may never be typed into a field: the control characters
// U+0000-U+001F and U+007F and the bidirectional overrides and isolates
// U+202A-U+202E and U+2066-U+2069.
bool IsRefusedCharacter(QChar c);
// `text` without the characters above.
QString WithoutRefusedCharacters(QString text);

// A text field of `length` characters at most: a key typed at the length is
// refused with a beep, a pasted text goes in as far as the length takes it
// and the beep says that the rest was left out, and refused characters are
// dropped whether typed or pasted. Every text field of every window goes
// through this (or through a field kind that does, such as the date and
// amount fields).
void LimitText(QLineEdit *field, int length);

// A field of digits only, at most `length` of them (a document, protocol,
// reference or register number, a postal code, a VAT number), keeping one
// rule for whatever reaches it: a key that is no digit (Enter included), or
// one past the length, beeps and is refused; a pasted text (the paste keys,
// "Incolla" of the edit menu, the middle button) goes in whole or not at all:
// one that is not all digits, or would make the field longer than its length,
// beeps and leaves the field as it was, since part of a number is another
// number.
struct DigitsRule {
    // The lowest digit the field takes: '1' for a register, which is never 0.
    QChar lowest = u'0';
    // A prefix a pasted text may start with, dropped as it goes in, in any
    // case ("IT" before a VAT number copied from an invoice); none when empty.
    QString pastedPrefix = {};
};
void MakeDigitsField(QLineEdit *field, int length, const DigitsRule &rule = {});
bool IsDigitsField(const QLineEdit *field);

// The text `field` would hold with `inserted` in place of its selection or at
// its caret.
QString TextWithInserted(const QLineEdit *field, const QString &inserted);

// Pastes `text` into `field` where its caret or selection is, as the paste
// keys, the middle button and the edit pop-up menu do, by the field's rule:
// an amount field's (forms/amountfield.h), a digits field's (above), or, in
// any other field, the refused characters dropped and what goes beyond the
// field's length left out with a beep.
void PasteIntoField(QLineEdit *field, const QString &text);

// The middle button released over `field` pastes the selection there by the
// field's rule; false when the platform has no selection to paste.
bool PasteSelectionAt(QLineEdit *field, const QPointF &position);

// The line edit `event` is sent to when it is one of `types` and `watched`
// is a line edit that takes typing; nullptr otherwise. The field rules that
// watch the whole application ask this first of every event.
QLineEdit *TypableFieldOf(QObject *watched, const QEvent *event,
                          std::initializer_list<QEvent::Type> types);

// Whether `field` keeps the rules of LimitText (its length set, the refused
// characters dropped): what the windows' tests check field by field.
bool IsLimitedTextField(const QLineEdit *field);

// Installs on the application the rules of LimitText and MakeDigitsField that
// see every field's keys, pastes and drops before the windows' own handlers.
// Part of the start-up (forms/applicationrules.h).
void InstallLengthGuard();

} // namespace Forms
