#pragma once

#include <functional>

// The entry windows of other subsystems open the account entry window from
// their "Nuovo &sottoc." button, without blocking, as the menu does. The
// window lives in the main window's child area, which this library cannot
// reach: the shell installs how it is opened.
namespace AccountEntryOpener {

void setOpener(std::function<void()> opener);
// Opens (or brings forward) the account entry window; nothing when no opener
// is installed.
void open();

} // namespace AccountEntryOpener
