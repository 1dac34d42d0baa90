#pragma once

class QWidget;

// A window's caption is never cut in its title bar: the window is made at
// least as wide as the caption needs, whenever it shows or its caption changes.
namespace Forms {

// The width the frame of `window` needs to show its caption whole: its child
// window frame in the workspace, or its own title bar as a top-level window.
int CaptionFrameWidth(const QWidget &window);

// Keeps `window` (and the child window frame holding it) at least that wide.
// Every window gets this when it loads (ApplyFormBackground).
void KeepCaptionWhole(QWidget &window);

} // namespace Forms
