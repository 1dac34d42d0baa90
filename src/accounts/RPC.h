#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class Session;

// "Registrazione Piano dei Conti": new groups, accounts and sub-accounts.
class RPC : public QWidget {
    Q_OBJECT

public:
    explicit RPC(Session &session, QWidget *parent = nullptr);

    QRadioButton *Option1 = nullptr;  // "Mastro"
    QRadioButton *Option2 = nullptr;  // "Conto"
    QRadioButton *Option3 = nullptr;  // "Sottoconto"
    QRadioButton *Option4 = nullptr;  // "Patrimoniale"
    QRadioButton *Option5 = nullptr;  // "Economico"
    QLabel *Label1 = nullptr;         // "Descrizione:"
    QLabel *Label2 = nullptr;         // "Saldo iniziale:"
    QLabel *Label3 = nullptr;         // "Mastro associato" / "Conto associato"
    QLineEdit *Text1 = nullptr;       // description
    QLineEdit *Text2 = nullptr;       // opening balance
    QListWidget *List1 = nullptr;     // groups
    QListWidget *List2 = nullptr;     // accounts
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;         // shown with "Mastro" only
    QPushButton *Command1 = nullptr;  // "&Registra"
    QPushButton *Command2 = nullptr;  // "&Annulla"

private:
    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Command1_Click();
    void Command2_Click();

    void showNatureOptions(bool shown);
    void emptyFields();

    Session &m_session;
    QButtonGroup *m_natureGroup = nullptr;
};
