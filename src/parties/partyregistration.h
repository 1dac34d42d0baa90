#pragma once

#include "parties/partyentrywindow.h"

namespace Parties {

// Registration of a new customer or supplier: the window stays open for the
// next one after each save.
class PartyRegistration : public PartyEntryWindow {
    Q_OBJECT

public:
    PartyRegistration(Session &session, PartyKind kind, QWidget *parent);

    // The name check when "Ragione sociale" is left.
    void Text1_LostFocus();
    void command1_Click();
};

} // namespace Parties
