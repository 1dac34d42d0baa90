#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class QRadioButton;
class Session;

// "Stampa Piano dei Conti": the chart with its totals, to the printer or preview.
class STPC : public QWidget {
    Q_OBJECT

public:
    explicit STPC(Session &session, QWidget *parent = nullptr);

    QRadioButton *Option1 = nullptr;  // "Alfabetico"
    QRadioButton *Option2 = nullptr;  // "Per mastro"
    QCheckBox *Check1 = nullptr;      // "Clienti"
    QCheckBox *Check2 = nullptr;      // "Fornitori"
    QCheckBox *Check3 = nullptr;      // "Anteprima di stampa"
    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();

    Session &m_session;
};
