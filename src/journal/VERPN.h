#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class Session;

namespace Journal {

// "Verifica prima nota": warns of every day whose journal lines do not balance.
class VERPN : public QWidget {
    Q_OBJECT
public:
    VERPN(Session &session, QWidget *parent = nullptr);

    QPushButton *command1 = nullptr;     // "OK"
    QPushButton *Command2 = nullptr;     // "&Annulla"
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label3 = nullptr;            // "Data"
    QLabel *Label2 = nullptr;            // "Lettura dati"
    QLabel *Label1 = nullptr;            // date of the line last read

    void Form_Load();
    void command1_Click();
    void Command2_Click();
    // Runs the check, shows its warnings and the closing message, and closes.
    void JournalVerification();

private:
    Session &m_session;
};

} // namespace Journal
