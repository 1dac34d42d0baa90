#pragma once

#include "parties/partycardwindow.h"

// "Scheda fornitore": a supplier's data, totals and open due dates.
class visforn final : public Parties::PartyCardWindow {
public:
    explicit visforn(Session &session, QWidget *parent = nullptr)
        : PartyCardWindow(session, Parties::PartyKind::Supplier, parent)
    {
        setObjectName(QStringLiteral("visforn"));
    }
};
