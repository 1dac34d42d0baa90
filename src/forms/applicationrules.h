#pragma once

// The rules every window of the program keeps, installed on the application
// once, at start-up, before any window is made: the dialogs serve the core
// and labels show plain text (platform/ui/dialogs.h), no text field takes
// more than its length and a digits field takes digits only
// (forms/fieldrules.h), the amount fields' rule (forms/amountfield.h), and
// the edit pop-up menu of every editable field (forms/editpopup.h). The
// program's main and the tests' main call it, right after the QApplication.
namespace Forms {

void InstallApplicationRules();

} // namespace Forms
