/*
 * Keeps one process-wide opener callback in a function-local static; setOpener replaces it, and
 * open calls it only when one is set.
 */
#include "parties/partyentryopener.h"

namespace PartyEntryOpener {

namespace {
std::function<void(Parties::PartyKind)> &installed()
{
    static std::function<void(Parties::PartyKind)> opener;
    return opener;
}
} // namespace

void setOpener(std::function<void(Parties::PartyKind)> opener)
{
    installed() = std::move(opener);
}

void open(Parties::PartyKind kind)
{
    if (installed())
        installed()(kind);
}

} // namespace PartyEntryOpener
