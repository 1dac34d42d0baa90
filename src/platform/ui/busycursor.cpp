/*
 * Holds one process-wide show/restore pair that each BusyCursor calls; release, or the destructor,
 * restores only after that cursor's own show succeeded.
 */
#include "platform/ui/busycursor.h"

namespace Ui {

namespace {

struct BusyCursorFunctions {
    ShowBusyCursor show = nullptr;
    RestoreBusyCursor restore = nullptr;
};

BusyCursorFunctions &functions()
{
    static BusyCursorFunctions installed;
    return installed;
}

} // namespace

void setBusyCursorFunctions(ShowBusyCursor show, RestoreBusyCursor restore)
{
    functions() = {show, restore};
}

BusyCursor::BusyCursor(Start start)
{
    if (start == Shown)
        show();
}

BusyCursor::~BusyCursor()
{
    release();
}

void BusyCursor::show()
{
    if (m_shown || !functions().show)
        return;
    // A false result means nothing was shown, so release then skips restore.
    m_shown = functions().show();
}

void BusyCursor::release()
{
    if (!m_shown)
        return;
    functions().restore();
    m_shown = false;
}

} // namespace Ui
