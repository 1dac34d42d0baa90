#pragma once

#include <QWidget>

class QPushButton;
class Session;

namespace Tables {

class NumberField;

// "Registrazione credito Iva anno precedente": the VAT credit carried from
// the previous year.
class REGCRED : public QWidget {
    Q_OBJECT

public:
    REGCRED(Session &session, QWidget *parent = nullptr);

    NumberField *Text1 = nullptr;  // "Importo:"
    QPushButton *command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();

    Session &m_session;
};

} // namespace Tables
