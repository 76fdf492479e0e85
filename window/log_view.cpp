// The log view.
#include "toolkit/utf8_text.h"
#include "window/frame_window.h"

namespace window {

void CK7M24FrameWnd::AppendLog(const std::string& text) {
    // Paces bursts of lines, as the user reads them.
    platform::Sleep(kLogPauseMs);
    if (logEdit == nullptr) return;
    // Emptied whole, not trimmed, when the new text would bring the view to its limit; both
    // lengths count characters, as the limit does.
    const long long total = static_cast<long long>(logEdit->GetTextLength()) +
                            static_cast<long long>(toolkit::Utf8Chars(text));
    if (total >= logEdit->GetLimitText() - 1) logEdit->SetText("");
    logEdit->AppendText(text);
    logEdit->EndDown();
}

}  // namespace window
