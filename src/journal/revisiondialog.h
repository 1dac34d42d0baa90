#pragma once

#include <QDialog>
#include <QString>

namespace Journal {

// The machinery every revision window shares. While such a window opens, its
// registration leaves the journal and the running totals, so closing it any
// way but through its own buttons would leave the registration deleted: the
// close box asks first (default No) and Esc does nothing.
class RevisionDialog : public QDialog {
    Q_OBJECT

public:
    explicit RevisionDialog(QWidget *parent = nullptr) : QDialog(parent) {}

protected:
    // The question the close box asks.
    void setCloseQuestion(const QString &question) { m_closeQuestion = question; }
    // Closes the window from its own buttons, without the question.
    void leave(int result);
    // Stops the field handlers before the window goes; nothing by default.
    virtual void stopFieldHandlers() {}

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_closeQuestion;
    bool m_leaving = false;
};

} // namespace Journal
