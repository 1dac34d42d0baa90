#pragma once

#include <QFont>
#include <QWidget>

#include <functional>

class QLineEdit;
class Session;

namespace DueDates {

// What the ledger's child windows share: field handlers that run only while
// the focus moves on inside the window, never once it is closing, and the
// amount fields of the entry and change windows.
class DueWindow : public QWidget {
    Q_OBJECT

protected:
    DueWindow(Session &session, QWidget *parent);

    // `handler` runs when the focus leaves / enters `field` from another
    // control of this window.
    void onLeave(QWidget *field, std::function<void()> handler);
    void onEnter(QWidget *field, std::function<void()> handler);
    // Gives the focus back to `field` once the current focus move is over.
    void refocus(QWidget *field);
    // Puts the focus into `field` for the program's own reasons (after a save,
    // onto the field a refusal names): the field left is not checked, since
    // the user did not leave it.
    void moveFocus(QWidget *field);
    bool isClosing() const { return m_closing; }
    // An amount field: at most eight digits before the decimal comma, two
    // after, a minus sign allowed; leaving it shows the value it holds.
    static void makeAmountField(QLineEdit *field);
    static void commitAmount(QLineEdit *field);
    static QFont listFont();

    void closeEvent(QCloseEvent *event) override;

    Session &m_session;

private:
    bool m_closing = false;
    bool m_movingFocus = false;
};

} // namespace DueDates
