/*
 * Keeps one process-wide handler in a function-local static; notify calls it only when one is
 * installed.
 */
#include "core/settingsapplied.h"

namespace SettingsApplied {
namespace {
Handler &installed()
{
    static Handler handler;
    return handler;
}
} // namespace

void setHandler(Handler handler)
{
    installed() = std::move(handler);
}

void notify(Session &session)
{
    if (installed())
        installed()(session);
}

} // namespace SettingsApplied
