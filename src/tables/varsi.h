#pragma once

#include <QDate>
#include <QDialog>
#include <QList>

class QPushButton;
class QRadioButton;
class Session;

namespace Tables {

class NumberField;

// "Variazione saldo liquidazione iva": overwrites the carried VAT balance of
// one month or one quarter.
class varsi : public QDialog {
    Q_OBJECT

public:
    // `today` chooses the month and quarter preselected; by default the
    // computer's date as the window opens.
    varsi(Session &session, QWidget *parent = nullptr, const QDate &today = {});

    NumberField *Text1 = nullptr;  // "Nuovo saldo:"
    QRadioButton *Option1 = nullptr;  // "Mensile"
    QRadioButton *Option2 = nullptr;  // "Trimestrale"
    QList<QRadioButton *> mese;       // mese1 .. mese12, index 0 = January
    QList<QRadioButton *> trim;       // trim1 .. trim4
    QPushButton *command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    void Form_Load(const QDate &today);
    void command1_Click();
    void Command2_Click();

    Session &m_session;
};

} // namespace Tables
