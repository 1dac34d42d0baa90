#pragma once

#include "parties/partyentrywindow.h"

class QLabel;

namespace Parties {

// Change of an existing customer or supplier, named in the party field.
class PartyChangeWindow : public PartyEntryWindow {
    Q_OBJECT

public:
    PartyChangeWindow(Session &session, PartyKind kind, QWidget *parent);

    QLabel *Label27 = nullptr;     // "Cliente:" / "Fornitore::"
    QLineEdit *text17 = nullptr;   // the party to change

    // The party loaded last; "" when none is (any more).
    QString loadedPartyCode() const { return m_loadedPartyCode; }

    // Loads the party named in the party field.
    void text17_LostFocus();
    void command1_Click();

protected:
    QWidget *partyNameField() override;

private:
    void forgetParty();

    QString m_loadedPartyCode;
    QString m_loadedPartyName;
};

} // namespace Parties
