#pragma once

#include <QString>

#include <functional>

class QWidget;
class Session;

// The journal's revision dispatch opens the revision window of each entry kind;
// the windows of the later subsystems live above the journal, so the shell
// registers them here at start-up.
namespace RevisionRegistry {

// Opens the revision window of a registration modally.
using Opener = std::function<void(Session &session, const QString &registrationNumber, QWidget *parent)>;

void registerOpener(const QString &entryKind, Opener opener);
// The opener of an entry kind, or an empty function when none is registered.
Opener opener(const QString &entryKind);

} // namespace RevisionRegistry
