#pragma once

#include <functional>

class Session;

// Saving the settings or the company data applies them at once to the running
// program, as does reading them again once a restore elsewhere replaced their
// files; the main window lives above this library, so the shell installs what
// applying means.
namespace SettingsApplied {

using Handler = std::function<void(Session &session)>;

void setHandler(Handler handler);
// Runs the installed handler, if any.
void notify(Session &session);

} // namespace SettingsApplied
