/*
 * Keeps one process-wide table from entry kind to opener. Registering a kind again replaces its
 * opener, and an unknown kind gives an empty function.
 */
#include "journal/revisionregistry.h"

#include <QHash>

namespace RevisionRegistry {
namespace {
QHash<QString, Opener> &openers()
{
    static QHash<QString, Opener> table;
    return table;
}
} // namespace

void registerOpener(const QString &entryKind, Opener opener)
{
    openers().insert(entryKind, std::move(opener));
}

Opener opener(const QString &entryKind)
{
    return openers().value(entryKind);
}

} // namespace RevisionRegistry
