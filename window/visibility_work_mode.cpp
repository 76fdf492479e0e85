// Rules of the work-mode, server, global and management pages: protocol (code 0), activation
// method (1), debug output (2), server count (3), PPP echo (4), ICMP check (5), management
// platform (6) and SMS configuration (14).
#include <array>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "window/lang_text.h"
#include "window/visibility_rules.h"
#include "window/window_messages.h"

namespace window {

namespace {

constexpr Cell S = Cell::S;
constexpr Cell H = Cell::H;
// Marks a cell that makes no call, so the control stays as it is.
constexpr Cell _ = Cell::None;

// --- Code 0: the work mode of "Protocolmodel" ---------------------------------------------

// The column of each of the items 0 to 8 (items 0 and 7 share one, as do 1 and 2); item 9 has a
// rule of its own.
constexpr int kProtocolColumnOfItem[] = {0, 1, 1, 2, 3, 4, 5, 0, 6};
// Has no entry in the column table above, which ends at item 8, so ProtocolModel must branch off
// for it before indexing.
constexpr int kCustomItem = 9;

struct ProtocolRow {
    std::string_view name;
    std::array<Cell, 7> cells;
};

// clang-format off
const ProtocolRow kProtocolRows[] = {
    // name                        0, 7  1, 2  3  4  5  6  8
    {"ModeHorizontalLayout1",     {S,    S,    H, H, H, H, H}},
    {"ModeHorizontalLayout1.1",   {S,    H,    H, H, H, H, H}},
    {"ModeHorizontalLayout1.2",   {S,    H,    H, H, H, H, H}},
    {"ModeHorizontalLayout2",     {H,    H,    H, H, H, H, H}},
    {"ModeHorizontalLayout3",     {H,    H,    H, H, H, H, H}},
    {"ModeHorizontalLayout4",     {H,    H,    H, H, H, H, H}},
    {"ModeHorizontalLayout5",     {H,    H,    H, H, H, H, H}},
    {"ModeHorizontalLayout6",     {H,    H,    H, H, H, H, H}},
    {"ModeHorizontalLayout7",     {H,    H,    H, H, H, H, H}},
    {"ModeHorizontalLayout8",     {H,    H,    H, H, H, H, H}},
    {"ModeLayout1.1",             {H,    H,    H, S, H, H, H}},
    {"ModeLayout1.2",             {H,    H,    H, S, S, H, H}},
    {"ServerTab",                 {S,    S,    H, H, H, S, S}},
    {"WirelessTab",               {S,    S,    H, H, H, S, S}},
    {"GlobalTab",                 {S,    S,    H, S, S, S, S}},
    {"EquimentTab",               {S,    S,    H, S, S, S, S}},
    {"IOTab",                     {S,    S,    H, H, H, S, S}},
    {"DtumanageGroupBox",         {S,    S,    S, H, H, S, S}},
    {"bindingCenterGroupBox",     {S,    S,    S, H, S, S, S}},
    {"bindingCenterGroupBox2",    {S,    S,    S, H, S, S, S}},
    {"bindingCenterGroupBox3",    {S,    S,    S, H, S, S, S}},
    {"ActivateGroupBox",          {S,    S,    H, H, H, S, S}},
    {"ServiceGroupBox",           {S,    S,    S, S, S, S, S}},
    {"HttpLayout",                {H,    H,    H, H, H, S, H}},
    {"MQTTLayout",                {H,    H,    H, H, H, H, S}},
};
//                                                  0, 7  1, 2  3      4      5      6     8
constexpr std::array<bool, 7> kShownServerIoWireless = {true, true, false, false, false, true, true};
// These two arrays repeat the tab rows of kProtocolRows: the one above matches ServerTab, IOTab
// and WirelessTab, this one GlobalTab and EquimentTab. Change them together. The rows set the
// header's visibility and the arrays set the flag that UpdateTabStrip reads, and a mismatch would
// let the next strip refresh undo the rule.
constexpr std::array<bool, 7> kShownGlobalEquiment   = {true, true, false, true,  true,  true, true};
// Indexed by column, not by item: item 4 is column 3, which gives 235 here and 85 for the serial
// boxes.
constexpr std::array<int, 7> kModeGroupBoxHeight     = {110,  85,   60,    235,   110,   85,   210};
constexpr std::array<int, 7> kSerialBoxesHeight      = {110,  110,  110,   85,    110,   110,  110};
// clang-format on

// Without a work mode chosen.
constexpr int kModeGroupBoxHeightNone = 60;
constexpr int kSerialBoxesHeightNone = 110;

constexpr std::string_view kSerialBoxes[] = {"serialGroupbox", "serial2Groupbox",
                                             "serial3Groupbox"};

// --- Code 1: the activation method of "ActivateMethod" ------------------------------------

// Cells of column 5 (activation by DIO) that hang on "IOactivationmethods" (I).
enum class ByDio : char { No, SWhenI0, HWhenI0 };

// For items 0 to 4 the cell alone decides. For item 5 a dio value other than No replaces the cell,
// which is why those rows carry an empty cell in the last column.
struct ActivateRow {
    std::string_view name;
    std::array<Cell, 6> cells;
    ByDio dio = ByDio::No;  // column 5 by I, in place of its cell
};

constexpr ByDio SI0 = ByDio::SWhenI0;  // S when I is item 0, else H
constexpr ByDio HI0 = ByDio::HWhenI0;  // H when I is item 0, else S

// clang-format off
const ActivateRow kActivateRows[] = {
    // name                             0  1  2  3  4  5
    {"ActivateHorizontalLayout1",     {H, S, S, H, S, H}},
    {"ActivateHorizontalLayout1.2",   {_, _, _, _, _, H}},
    {"ActivateHorizontalLayout2",     {H, H, H, S, S, H}},
    {"ActivateHorizontalLayout3",     {H, H, H, S, S, H}},
    {"ActivateHorizontalLayout4",     {H, H, H, H, H, S}},
    {"ActivateHorizontalLayout7",     {H, H, S, H, S, H}},
    {"ActivateHorizontalLayout8",     {H, S, H, H, S, H}},
    {"ActivateHorizontalLayout9",     {H, H, H, H, S, H}},
    {"ActivateHorizontalLayout5",     {H, H, H, H, H, _}, SI0},
    {"ActivateHorizontalLayout6",     {H, H, H, H, H, _}, HI0},
    {"ActivateHorizontalLayout6.1",   {H, S, H, H, S, _}, HI0},
    {"ActivateHorizontalLayout6.1.1", {H, H, H, H, H, _}, HI0},
    {"ActivateHorizontalLayout6.1.2", {H, S, H, H, S, H}},
    {"IO1GroupBox",                   {S, S, S, S, _, _}},
    {"IO2GroupBox",                   {S, S, S, S, _, _}},
    {"IO3GroupBox",                   {S, S, S, S, S, _}},
};
// Then the codes posted (item 4: 17 and 18; item 5 by I), then:
//                                                    0     1     2     3     4     5
constexpr std::array<Cell, 6> kActivateIoTab        = {S,    S,    S,    S,    S,    _};
constexpr std::array<int, 6> kActivateGroupBoxHeight = {60,   110,  85,   110,  185,  110};
// clang-format on
constexpr int kActivateByDio = 5;
constexpr int kActivateMixed = 4;
// Column 5 when I is not item 0.
constexpr int kActivateGroupBoxHeightDioOther = 135;
// Without an activation method chosen.
constexpr int kActivateGroupBoxHeightNone = 60;

// --- Codes 2, 4, 5, 6, 14: one layout each ------------------------------------------------

enum class ShownWhen : char { NotItem0, Item1Only };

// The two heights are used only when heightBox names a box.
struct OneLayoutRow {
    int code;
    std::string_view dropDown;
    std::string_view layout;
    ShownWhen when;
    std::string_view heightBox;  // empty: none
    int heightShown;
    int heightHidden;
};

// clang-format off
const OneLayoutRow kOneLayoutRows[] = {
    {REFRESH_DEBUG_LEVEL, "Debug Level",                           "DebugHorizontalLayout1",  ShownWhen::NotItem0,  "",                   0,   0},
    {REFRESH_LCP_ECHO,    "LCP ECHO",                              "GlobalHorizontalLayout1", ShownWhen::NotItem0,  "PPPGroupBox",        85,  60},
    {REFRESH_EXFUN,       "EXFUN",                                 "GlobalHorizontalLayout2", ShownWhen::NotItem0,  "ICMPGroupBox",       110, 60},
    {REFRESH_DTU_MANAGE,  "dtu is connect to dtu manage platform", "EquimentLayout1",         ShownWhen::NotItem0,  "DtumanageGroupBox",  110, 60},
    {REFRESH_SMS_CONFIG,  "DTU SMS configure fun",                 "EquimentLayout2",         ShownWhen::Item1Only, "DtumanageGroupBox1", 110, 60},
};
// clang-format on

// --- Code 3: the server count of "ThePPPauthentication" -----------------------------------

struct ServerRow {
    std::string_view name;
    std::array<Cell, 6> cells;
};

// clang-format off
constexpr std::string_view kServerCounts[] = {"0", "1", "2", "3", "4", "5"};
// Counts "0" and "1" are arranged apart from the rest: layout 6 shows only for them. From "2" on,
// layout 0 stays and each further server adds its own row, so "3" shows layouts 0, 2 and 3.
const ServerRow kServerRows[] = {
    // name                          "0" "1" "2" "3" "4" "5"
    {"ServiceHorizontalLayout0",   {H,  S,  S,  S,  S,  S}},  // main server
    {"ServiceHorizontalLayout1",   {H,  S,  H,  H,  H,  H}},  // secondary server
    {"ServiceHorizontalLayout2",   {H,  H,  S,  S,  S,  S}},  // server 2
    {"ServiceHorizontalLayout3",   {H,  H,  H,  S,  S,  S}},  // server 3
    {"ServiceHorizontalLayout4",   {H,  H,  H,  H,  S,  S}},  // server 4
    {"ServiceHorizontalLayout5",   {H,  H,  H,  H,  H,  S}},  // server 5
    {"ServiceHorizontalLayout6",   {S,  S,  H,  H,  H,  H}},
};
//                                                    "0"  "1"  "2"  "3"  "4"  "5"
constexpr std::array<int, 6> kServiceGroupBoxHeight  = {60,  110, 110, 135, 160, 185};
constexpr std::array<int, 6> kServiceGroupBox2Height = {110, 110, 85,  85,  85,  85};
// clang-format on
// Title and label keys: "...1" for counts "0" and "1", "...2" for the others.
constexpr int kFirstCountOfSecondTitle = 2;
// Any other text.
constexpr int kServiceGroupBoxHeightNone = 60;
constexpr int kServiceGroupBox2HeightNone = 110;

}  // namespace

// No cell of kProtocolRows is empty, so each of the items 0 to 8 sets every listed name, and the
// result does not depend on which item was chosen before.
void VisibilityRules::ProtocolModel() {
    toolkit::CComboUI* mode = Combo("Protocolmodel");
    if (mode == nullptr) return;
    const int item = mode->GetCurSel();
    if (item == kCustomItem) {
        CustomProtocol();
        return;
    }
    // No selection, or an item past the last known one, resets the heights alone; layouts, tab
    // headers and tab flags stay as the previous item left them.
    if (item < 0 || item > kCustomItem) {
        SetHeight("ModeGroupBox", kModeGroupBoxHeightNone);
        for (std::string_view box : kSerialBoxes) SetHeight(box, kSerialBoxesHeightNone);
        return;
    }
    // The checks above leave 0 to 8, the exact range of the column table. Item 7, for example,
    // takes column 0 and so looks like item 0.
    const int column = kProtocolColumnOfItem[item];
    for (const ProtocolRow& row : kProtocolRows) Apply(row.name, row.cells[column]);
    for (int tab : {kServerTab, kIoTab, kWirelessTab})
        SetShown(tab, kShownServerIoWireless[column]);
    for (int tab : {kGlobalTab, kEquimentTab}) SetShown(tab, kShownGlobalEquiment[column]);
    SetHeight("ModeGroupBox", kModeGroupBoxHeight[column]);
    for (std::string_view box : kSerialBoxes) SetHeight(box, kSerialBoxesHeight[column]);
}

// Item 9, a custom protocol: the device model (client or server) and, for a client, the
// registration choice arrange the page.
void VisibilityRules::CustomProtocol() {
    // What both device models have in common is set first. It stands even when the rule ends early
    // because a drop-down is not in the skin.
    for (std::string_view name :
         {"ModeHorizontalLayout1", "ModeHorizontalLayout1.1", "ModeHorizontalLayout1.2"}) {
        Show(name, false);
    }
    // These two layouts belong to the custom protocol alone: every column of kProtocolRows hides
    // them.
    for (std::string_view name : {"ModeHorizontalLayout2", "ModeHorizontalLayout3"}) {
        Show(name, true);
    }
    for (std::string_view name : {"ModeLayout1.1", "ModeLayout1.2"}) Show(name, false);
    for (std::string_view name :
         {"ServerTab", "IOTab", "WirelessTab", "GlobalTab", "EquimentTab"}) {
        Show(name, true);
    }
    Show("DtumanageGroupBox", true);
    Show("ActivateGroupBox", true);
    for (std::string_view name : {"HttpLayout", "MQTTLayout"}) Show(name, false);
    // The flags must follow the five headers shown above, or the next strip refresh would hide
    // those headers again.
    for (int tab : {kServerTab, kIoTab, kWirelessTab, kGlobalTab, kEquimentTab}) {
        SetShown(tab, true);
    }

    toolkit::CComboUI* deviceModel = Combo("DeviceModel");
    if (deviceModel == nullptr) return;
    // Heights for a client without registration packets. Each branch below changes at most one of
    // them: a client the mode box, a server the serial boxes.
    int modeGroupBox = 110;
    int serialBoxes = 110;
    constexpr std::string_view kBindingBoxes[] = {"bindingCenterGroupBox", "bindingCenterGroupBox2",
                                                  "bindingCenterGroupBox3"};
    if (deviceModel->GetCurSel() == 0) {  // client
        Show("ModeHorizontalLayout4", true);
        Show("ModeHorizontalLayout5", false);
        Show("ServiceGroupBox", true);
        for (std::string_view box : kBindingBoxes) Show(box, true);
        Show("ModeHorizontalLayout6", false);
        toolkit::CComboUI* registration = Combo("RegistrationAndHeart");
        // Ends with the client's layouts already switched, while layouts 7 and 8 and all heights
        // keep their former state.
        if (registration == nullptr) return;
        // Item 1 brings in layouts 7 and 8 and raises the mode box from 110 to 185; any other
        // selection, or none, hides them.
        const bool packets = registration->GetCurSel() == 1;
        Show("ModeHorizontalLayout7", packets);
        Show("ModeHorizontalLayout8", packets);
        modeGroupBox = packets ? 185 : 110;
    } else {  // server, or no model chosen
        Show("ModeHorizontalLayout4", false);
        Show("ModeHorizontalLayout5", true);
        for (std::string_view name :
             {"ModeHorizontalLayout6", "ModeHorizontalLayout7", "ModeHorizontalLayout8"}) {
            Show(name, false);
        }
        // The boxes hidden here are shown again by the client branch, or by the table when another
        // protocol is chosen.
        for (std::string_view box : kBindingBoxes) Show(box, false);
        Show("ServiceGroupBox", false);
        serialBoxes = 85;
    }
    // Set last, when both choices are known, so that each box gets its height once.
    SetHeight("ModeGroupBox", modeGroupBox);
    for (std::string_view box : kSerialBoxes) SetHeight(box, serialBoxes);
}

void VisibilityRules::ActivateMethod() {
    toolkit::CComboUI* method = Combo("ActivateMethod");
    if (method == nullptr) return;
    const int item = method->GetCurSel();
    // Posted before the range check, so the follow-up also runs when no method is chosen. It is
    // queued ahead of the other codes that this rule posts.
    Post(REFRESH_ACTIVATE_FOLLOW_UP);
    // Without a usable selection only the height changes; the rows, the I/O tab and the line boxes
    // are left alone.
    if (item < 0 || item > kActivateByDio) {
        SetHeight("ActivateGroupBox", kActivateGroupBoxHeightNone);
        return;
    }
    // Column 5: the selection of "IOactivationmethods", read where the first row needs it.
    bool haveDio = false;
    // Means something only for item 5, where the rows that depend on it set it; for other items it
    // stays false and is not consulted.
    bool dioItem0 = false;
    for (const ActivateRow& row : kActivateRows) {
        if (item == kActivateByDio && row.dio != ByDio::No) {
            if (!haveDio) {
                toolkit::CComboUI* dio = Combo("IOactivationmethods");
                // By now the rows ahead of the first dependent one have been applied; the rest of
                // the rows, the further posts, the tab and the height are skipped.
                if (dio == nullptr) return;
                haveDio = true;
                dioItem0 = dio->GetCurSel() == 0;
            }
            Show(row.name, row.dio == ByDio::SWhenI0 ? dioItem0 : !dioItem0);
            continue;
        }
        // For item 5 the line boxes have empty cells: the I/O rules posted below decide them, and
        // a value set here could only be overwritten.
        Apply(row.name, row.cells[item]);
    }
    if (item == kActivateMixed) {
        Post(REFRESH_LORA_MODE);
        Post(REFRESH_IO2_MODE);
    } else if (item == kActivateByDio) {
        // On item 0 one drop-down, "I/O selection", names the claimed line and one rule handles
        // all three boxes. Otherwise each line has its own control, hence one code per line.
        if (dioItem0) {
            Post(REFRESH_IO_SELECTION);
        } else {
            Post(REFRESH_IO1_CONTROL);
            Post(REFRESH_IO2_CONTROL);
            Post(REFRESH_IO3_CONTROL);
        }
    }
    Apply("IOTab", kActivateIoTab[item]);
    // The flag is only ever raised here. Item 5 has an empty cell, so the header and the flag are
    // left to the posted I/O rules.
    if (kActivateIoTab[item] == Cell::S) SetShown(kIoTab, true);
    const bool dioOther = item == kActivateByDio && !dioItem0;
    SetHeight("ActivateGroupBox",
              dioOther ? kActivateGroupBoxHeightDioOther : kActivateGroupBoxHeight[item]);
}

// A code without a row in the table does nothing.
void VisibilityRules::OneLayout(int code) {
    for (const OneLayoutRow& row : kOneLayoutRows) {
        if (row.code != code) continue;
        toolkit::CComboUI* dropDown = Combo(row.dropDown);
        if (dropDown == nullptr) return;
        const int item = dropDown->GetCurSel();
        // The two conditions differ when nothing is selected (-1): NotItem0 then shows the layout,
        // Item1Only hides it.
        const bool shown = row.when == ShownWhen::NotItem0 ? item != 0 : item == 1;
        Show(row.layout, shown);
        if (!row.heightBox.empty()) {
            SetHeight(row.heightBox, shown ? row.heightShown : row.heightHidden);
        }
        return;
    }
}

LRESULT VisibilityRules::ServerCount() {
    toolkit::CComboUI* count = Combo("ThePPPauthentication");
    toolkit::CControlUI* title = frame_.paintManager.FindControl("ServerTitle");
    toolkit::CControlUI* label = frame_.paintManager.FindControl("Server's Label");
    // All three are required before anything is changed, so a skin without one of them keeps its
    // server page exactly as it was.
    if (count == nullptr || title == nullptr || label == nullptr) return 0;
    // The count is taken from the item's text, not its position, so the order of the items in the
    // skin does not matter.
    const std::string text = count->GetText();
    int column = -1;
    for (int i = 0; i < static_cast<int>(std::size(kServerCounts)); ++i) {
        if (text == kServerCounts[i]) {
            column = i;
            break;
        }
    }
    // An empty or unknown text resets heights only; rows and titles stay. The second box is
    // touched only if the first exists.
    if (column < 0) {
        if (SetHeight("ServiceGroupBox", kServiceGroupBoxHeightNone)) {
            SetHeight("ServiceGroupBox2", kServiceGroupBox2HeightNone);
        }
        return 0;
    }
    const auto deviceType = frame_.params.find("Device Type");
    // A count of 0 needs a stored "Device Type" that contains "K3m24" anywhere in it; without a
    // stored type, 0 is refused.
    const bool zeroAllowed = deviceType != frame_.params.end() &&
                             deviceType->second.value.find("K3m24") != std::string::npos;
    // Checked before any row is applied, so a refused 0 leaves the page arranged for the previous
    // count.
    if (column == 0 && !zeroAllowed) {
        // After this call frame_ may refer to a window that is gone. Until the comparison below
        // has passed, nothing may be read through it; the comparison itself uses only its address.
        platform::ShowMessageBox(nullptr, GetLangText("Notify", "ServerCount", ""), "K7m24",
                                 platform::BoxIcon::None);
        // The box serves the window's queue while it is open: the window may be gone when it
        // closes, and the drop-down is looked up again in any case.
        if (MainWindowInstance != &frame_) return 1;
        // Selecting item 1 posts this code again, which then runs for it.
        if (toolkit::CComboUI* again = Combo("ThePPPauthentication")) again->SelectItem(1, false);
        // Reports the refusal even when the drop-down was not found again. The rows for item 1 are
        // not applied here but by the code that its selection posts.
        return 1;
    }
    for (const ServerRow& row : kServerRows) Apply(row.name, row.cells[column]);
    // Count "1" picks the key "ServerTitle1" and count "3" picks "ServerTitle2"; the label's key
    // follows the same split.
    const char* suffix = column < kFirstCountOfSecondTitle ? "1" : "2";
    frame_.paramControls.SetControlText(
        "ServerTitle", GetLangText("ModeTabItemChange", std::string("ServerTitle") + suffix, ""));
    frame_.paramControls.SetControlText(
        "Server's Label",
        GetLangText("ModeTabItemChange", std::string("Server's Label") + suffix, ""));
    // Both heights come from the same column: "3" gives 135 and 85, while "1" gives 110 for both.
    if (SetHeight("ServiceGroupBox", kServiceGroupBoxHeight[column])) {
        SetHeight("ServiceGroupBox2", kServiceGroupBox2Height[column]);
    }
    return 0;
}

}  // namespace window
