#pragma once

#include "parties/partychangewindow.h"

// "Variazione cliente": the data of an existing customer.
class VARCLI final : public Parties::PartyChangeWindow {
public:
    explicit VARCLI(Session &session, QWidget *parent = nullptr)
        : PartyChangeWindow(session, Parties::PartyKind::Customer, parent)
    {
        setObjectName(QStringLiteral("VARCLI"));
    }
};
