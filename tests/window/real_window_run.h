// The program started as it starts itself, with the real window on the Qt view.
#pragma once

#include <functional>
#include <string>

#include "toolkit/view/window_view.h"
#include "window/frame_window.h"

namespace windowtest {

// Runs start-up from programFolder (ending in '/'); act runs in Qt's loop once the window is
// exposed. Returns the program's exit code.
int RunRealWindow(const std::string& programFolder,
                  const std::function<void(window::CK7M24FrameWnd&, view::WindowView&)>& act);

}  // namespace windowtest
