#pragma once

#include "support/scripteddialogs.h"

#include <QString>

#include <algorithm>

// Whether a box the program showed holds `text`.
inline bool AnyBoxHolds(const ScriptedDialogs &dialogs, const QString &text)
{
    return std::any_of(dialogs.boxes().begin(), dialogs.boxes().end(),
                       [&](const ShownBox &box) { return box.text.contains(text); });
}
