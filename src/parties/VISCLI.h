#pragma once

#include "parties/partycardwindow.h"

// "Scheda cliente": a customer's data, totals and open due dates.
class VISCLI final : public Parties::PartyCardWindow {
public:
    explicit VISCLI(Session &session, QWidget *parent = nullptr)
        : PartyCardWindow(session, Parties::PartyKind::Customer, parent)
    {
        setObjectName(QStringLiteral("VISCLI"));
    }
};
