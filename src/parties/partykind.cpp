/*
 * Holds the customer and supplier traits as two function-local statics, built on first use and
 * shared for the program's life, and derives each kind's hierarchy prefix from them. Traits picks
 * one of the two sets; HierarchyPrefix reads its group and account levels.
 */
#include "parties/partykind.h"

#include "core/records/accountrecord.h"

namespace Parties {

const PartyTraits &Traits(PartyKind kind)
{
    static const PartyTraits customer{
        AccountKind::Customer,
        ReceivablesAccount,
        CustomersAccount,
        SearchPopupKind::Customers,
        false,
        QStringLiteral("Registrazione cliente"),
        QStringLiteral("Scheda cliente"),
        QStringLiteral("Variazione cliente"),
        QStringLiteral("Stampa parametrica clienti"),
        QStringLiteral("STAMPA CLIENTI"),
        QStringLiteral("Cliente:"),
        QStringLiteral("Cliente:"),
        QStringLiteral("Non è stato selezionato nessun cliente"),
        QStringLiteral("Il cliente non risulta più registrato"),
    };
    static const PartyTraits supplier{
        AccountKind::Supplier,
        PayablesAccount,
        SuppliersAccount,
        SearchPopupKind::Suppliers,
        true,
        QStringLiteral("Registrazione fornitore"),
        QStringLiteral("Scheda fornitore"),
        QStringLiteral("Viariazione fornitore"),
        QStringLiteral("Stampa parametrica fornitori"),
        QStringLiteral("STAMPA FORNITORI"),
        QStringLiteral("Fornitore:"),
        QStringLiteral("Fornitore::"),
        QStringLiteral("Non è stato selezionato nessun fornitore"),
        QStringLiteral("Il fornitore non risulta più registrato"),
    };
    // Any kind other than Customer gets the supplier set. The returned reference stays valid after
    // the call because both sets are statics.
    return kind == PartyKind::Customer ? customer : supplier;
}

QString HierarchyPrefix(PartyKind kind)
{
    const PartyTraits &t = Traits(kind);
    // The group level comes first, then the account level, joined with no separator into a new
    // QString.
    return t.groupNumber + t.accountNumber;
}

} // namespace Parties
