#pragma once

#include "archives/busydialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class Session;

namespace Archives {

// "Ripristino archivi": puts the files of a backup archive back into the
// program folder, or into another folder.
class BACK2 : public BusyDialog {
    Q_OBJECT

public:
    BACK2(Session &session, QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr;       // "Unità e nome file di backup"
    QPushButton *command1 = nullptr;  // "&Sfoglia"
    QRadioButton *Option1 = nullptr;  // "Posizione originale"
    QRadioButton *Option2 = nullptr;  // "Directory alternativa"
    QLineEdit *text2 = nullptr;
    QPushButton *command4 = nullptr;  // "S&foglia"
    QCheckBox *Check1 = nullptr;      // restore the company registry
    QLabel *Label2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Command2 = nullptr;  // "OK"
    QPushButton *command3 = nullptr;  // "&Annulla"

private:
    void Form_Load();
    void command1_Click();
    void command4_Click();
    void Option_Click();
    void Command2_Click();
    void command3_Click();

    Session &m_session;
};

} // namespace Archives
