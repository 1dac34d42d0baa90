#pragma once

#include <QChar>
#include <QString>

class Session;

// The customer or supplier a name field names, found and completed from the
// chart's parties.
namespace DueDates {

// The party a name field names: the chart entry of that description (letter
// case aside) when it is a customer, or, for suppliers, a supplier or an agent.
struct PartyLookup {
    bool found = false;      // an entry has that description
    bool rightKind = false;  // and it is a party of the chosen side
    QString code;
};
PartyLookup FindParty(Session &session, const QString &name, bool customers);

// The completion of a party name while it is typed ("Clienti": customers,
// otherwise suppliers; agents are not proposed). Same contract as the chart's
// AccountTypeAhead.
struct PartyTypeAheadEdit {
    bool consumed = false;
    QString text;
    int caret = 0;
    int selectionLength = 0;
};
PartyTypeAheadEdit PartyTypeAhead(Session &session, bool customers, const QString &text,
                                  int caret, QChar key);

} // namespace DueDates
