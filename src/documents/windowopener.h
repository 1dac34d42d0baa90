#pragma once

#include <QString>

#include <functional>

// The VAT entry windows open other child windows from their buttons ("Nuovo
// &fornitore" opens the supplier registration "regforn", "Nuovo &cliente"
// "RCLIENTE"), without blocking, as the menu does. Those windows belong to
// subsystems this library cannot reach: the shell installs how a child window
// is opened by its name.
namespace DocumentWindows {

void setOpener(std::function<void(const QString &windowName)> opener);
// Opens (or brings forward) the child window `windowName`; nothing when no
// opener is installed or no such window is registered.
void open(const QString &windowName);

} // namespace DocumentWindows
