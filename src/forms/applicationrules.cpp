/*
 * Installs the program's dialogs, length guard, amount-field rule and edit pop-up menu, in that
 * order.
 */
#include "forms/applicationrules.h"

#include "forms/amountfield.h"
#include "forms/editpopup.h"
#include "forms/fieldrules.h"
#include "platform/ui/dialogs.h"

namespace Forms {

void InstallApplicationRules()
{
    Ui::InstallProgramDialogs();
    InstallLengthGuard();
    InstallAmountFieldRules();
    InstallEditPopupMenu();
}

} // namespace Forms
