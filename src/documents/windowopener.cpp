/*
 * Keeps one process-wide opener in a function-local static; open() hands it a window name, and
 * does nothing until setOpener installs one.
 */
#include "documents/windowopener.h"

namespace DocumentWindows {
namespace {
std::function<void(const QString &)> &installed()
{
    static std::function<void(const QString &)> opener;
    return opener;
}
} // namespace

void setOpener(std::function<void(const QString &windowName)> opener)
{
    installed() = std::move(opener);
}

void open(const QString &windowName)
{
    if (installed())
        installed()(windowName);
}

} // namespace DocumentWindows
