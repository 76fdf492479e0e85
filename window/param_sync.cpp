// Stored parameter values into the controls, and changed controls back to the terminal.
#include "window/frame_window.h"

namespace window {

void CK7M24FrameWnd::UpdateParamControls() {}

void CK7M24FrameWnd::QueueChangedParams() {}

}  // namespace window
