#pragma once

#include "parties/partykind.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class Session;

namespace Parties {

// The list print of customers or suppliers with the columns ticked.
class PartyListWindow : public QWidget {
    Q_OBJECT

public:
    PartyListWindow(Session &session, PartyKind kind, QWidget *parent);

    QList<QCheckBox *> Check2;        // the fourteen columns, by index
    QCheckBox *Check1 = nullptr;      // "Anteprima di stampa"
    QLabel *Label13 = nullptr;        // the width of a line
    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    void Check2_Click();
    void command1_Click();

private:
    void Form_Load();

    Session &m_session;
    PartyKind m_kind;
};

} // namespace Parties
