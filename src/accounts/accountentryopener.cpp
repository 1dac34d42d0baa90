/*
 * Keeps a single opener in a function-local static. open runs it if one was set and does nothing
 * otherwise.
 */
#include "accounts/accountentryopener.h"

namespace AccountEntryOpener {

namespace {
std::function<void()> &installed()
{
    static std::function<void()> opener;
    return opener;
}
} // namespace

void setOpener(std::function<void()> opener)
{
    installed() = std::move(opener);
}

void open()
{
    if (installed())
        installed()();
}

} // namespace AccountEntryOpener
