// Control notifications: what a control reports to the window that registered for them.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace toolkit {

class CControlUI;

// The notification types that the toolkit raises.
inline constexpr const char* kNotifyClick = "click";
inline constexpr const char* kNotifySelectChanged = "selectchanged";
inline constexpr const char* kNotifyItemSelect = "itemselect";
inline constexpr const char* kNotifySetFocus = "setfocus";
inline constexpr const char* kNotifyKillFocus = "killfocus";
inline constexpr const char* kNotifyTextChanged = "textchanged";
inline constexpr const char* kNotifyTabSelect = "tabselect";
inline constexpr const char* kNotifyWindowInit = "windowinit";

struct TNotifyUI {
    std::string sType;
    CControlUI* pSender = nullptr;
    platform::DWORD dwTimestamp = 0;  // platform::TickCount() when raised
    platform::POINT ptMouse;          // unused: the view reports actions, not mouse positions
    platform::WPARAM wParam = 0;      // "itemselect", "tabselect": the new index
    platform::LPARAM lParam = 0;      // "itemselect", "tabselect": the previous index
};

class INotifyUI {
  public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

}  // namespace toolkit
