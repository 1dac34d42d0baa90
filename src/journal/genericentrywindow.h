#pragma once

#include <QList>
#include <QString>

#include <utility>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class Session;

namespace Journal {

class GenericEntryForm;

// What the generic entry window and its revision window share: the form, its
// fields under the window's own names and the row of buttons under it.
class GenericEntryWindow {
public:
    GenericEntryForm *form = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *text2 = nullptr;
    QLineEdit *text3 = nullptr;
    QLineEdit *text4 = nullptr;
    QSpinBox *Spin1 = nullptr;

protected:
    explicit GenericEntryWindow(Session &session) : m_session(session) {}
    ~GenericEntryWindow() = default;

    // Puts `entryForm`, a child of `window`, over a row of buttons made, in
    // this order, from their object names and captions; returns the buttons.
    QList<QPushButton *> buildEntryWindow(QWidget *window, GenericEntryForm *entryForm,
                                          const QList<std::pair<QString, QString>> &buttons);
    Session &m_session;
};

} // namespace Journal
