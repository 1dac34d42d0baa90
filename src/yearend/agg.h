#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Session;

namespace YearEnd {

// "Aggiornamento saldi iniziali": the working year's opening balances from the
// previous year's final balances of the patrimonial entries.
class agg : public QDialog {
    Q_OBJECT

public:
    agg(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;         // "Aggiornamento saldi dall'anno "
    QLabel *Label2 = nullptr;         // the previous year
    QLabel *Label3 = nullptr;         // "all'anno "
    QLabel *Label4 = nullptr;         // the working year
    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();

    Session &m_session;
};

} // namespace YearEnd
