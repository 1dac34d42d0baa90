#pragma once

#include "core/refusal.h"

#include <optional>
#include <variant>

// What a window does with a save's outcome: shows its refusal (nothing when
// the user was told already) and goes on with the registration written.
inline std::optional<qint32> ShownSave(const SaveOutcome &outcome)
{
    if (outcome.refused())
        ShowRefusal(outcome.refusal);
    return outcome.registrationNumber;
}

// The same for the opening of a revision: shows its refusal; what was loaded.
template <class Loaded>
std::optional<Loaded> ShownOpen(const std::variant<Loaded, Refusal> &opened)
{
    if (const Refusal *refusal = std::get_if<Refusal>(&opened)) {
        ShowRefusal(*refusal);
        return std::nullopt;
    }
    return std::get<Loaded>(opened);
}
