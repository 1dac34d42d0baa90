/*
 * Checks and sets up the transitory-account field. On leaving, empty text stays empty and a found
 * sub-account's text is swapped for the stored value; anything else is refused.
 */
#include "yearend/transitoryfield.h"

#include "accounts/searchpopup.h"
#include "core/records/accountrecord.h"
#include "forms/fieldrules.h"
#include "yearend/closingentries.h"

#include <QLineEdit>

namespace YearEnd {

std::optional<QString> AcceptedTransitoryText(Session &session, const QString &text)
{
    if (text.isEmpty())
        return QString();
    // The text kept is the found account's second member, not what was typed, so the letter case
    // typed is replaced.
    if (const auto account = FindTransitoryAccount(session, text))
        return account->second;
    return std::nullopt;
}

void InstallTransitoryAccountField(Session &session, QLineEdit *field)
{
    Forms::LimitText(field, TransitoryAccountLength);
    InstallAccountTypeAheadOfKind(session, field, QString(AccountKind::Subaccount));
    InstallSearchField(session, field, SearchPopupKind::Subaccounts);
}

} // namespace YearEnd
