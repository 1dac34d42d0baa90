#pragma once

#include "parties/partychangewindow.h"

// "Viariazione fornitore": the data of an existing supplier.
class VARFORN final : public Parties::PartyChangeWindow {
public:
    explicit VARFORN(Session &session, QWidget *parent = nullptr)
        : PartyChangeWindow(session, Parties::PartyKind::Supplier, parent)
    {
        setObjectName(QStringLiteral("VARFORN"));
    }
};
