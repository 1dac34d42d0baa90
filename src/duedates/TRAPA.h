#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Session;

namespace DueDates {

// "Trasferimento partite aperte": carries the previous year's open items into
// the working year, once.
class TRAPA : public QDialog {
    Q_OBJECT

public:
    explicit TRAPA(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;        // "ATTENZIONE"
    QLabel *Label2 = nullptr;        // "L'operazione può essere effettuata una sola volta"
    QLabel *Label3 = nullptr;        // "Trasferimento partite aperte dall'anno"
    QLabel *Label4 = nullptr;        // the previous year
    QLabel *Label5 = nullptr;        // "all'anno"
    QLabel *Label6 = nullptr;        // the working year
    QPushButton *command1 = nullptr; // "OK"
    QPushButton *Command2 = nullptr; // "&Annulla"

    void command1_Click();

private:
    void Form_Load();

    Session &m_session;
};

} // namespace DueDates
