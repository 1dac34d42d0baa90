#pragma once

#include "parties/partykind.h"

#include <functional>

// The entry windows of other subsystems open the customer or supplier
// registration from their "&Nuovo cliente" / "Nuovo &fornitore" button,
// without blocking, as the menu does. The window lives in the main window's
// child area, which this library cannot reach: the shell installs how it is
// opened.
namespace PartyEntryOpener {

void setOpener(std::function<void(Parties::PartyKind)> opener);
// Opens (or brings forward) the registration window of `kind`; nothing when
// no opener is installed.
void open(Parties::PartyKind kind);

} // namespace PartyEntryOpener
