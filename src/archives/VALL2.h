#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class Session;

namespace Archives {

// "Ricostruzione indici archivi": rebuilds the chart-of-accounts file of the
// company-year in use.
class VALL2 : public QDialog {
    Q_OBJECT

public:
    VALL2(Session &session, QWidget *parent = nullptr);

    QLabel *Label2 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    // The pause after the first progress line, in milliseconds.
    int firstLinePause = 2000;

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();
    void RebuildChartFile();

    Session &m_session;
};

} // namespace Archives
