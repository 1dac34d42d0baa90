#pragma once

#include <QString>

#include <optional>

class QLineEdit;
class Session;

// The "Conto transitorio" field of the year-end posting windows: it names a
// sub-account by its description, reached by type-ahead over the sub-accounts
// or by the F5 sub-account search, and it can be left only empty or holding a
// sub-account's description.
namespace YearEnd {

inline constexpr int TransitoryAccountLength = 30;

// The text the field keeps when it is left: "" stays "", a sub-account's
// description comes back as stored (whatever its capitals were typed as);
// nullopt refuses the text.
std::optional<QString> AcceptedTransitoryText(Session &session, const QString &text);

// Sets the field up: its length, the type-ahead, F5 and the hint. The check on
// leaving is the window's, which knows when it is closing.
void InstallTransitoryAccountField(Session &session, QLineEdit *field);

} // namespace YearEnd
