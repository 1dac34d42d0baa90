#pragma once

#include <QDialog>
#include <QList>

#include <initializer_list>

class QPushButton;

namespace Archives {

// A modal archive window that must not be left while it works: its files kept
// open are closed, or a disc is being written. While busy its buttons are
// disabled and the close box and Esc do nothing.
class BusyDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

    bool isBusy() const { return m_busy; }

protected:
    // The buttons that go dead while busy.
    void setBusyButtons(std::initializer_list<QPushButton *> buttons);
    void setBusy(bool busy);

    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QList<QPushButton *> m_buttons;
    bool m_busy = false;
};

} // namespace Archives
