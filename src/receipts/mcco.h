#pragma once

#include "receipts/receiptspanel.h"

#include <QWidget>

class Session;

namespace Receipts {

// "Registrazione corrispettivo": a day's receipts of one VAT register typed
// and posted, then the window is cleared for the next receipts. The fields
// and their handlers are the panel's (shared with the revision "mcco2").
class mcco : public QWidget {
    Q_OBJECT

public:
    mcco(Session &session, QWidget *parent = nullptr);

    ReceiptsPanel *panel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Session &m_session;
    bool m_placed = false;
};

} // namespace Receipts
