/*
 * Sets up the shared registration window for suppliers and gives it an object name; it adds no
 * behaviour of its own.
 */
#pragma once

#include "parties/partyregistration.h"

// "Registrazione fornitore": a new supplier.
class regforn final : public Parties::PartyRegistration {
public:
    explicit regforn(Session &session, QWidget *parent = nullptr)
        : PartyRegistration(session, Parties::PartyKind::Supplier, parent)
    {
        setObjectName(QStringLiteral("regforn"));
    }
};
