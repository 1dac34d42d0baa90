#pragma once

#include "accounts/searchpopup.h"

#include <QLatin1StringView>
#include <QString>

// Customers and suppliers are chart entries of their own kind under fixed
// group and account levels; every window of this folder comes in a customer
// and a supplier version that differ only by what is listed here.
namespace Parties {

enum class PartyKind { Customer, Supplier };

struct PartyTraits {
    QLatin1StringView kind;           // AccountKind of the party ("c", "f")
    QLatin1StringView groupNumber;    // "00001", "00002"
    QLatin1StringView accountNumber;  // "00005", "00006"
    SearchPopupKind searchPopup;      // ricerca2, ricerca3
    bool hasBirthData;                // the supplier's "Dati per rit. d'acconto"
    QString registrationCaption;
    QString cardCaption;
    QString changeCaption;
    QString listCaption;
    QString listTitle;                // the list print's page heading
    QString cardNameCaption;          // over the card's name field
    QString changeNameCaption;        // over the change window's party field
    QString noPartyLoaded;            // "&Registra" with no party to rewrite
    QString partyGone;                // the party vanished before its rewrite
};

const PartyTraits &Traits(PartyKind kind);

// Group and account level side by side, the start of every party's hierarchy code.
QString HierarchyPrefix(PartyKind kind);

} // namespace Parties
