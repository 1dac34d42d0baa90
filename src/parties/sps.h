#pragma once

#include "parties/partylistwindow.h"

// "Stampa parametrica clienti": the list of the customers with the columns ticked.
class sps final : public Parties::PartyListWindow {
public:
    explicit sps(Session &session, QWidget *parent = nullptr)
        : PartyListWindow(session, Parties::PartyKind::Customer, parent)
    {
        setObjectName(QStringLiteral("sps"));
    }
};
