// The notification dispatch: the user's clicks, tab choices, drop-down choices and focus changes
// turned into jobs, port actions, messages to the window and direct control changes.
#include <ctime>
#include <string>
#include <string_view>

#include "exchange/commands.h"
#include "exchange/messages.h"
#include "platform/dialogs.h"
#include "toolkit/combo.h"
#include "toolkit/tab_layout.h"
#include "toolkit/utf8_text.h"
#include "window/frame_window.h"
#include "window/lang_text.h"
#include "window/window_messages.h"

namespace window {

namespace {

using Frame = CK7M24FrameWnd;

// For jobs that need nothing but their type; the clock and raw command jobs carry data and go to
// AddJob directly.
void Queue(Frame& frame, std::int32_t jobType) {
    frame.commandExchange.AddJob(exchange::MakeJob(jobType));
}

// --- Clicks -------------------------------------------------------------------------------

struct ClickRow {
    // The text must outlive the table, as a view does not own it; the rows use string literals.
    std::string_view name;
    bool substring;  // the name only has to contain the row's text
    // A plain function pointer: the lambdas in the table capture nothing, so they convert to it.
    // The sender's name is passed along because ToggleSwitch and the command row serve more than
    // one button.
    void (*action)(Frame& frame, const std::string& sender);
};

// Flips one switch and queues no job. A path with "disable" in it means off, so the call passes
// true and SetSwitchImage writes "enable" in its place: "x_disable.png" becomes "x_enable.png".
// The next click no longer finds "disable", passes false and turns it back.
void ToggleSwitch(Frame& frame, const std::string& sender) {
    toolkit::CControlUI* control = frame.paintManager.FindControl(sender);
    if (control == nullptr) return;
    // The picture's path is the switch's state; a path with neither word is set again as it is.
    frame.SetSwitchImage(sender, control->GetBkImage().find("disable") != std::string::npos);
}

// In the order of test; the first row that matches acts.
const ClickRow kClickRows[] = {
    {"Open", false,
     [](Frame& f, const std::string&) { f.commandExchange.OnStartCom(f.ChosenPort()); }},
    {"Clear", false,
     [](Frame& f, const std::string&) {
         if (f.logEdit != nullptr) f.logEdit->SetText("");
     }},
    {"Load", false, [](Frame& f, const std::string&) { Queue(f, exchange::JOB_READ_ALL); }},
    {"Save", false, [](Frame& f, const std::string&) { f.QueueChangedParams(); }},
    {"RestoreFactory", false,
     [](Frame& f, const std::string&) { Queue(f, exchange::JOB_FACTORY); }},
    {"Login", false, [](Frame& f, const std::string&) { f.commandExchange.Login(); }},
    {"SaveToFile", false, [](Frame& f, const std::string&) { f.PostMessage(WM_SAVE_TO_FILE); }},
    {"LoadFromFile", false, [](Frame& f, const std::string&) { f.PostMessage(WM_LOAD_FROM_FILE); }},
    {"SetTime", false,
     [](Frame& f, const std::string&) {
         const std::time_t now = std::time(nullptr);
         std::tm local{};
         localtime_r(&now, &local);
         f.commandExchange.AddJob(exchange::ClockJob(local));
     }},
    {"READFILELOG", false, [](Frame& f, const std::string&) { Queue(f, exchange::JOB_READ_LOG); }},
    {"CPIN", false, [](Frame& f, const std::string&) { Queue(f, exchange::JOB_PIN); }},
    {"CSQ", false, [](Frame& f, const std::string&) { Queue(f, exchange::JOB_SIGNAL); }},
    {"GetVer", false, [](Frame& f, const std::string&) { Queue(f, exchange::JOB_VERSION); }},
    // A button named after a command sends that command.
    {"AT+", true,
     [](Frame& f, const std::string& sender) {
         f.commandExchange.AddJob(exchange::RawJob(sender));
     }},
    {"quit", false,
     [](Frame& f, const std::string&) {
         Queue(f, exchange::JOB_QUIT);
         f.PostMessage(exchange::WM_ENABLE_GROUP, 0, exchange::GROUP_SETTING_MODE);
     }},
    {"TabLeft", false, [](Frame& f, const std::string&) { f.UpdateTabStrip(kTabStripScrollLeft); }},
    {"TabRight", false,
     [](Frame& f, const std::string&) { f.UpdateTabStrip(kTabStripScrollRight); }},
    {"COM2Zigbee", false, &ToggleSwitch},
    {"Zigbee2COM", false, &ToggleSwitch},
    {"COM2GPS", false, &ToggleSwitch},
    {"GPS2COM", false, &ToggleSwitch},
    {"Zigbee2GPRS", false, &ToggleSwitch},
    {"GPRS2Zigbee", false, &ToggleSwitch},
    {"COM2Lora", false, &ToggleSwitch},
    {"Lora2COM", false, &ToggleSwitch},
    {"Lora2GPRS", false, &ToggleSwitch},
    {"GPRS2Lora", false, &ToggleSwitch},
    {"GPS2GPRS", false, &ToggleSwitch},
    {"GPRS2GPS", false, &ToggleSwitch},
    {"GPRS2COM", false, &ToggleSwitch},
    {"COM2GPRS", false, &ToggleSwitch},
};

// The caption buttons are told by pointer, before names are looked at. Notify has already dropped
// a null sender, so a caption button that the skin lacks, held as null, cannot match here.
void OnClick(Frame& frame, toolkit::CControlUI* sender) {
    if (sender == frame.closeButton) {
        // Ends the message loop instead of destroying the window, which is still in the middle of
        // delivering this click.
        platform::PostQuitMessage(0);
        return;
    }
    if (sender == frame.minButton) {
        frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0);
        return;
    }
    // Goes through the system command so that HandleSysCommand sees the zoom state change and
    // swaps the maximize and restore buttons; zooming the window in another way here would leave
    // the wrong one visible.
    if (sender == frame.maxButton) {
        frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0);
        return;
    }
    if (sender == frame.restoreButton) {
        frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_RESTORE, 0);
        return;
    }
    const std::string& name = sender->GetName();
    // One click runs one action at most. Names compare exactly, case included, except in the
    // substring row; a name that fits no row does nothing.
    for (const ClickRow& row : kClickRows) {
        const bool match =
            row.substring ? name.find(row.name) != std::string::npos : name == row.name;
        if (match) {
            row.action(frame, name);
            return;
        }
    }
}

