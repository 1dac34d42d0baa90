#pragma once

#include "journal/countercorrections.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Session;

namespace Journal {

// "Progressivi contabili": the protocol and receipt numbers of the nine VAT
// registers, correctable, and how far the registers and the journal book have
// been printed for good.
class PROGRES : public QWidget {
    Q_OBJECT
public:
    PROGRES(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;          // column header
    QList<QLabel *> Label3;            // Label3(0..8): row captions "1".."9"
    QList<QLineEdit *> nprot;          // register n at n - 1, objectName "nprot(n)"
    QList<QLineEdit *> Ncorr;          // "Ncorr(n)"
    QList<QLabel *> ria;               // "ria(n)"
    QList<QLabel *> riv;               // "riv(n)"
    QLabel *Label2 = nullptr;          // journal book printed up to
    QPushButton *command1 = nullptr;   // "&Variazione"
    QPushButton *Command2 = nullptr;   // "OK"

    void Form_Load();
    void command1_Click();
    void Command2_Click();

private:
    void setEditable(bool editable);

    Session &m_session;
    CountersView m_shown;
};

} // namespace Journal
