#pragma once

#include "settlements/settlement.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class Session;

namespace Settlements {

// After a collection or payment, the party's open credit-note due dates: the
// lines the user selects are deleted on "OK"; "&Annulla" (or closing in any
// other way) deletes nothing. "OK" with no line ever chosen does nothing.
class CreditNoteRemovalWindow : public QDialog {
    Q_OBJECT

public:
    QLabel *Label1 = nullptr;          // what the window is for
    QListWidget *List1 = nullptr;      // one line per open credit note, several selectable
    QPushButton *command1 = nullptr;   // "OK"
    QPushButton *Command2 = nullptr;   // "&Annulla"
    QLabel *Label2 = nullptr;          // column heading over the list

protected:
    CreditNoteRemovalWindow(Session &session, SettlementKind kind, const QString &partyCode,
                            QWidget *parent);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();

    Session &m_session;
    const SettlementKind m_kind;
    const QString m_partyCode;
    bool m_placed = false;
    // The user has clicked a line or moved in the list: "OK" acts only then
    // (the list taking the focus makes a line current by itself).
    bool m_lineChosen = false;
};

// The suppliers' credit notes, after a payment.
class SCADNC1 : public CreditNoteRemovalWindow {
    Q_OBJECT
public:
    SCADNC1(Session &session, const QString &partyCode, QWidget *parent = nullptr);
};

// The customers' credit notes, after a collection.
class SCADNC2 : public CreditNoteRemovalWindow {
    Q_OBJECT
public:
    SCADNC2(Session &session, const QString &partyCode, QWidget *parent = nullptr);
};

// Shows the removal window of `kind` for the party modally.
void ShowCreditNoteRemoval(Session &session, SettlementKind kind, const QString &partyCode,
                           QWidget *parent);

} // namespace Settlements
