// The four button groups that follow the state of the port, setting mode and the job queue, and
// the setting-mode label.
#include <iterator>
#include <string_view>
#include <vector>

#include "exchange/messages.h"
#include "window/frame_window.h"
#include "window/lang_text.h"

namespace window {

namespace {

// One control of a group: set to the group's new state, or to the opposite.
struct GroupMember {
    std::string_view name;
    bool opposite = false;
};

struct Group {
    std::vector<GroupMember> members;
    bool showsDeviceState;
};

constexpr bool kOpposite = true;

// In the order the controls are set.
const Group kGroups[] = {
    // GROUP_SETTING_MODE
    {{{"Save"},
      {"Load"},
      {"RestoreFactory"},
      {"LoadFromFile"},
      {"SaveToFile"},
      {"SetTime"},
      {"GetVer"},
      {"Login", kOpposite},
      {"READFILELOG"},
      {"CPIN"},
      {"CSQ"},
      {"quit"}},
     true},
    // GROUP_ALL_COMMANDS
    {{{"Save"},
      {"Load"},
      {"RestoreFactory"},
      {"LoadFromFile"},
      {"SaveToFile"},
      {"SetTime"},
      {"Login"},
      {"READFILELOG"},
      {"CPIN"},
      {"CSQ"},
      {"GetVer"},
      {"quit"},
      {"Checkcode", kOpposite},
      {"BaudRate1", kOpposite},
      {"SerialPort", kOpposite}},
     true},
    // GROUP_QUEUE_IDLE: "Login" and the port choices stay as they are.
    {{{"Save"},
      {"Load"},
      {"RestoreFactory"},
      {"LoadFromFile"},
      {"SaveToFile"},
      {"SetTime"},
      {"READFILELOG"},
      {"CPIN"},
      {"CSQ"},
      {"GetVer"},
      {"quit"}},
     false},
    // GROUP_PORT_OPEN
    {{{"Login"}, {"Checkcode", kOpposite}, {"BaudRate1", kOpposite}, {"SerialPort", kOpposite}},
     false},
};

}  // namespace

LRESULT CK7M24FrameWnd::OnEnableGroup(WPARAM wParam, LPARAM lParam) {
    const bool on = wParam == 1;
    if (lParam < 0 || lParam >= static_cast<LPARAM>(std::size(kGroups))) return 1;
    const Group& group = kGroups[lParam];
    for (const GroupMember& member : group.members) {
        EnableControl(member.name, member.opposite ? !on : on);
    }
    if (group.showsDeviceState) SetDeviceState(on);
    return 1;
}

void CK7M24FrameWnd::EnableControl(std::string_view name, bool enable) {
    if (toolkit::CControlUI* control = paintManager.FindControl(name)) control->SetEnabled(enable);
}

void CK7M24FrameWnd::SetDeviceState(bool loggedIn) {
    commandExchange.SetDeviceLoggedIn(loggedIn);
    toolkit::CControlUI* label = paintManager.FindControl("DeviceState");
    if (label == nullptr) return;
    label->SetText(
        window::GetLangText("SetDeviceState", loggedIn ? "szLoginOn" : "szLoginOff", ""));
    // Once the terminal is in setting mode the help has done its job; nothing shows it again.
    if (loggedIn) {
        if (toolkit::CControlUI* help = paintManager.FindControl("helpGroupBox")) {
            help->SetVisible(false);
        }
    }
}

}  // namespace window
