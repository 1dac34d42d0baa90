#include "shell/resources.h"

#include <QtCore/qglobal.h>

// The resources live in a static library, so they must be registered by hand.
static void loadLedranoResources()
{
    Q_INIT_RESOURCE(ledrano);
}

namespace Shell {

void LoadResources()
{
    static bool loaded = false;
    if (!loaded) {
        loadLedranoResources();
        loaded = true;
    }
}

} // namespace Shell
