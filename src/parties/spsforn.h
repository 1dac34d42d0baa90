#pragma once

#include "parties/partylistwindow.h"

// "Stampa parametrica fornitori": the list of the suppliers with the columns ticked.
class spsforn final : public Parties::PartyListWindow {
public:
    explicit spsforn(Session &session, QWidget *parent = nullptr)
        : PartyListWindow(session, Parties::PartyKind::Supplier, parent)
    {
        setObjectName(QStringLiteral("spsforn"));
    }
};
