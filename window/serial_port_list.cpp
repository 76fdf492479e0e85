// The port drop-down, filled once at start-up.
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/combo.h"
#include "window/frame_window.h"

namespace window {

bool CK7M24FrameWnd::EnumSerialPorts() {
    // The list read ahead is taken once, and read where it stands rather than copied.
    const std::shared_future<std::vector<std::string>> ahead = std::exchange(portsAhead_, {});
    std::vector<std::string> listed;
    if (!ahead.valid() && listPorts) listed = listPorts();
    const std::vector<std::string>& ports = ahead.valid() ? ahead.get() : listed;
    if (ports.empty()) return false;
    auto* combo = paintManager.FindControlAs<toolkit::CComboUI>("SerialPort");
    if (combo == nullptr) return false;
    combo->RemoveAll();
    // In the list's own order, not sorted here.
    for (const std::string& text : ports) {
        if (text.empty()) continue;
        auto* item = new toolkit::CListLabelElementUI;
        item->SetText(text);
        if (!combo->Add(item)) delete item;
    }
    return true;
}

}  // namespace window