// --- Tab headers ----------------------------------------------------------------------------

void OnSelectChanged(Frame& frame, toolkit::CControlUI* sender) {
    // Looks for the first header whose name contains the option's name: "Wireless" is found in
    // "WirelessTab". A header name that contains another one's option name must therefore come
    // after it in tabGroups.
    auto* pages = frame.paintManager.FindControlAs<toolkit::CTabLayoutUI>("switch");
    if (pages == nullptr) return;
    const std::string& name = sender->GetName();
    for (int i = 0; i < kTabCount; ++i) {
        // The option's name is its header's name without "Tab".
        if (frame.tabGroups[i].name.find(name) != std::string::npos) {
            // The header's index is used as the page's index, as in UpdateTabStrip, so tabGroups
            // and the pages of "switch" must stay in the same order.
            pages->SelectItem(i);
            return;
        }
    }
}

// --- Drop-downs -----------------------------------------------------------------------------

struct RefreshRow {
    // Compared with the drop-down's name in full, blanks included.
    std::string_view name;
    int code;
    // Travels as lParam, with the code as wParam. It tells apart drop-downs that share a code: the
    // three data format rows differ only by 1, 2 and 3.
    LPARAM argument;
};

// Several names may lead to one code, but each name stands here once, so the order of rows does
// not matter. "Language" and "IOactivationmethods" are absent because OnItemSelect deals with them
// before it reaches the table.
const RefreshRow kRefreshRows[] = {
    {"Protocolmodel", REFRESH_PROTOCOL_MODEL, 0},
    {"DeviceModel", REFRESH_PROTOCOL_MODEL, 0},
    {"RegistrationAndHeart", REFRESH_PROTOCOL_MODEL, 0},
    {"Transferprotocol", REFRESH_PROTOCOL_MODEL, 0},
    {"ActivateMethod", REFRESH_ACTIVATE_METHOD, 0},
    {"Debug Level", REFRESH_DEBUG_LEVEL, 0},
    {"ThePPPauthentication", REFRESH_SERVER_COUNT, 0},
    {"LCP ECHO", REFRESH_LCP_ECHO, 0},
    {"EXFUN", REFRESH_EXFUN, 0},
    {"dtu is connect to dtu manage platform", REFRESH_DTU_MANAGE, 0},
    {"DIO2 workmode", REFRESH_DIO2_WORKMODE, 0},
    {"DIO2 reported methods", REFRESH_DIO2_WORKMODE, 0},
    {"DIO2 interface", REFRESH_DIO2_WORKMODE, 0},
    {"DIO2 protocol", REFRESH_DIO2_WORKMODE, 0},
    {"DIO1 workmode", REFRESH_DIO1_WORKMODE, 0},
    {"DIO1 reported methods", REFRESH_DIO1_WORKMODE, 0},
    {"DIO1 interface", REFRESH_DIO1_WORKMODE, 0},
    {"DIO1 protocol", REFRESH_DIO1_WORKMODE, 0},
    {"DIO3 workmode", REFRESH_DIO3_WORKMODE, 0},
    {"DIO3 reported methods", REFRESH_DIO3_WORKMODE, 0},
    {"DIO3 interface", REFRESH_DIO3_WORKMODE, 0},
    {"DIO3 protocol", REFRESH_DIO3_WORKMODE, 0},
    {"I/O selection", REFRESH_IO_SELECTION, 0},
    {"I/O1 control", REFRESH_IO1_CONTROL, 0},
    {"I/O2 control", REFRESH_IO2_CONTROL, 0},
    {"I/O3 control", REFRESH_IO3_CONTROL, 0},
    {"DTU SMS configure fun", REFRESH_SMS_CONFIG, 0},
    {"1The DIO1 data format", REFRESH_DIO_DATA_FORMAT, 1},
    {"1The DIO2 data format", REFRESH_DIO_DATA_FORMAT, 2},
    {"1The DIO3 data format", REFRESH_DIO_DATA_FORMAT, 3},
    {"LORA Mode", REFRESH_LORA_MODE, 0},
    {"I/O2 Mode", REFRESH_IO2_MODE, 0},
    {"I/O1 Mode", REFRESH_IO1_MODE, 0},
};

