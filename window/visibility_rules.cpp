// The frame of the visibility rules: the code to its rule, and what every rule uses.
#include "window/visibility_rules.h"

#include <limits>
#include <string>

#include "catalogue/dio_data_format.h"
#include "window/window_messages.h"

namespace window {

// A rules object lives for this one message. Nothing is kept in it between codes, and what a rule
// posts comes back through the window and gets an object of its own.
LRESULT CK7M24FrameWnd::ModeTabItemChange(UINT, WPARAM code, LPARAM argument, bool&) {
    return VisibilityRules(*this).Run(code, argument);
}

VisibilityRules::VisibilityRules(CK7M24FrameWnd& frame)
    : frame_(frame),
      layouts_{frame.paramControls, frame.params, frame.tabGroups[kIoTab].shown,
               [this](int code) { Post(code); }} {}

LRESULT VisibilityRules::Run(WPARAM code, LPARAM argument) {
    // Compared at full width, before the casts to int below. Where WPARAM has 64 bits, 0x100000000
    // would otherwise be cut to 0 and run the protocol rule.
    if (code > static_cast<WPARAM>(REFRESH_LAST)) return 0;
    switch (static_cast<int>(code)) {
        case REFRESH_PROTOCOL_MODEL:
            ProtocolModel();
            break;
        case REFRESH_ACTIVATE_METHOD:
            ActivateMethod();
            break;
        case REFRESH_SERVER_COUNT:
            return ServerCount();
        case REFRESH_DEBUG_LEVEL:
        case REFRESH_LCP_ECHO:
        case REFRESH_EXFUN:
        case REFRESH_DTU_MANAGE:
        case REFRESH_SMS_CONFIG:
            OneLayout(static_cast<int>(code));
            break;
        case REFRESH_DIO1_WORKMODE:
        case REFRESH_DIO2_WORKMODE:
        case REFRESH_DIO3_WORKMODE:
            DioWorkMode(static_cast<int>(code) - 6);
            break;
        case REFRESH_IO_SELECTION:
            IoSelection();
            break;
        case REFRESH_IO1_CONTROL:
        case REFRESH_IO2_CONTROL:
        case REFRESH_IO3_CONTROL:
            IoControl(static_cast<int>(code) - 10);
            break;
        case REFRESH_ACTIVATE_FOLLOW_UP:
        case REFRESH_DIO_DATA_FORMAT:
            // ActivateMethod posts the follow-up code with argument 0, so that one arrives here
            // naming no line.
            DataFormat(argument);
            break;
        case REFRESH_LORA_MODE:
            LoraMode();
            break;
        case REFRESH_IO2_MODE:
        case REFRESH_IO1_MODE:
            IoMode(static_cast<int>(code));
            break;
    }
    return 0;
}

void VisibilityRules::DataFormat(LPARAM argument) {
    // The argument is the DIO line; one that does not fit a line number names no line at all,
    // rather than the line its low bits would give.
    const bool fits =
        argument >= std::numeric_limits<int>::min() && argument <= std::numeric_limits<int>::max();
    catalogue::OnDioDataFormat(frame_.paramControls, frame_.params,
                               fits ? static_cast<int>(argument) : 0);
}

toolkit::CComboUI* VisibilityRules::Combo(std::string_view name) const {
    return frame_.paintManager.FindControlAs<toolkit::CComboUI>(name);
}

void VisibilityRules::Show(std::string_view name, bool show) {
    catalogue::SetLayoutVisible(layouts_, std::string(name), show);
}

void VisibilityRules::Apply(std::string_view name, Cell cell) {
    // None is not the same as H: the control keeps whatever state an earlier rule gave it, which
    // lets a table leave a box to a rule that runs later.
    if (cell != Cell::None) Show(name, cell == Cell::S);
}

// The result lets a caller make a second box depend on the first, as ServerCount does with its two
// boxes.
bool VisibilityRules::SetHeight(std::string_view name, int height) {
    toolkit::CControlUI* box = frame_.paintManager.FindControl(name);
    if (box == nullptr) return false;
    box->SetAttribute("height", std::to_string(height));
    return true;
}

void VisibilityRules::Post(int code) {
    // Only queued here: the current rule finishes first, and several codes posted by one rule run
    // in the order in which they were posted.
    frame_.PostMessage(WM_PARAM_REFRESH, static_cast<WPARAM>(code), 0);
}

}  // namespace window
