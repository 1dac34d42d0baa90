#pragma once

namespace Shell {

// Makes the bundled pictures and icons (":/ledrano/...") available; the
// program calls it once before building any window.
void LoadResources();

} // namespace Shell
