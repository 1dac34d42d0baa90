#pragma once

#include "settlements/settlementform.h"

#include "journal/revisiondialog.h"

class Session;

namespace Settlements {

// The revision of a collection or payment, opened by the journal browser.
// Opening reads the registration whole and takes it out of the books, then
// says that the due dates are not updated; "&Registra" posts it again under a
// new number and closes, "&Elimina" (or the close box, after confirming)
// leaves it deleted. When the registration is gone or cannot be taken out
// whole, the window says why, deletes nothing and is not shown.
class SettlementRevisionWindow : public Journal::RevisionDialog {
    Q_OBJECT

public:
    SettlementForm *form = nullptr;

    // False when the registration could not be loaded (nothing was deleted).
    bool isLoaded() const { return m_loaded; }

protected:
    SettlementRevisionWindow(Session &session, SettlementKind kind,
                             const QString &registrationNumber, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void stopFieldHandlers() override;

private:
    void Form_Load(const QString &registrationNumber);
    void command1_Click();
    void command4_Click();

    Session &m_session;
    const SettlementKind m_kind;
    bool m_loaded = false;
    bool m_placed = false;
};

// "Revisione incasso fattura".
class MCIF2 : public SettlementRevisionWindow {
    Q_OBJECT
public:
    MCIF2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);
};

// "Revisione pagamento fattura".
class MCPF2 : public SettlementRevisionWindow {
    Q_OBJECT
public:
    MCPF2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);
};

// Open the revision of registration `registrationNumber` modally.
void ShowCollectionRevision(Session &session, const QString &registrationNumber, QWidget *parent);
void ShowPaymentRevision(Session &session, const QString &registrationNumber, QWidget *parent);
// Makes the journal browser open "MCIF2" for kind "if" and "MCPF2" for "pf".
void RegisterSettlementRevisions();

} // namespace Settlements
