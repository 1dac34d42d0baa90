/*
 * A new customer's registration: the shared party registration window set to the customer kind,
 * under its own object name.
 */
#pragma once

#include "parties/partyregistration.h"

// "Registrazione cliente": a new customer.
class RCLIENTE final : public Parties::PartyRegistration {
public:
    explicit RCLIENTE(Session &session, QWidget *parent = nullptr)
        : PartyRegistration(session, Parties::PartyKind::Customer, parent)
    {
        setObjectName(QStringLiteral("RCLIENTE"));
    }
};
