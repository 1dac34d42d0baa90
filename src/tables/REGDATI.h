#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class Session;

namespace Tables {

// "Variazione dati aziendali": name, address, city and VAT number of the
// company in use.
class REGDATI : public QWidget {
    Q_OBJECT

public:
    REGDATI(Session &session, QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr;  // "Ragione sociale:"
    QLineEdit *text2 = nullptr;  // "Indirizzo:"
    QLineEdit *text3 = nullptr;  // "Città:"
    QLineEdit *text4 = nullptr;  // "Partita iva:"
    QPushButton *command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();

    Session &m_session;
    QString m_openingName;
};

} // namespace Tables
