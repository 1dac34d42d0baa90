#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class Session;

namespace Ledger {

// "Ricostruzione progressivi": rebuilds the running totals of the whole chart
// from the journal. Modal, opened only with no other window open.
class RICO : public QDialog {
    Q_OBJECT

public:
    explicit RICO(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    void command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();

    Session &m_session;
    bool m_placed = false;
    bool m_running = false;
};

} // namespace Ledger
