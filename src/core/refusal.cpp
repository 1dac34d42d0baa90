/*
 * Shows a refusal: nothing if the user was already told, otherwise a beep plus a message box when
 * it has text.
 */
#include "core/refusal.h"

void ShowRefusal(const Refusal &refusal)
{
    if (refusal.told)
        return;
    Ui::messages().beep();
    if (!refusal.text.isEmpty())
        Ui::messages().message(refusal.text, refusal.title, refusal.icon);
}
