#pragma once

#include "settlements/settlementform.h"

#include <QWidget>

class Session;

namespace Settlements {

// The collection and payment entry window: invoices of one party settled
// through a cash or bank account, posted, then the window is cleared for the
// next settlement (the registration date and the description stay). When the
// party still has open credit-note due dates afterwards, the window offers
// their removal. The fields and their handlers are the form's.
class SettlementWindow : public QWidget {
    Q_OBJECT

public:
    SettlementForm *form = nullptr;

protected:
    SettlementWindow(Session &session, SettlementKind kind, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void command1_Click();
    void command4_Click();

    Session &m_session;
    const SettlementKind m_kind;
    bool m_placed = false;
};

// "Registrazione incasso fattura": customer invoices collected.
class MCIF : public SettlementWindow {
    Q_OBJECT
public:
    explicit MCIF(Session &session, QWidget *parent = nullptr);
};

// "Registrazione pagamento fattura": supplier invoices paid.
class MCPF : public SettlementWindow {
    Q_OBJECT
public:
    explicit MCPF(Session &session, QWidget *parent = nullptr);
};

} // namespace Settlements