void PostRefresh(Frame& frame, int code, LPARAM argument) {
    frame.PostMessage(WM_PARAM_REFRESH, static_cast<WPARAM>(code), argument);
}

void OnItemSelect(Frame& frame, toolkit::CControlUI* sender) {
    const std::string& name = sender->GetName();
    if (name == "Language") {
        // Posted, not called: ChangeLanguage hides the window and ends the program, which should
        // wait until the drop-down has finished this notification. It reads the new choice from
        // the control itself, so the message carries none.
        frame.PostMessage(WM_CHANGE_LANGUAGE, 0, 0);
        return;
    }
    // One choice here can post several refreshes. Choice 0 posts the activation method and then
    // the selection; choice 1 posts the activation method and then the three controls, four
    // messages in all; any other choice posts the first alone.
    if (name == "IOactivationmethods") {
        PostRefresh(frame, REFRESH_ACTIVATE_METHOD, 0);
        auto* combo = frame.paintManager.FindControlAs<toolkit::CComboUI>(name);
        // The -1 for a missing drop-down equals neither 0 nor 1, so no further message follows.
        const int choice = combo != nullptr ? combo->GetCurSel() : -1;
        if (choice == 0) {
            PostRefresh(frame, REFRESH_IO_SELECTION, 0);
        } else if (choice == 1) {
            PostRefresh(frame, REFRESH_IO1_CONTROL, 0);
            PostRefresh(frame, REFRESH_IO2_CONTROL, 0);
            PostRefresh(frame, REFRESH_IO3_CONTROL, 0);
        }
        return;
    }
    for (const RefreshRow& row : kRefreshRows) {
        if (name == row.name) {
            PostRefresh(frame, row.code, row.argument);
            return;
        }
    }
}

// --- Focus ----------------------------------------------------------------------------------

constexpr std::string_view kServerAddressEdits[] = {"Server's Ip",  "Secondary Server's Ip",
                                                    "Server2's Ip", "Server3's Ip",
                                                    "Server4's Ip", "Server5's Ip"};

// The job is queued each time the control gains the focus, but only with a device logged in.
void OnSetFocus(Frame& frame, toolkit::CControlUI* sender) {
    if (sender->GetName() == "FINDNETMODE" && frame.commandExchange.DeviceLoggedIn()) {
        Queue(frame, exchange::JOB_FIND_NET_MODE);
    }
}

// Checks a server address once the user leaves its edit. A blank anywhere counts, also at either
// end; the notice is shown and the text stays as typed.
void OnKillFocus(Frame& frame, toolkit::CControlUI* sender) {
    const std::string& name = sender->GetName();
    for (std::string_view edit : kServerAddressEdits) {
        if (name != edit) continue;
        const toolkit::CControlUI* control = frame.paintManager.FindControl(name);
        if (control != nullptr && control->GetText().find(' ') != std::string::npos) {
            // A terminal cannot resolve an address with a blank in it.
            platform::ShowMessageBox(nullptr, GetLangText("Notify", "IpNotice", ""), "K7m24",
                                     platform::BoxIcon::None);
        }
        return;
    }
}

}  // namespace

// Runs one handler by the notification's type and ignores other types. The handlers use the sender
// without a check, so the null test must stay ahead of them.
void CK7M24FrameWnd::Notify(toolkit::TNotifyUI& msg) {
    toolkit::CControlUI* sender = msg.pSender;
    if (sender == nullptr) return;
    const std::string& type = msg.sType;
    if (type == toolkit::kNotifyClick) {
        OnClick(*this, sender);
    } else if (type == toolkit::kNotifySelectChanged) {
        OnSelectChanged(*this, sender);
    } else if (type == toolkit::kNotifyItemSelect) {
        OnItemSelect(*this, sender);
    } else if (type == toolkit::kNotifySetFocus) {
        OnSetFocus(*this, sender);
    } else if (type == toolkit::kNotifyKillFocus) {
        OnKillFocus(*this, sender);
    }
}

}  // namespace window
