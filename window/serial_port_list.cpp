// The port drop-down, filled once at start-up.
#include "toolkit/combo.h"
#include "window/frame_window.h"

namespace window {

bool CK7M24FrameWnd::EnumSerialPorts() {
    std::vector<std::string> ports;
    if (portsAhead_.valid()) {
        ports = portsAhead_.get();
    } else if (listPorts) {
        ports = listPorts();
    }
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
