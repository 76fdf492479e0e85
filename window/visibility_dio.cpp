// Rules of the I/O and LoRa pages: the DIO lines' work modes (codes 7 to 9), the lines that the
// activation settings claim (10 to 13, 18, 19), the DIO data formats (15, 16, in the frame) and
// the LoRa mode (17).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "window/lang_text.h"
#include "window/visibility_rules.h"
#include "window/window_messages.h"

namespace window {

namespace {

// --- Codes 7, 8, 9: a DIO line's work mode ------------------------------------------------

// Cells of the work-mode table: shown, hidden, or shown by one of the line's further drop-downs.
enum class DioCell : char {
    S,
    H,
    If3,   // S when the interface is on item 3
    Rm1,   // S when the reported methods are on item 1
    Rm0,   // S when the reported methods are on item 0
    P1,    // S when the protocol is on item 1
    H12S3  // H for lines 1 and 2, S for line 3
};

struct DioRow {
    std::string_view suffix;  // the row "IOLayout<line><suffix>"
    std::array<DioCell, 5> cells;
    // In the columns that read the protocol (Text2, Text3) the row is left untouched when the
    // line has no protocol drop-down.
    bool protocolRow = false;
};

constexpr DioCell S = DioCell::S;
constexpr DioCell H = DioCell::H;
constexpr DioCell If3 = DioCell::If3;
constexpr DioCell Rm1 = DioCell::Rm1;
constexpr DioCell Rm0 = DioCell::Rm0;
constexpr DioCell P1 = DioCell::P1;
constexpr DioCell H12S3 = DioCell::H12S3;

// clang-format off
const DioRow kDioRows[] = {
    // row         Text1 Text2 Text3 Text4 Text5
    {".1",        {H,    S,    S,    H,    H}},
    {".2",        {H,    S,    S,    H,    H12S3}},
    {".2.1",      {H,    If3,  If3,  H,    H}},
    {".3",        {H,    S,    H,    H,    H}},
    {".3.1",      {H,    Rm1,  H,    H,    H}},
    {".3.2",      {H,    Rm0,  H,    H,    H}},
    {".4",        {H,    P1,   S,    H,    H}, true},
    {".4.1",      {H,    P1,   P1,   H,    H}, true},
    {".4.2",      {H,    H,    S,    H,    H}, true},
    {".5",        {H,    P1,   P1,   H,    H}, true},
    {".6",        {H,    H,    H,    S,    H}},
    {".7",        {H,    H,    H,    H,    S}},
};

// Height of the line's group box.
struct DioHeight {
    int lines12;    // lines 1 and 2, P1 not shown
    int line3;      // line 3, P1 not shown
    int withP1;     // P1 shown (0: the column does not read the protocol)
};
//                                         Text1         Text2          Text3          Text4        Text5
constexpr std::array<DioHeight, 5> kDioHeights = {{{60, 60, 0}, {110, 110, 160}, {110, 85, 135}, {85, 85, 0}, {85, 135, 0}}};
// clang-format on
constexpr int kText2 = 1;
constexpr int kText3 = 2;
// No work-mode text matched, or the protocol drop-down is missing.
constexpr int kDioHeightNone = 60;

std::string LineName(std::string_view before, int line, std::string_view after) {
    return std::string(before) + std::to_string(line) + std::string(after);
}

// --- Code 17: the LoRa page ---------------------------------------------------------------

constexpr int kLoraHeightTransparent = 235;
constexpr int kLoraHeightOther = 210;
constexpr int kLoraRowHeight = 25;

}  // namespace

void VisibilityRules::DioWorkMode(int line) {
    toolkit::CComboUI* workMode = Combo(LineName("DIO", line, " workmode"));
    if (workMode == nullptr) return;
    const std::string box = LineName("IO", line, "GroupBox");
    const std::string text = workMode->GetText();
    int column = -1;
    for (int i = 0; i < 5; ++i) {
        if (text == GetLangText("DIO workmode", "Text" + std::to_string(i + 1), "")) {
            column = i;
            break;
        }
    }
    if (column < 0) {
        SetHeight(box, kDioHeightNone);
        return;
    }
    const bool readsMore = column == kText2 || column == kText3;
    auto selection = [&](const char* role) {
        toolkit::CComboUI* combo = readsMore ? Combo(LineName("DIO", line, role)) : nullptr;
        return combo != nullptr ? std::optional<int>(combo->GetCurSel()) : std::nullopt;
    };
    const std::optional<int> interface = selection(" interface");
    const std::optional<int> reported = selection(" reported methods");
    const std::optional<int> protocol = selection(" protocol");
    const bool p1 = protocol == 1;
    for (const DioRow& row : kDioRows) {
        if (readsMore && row.protocolRow && !protocol) continue;
        const std::string name = LineName("IOLayout", line, row.suffix);
        switch (row.cells[column]) {
            case DioCell::S:
                Show(name, true);
                break;
            case DioCell::H:
                Show(name, false);
                break;
            case DioCell::If3:
                if (interface) Show(name, *interface == 3);
                break;
            case DioCell::Rm1:
                if (reported) Show(name, *reported == 1);
                break;
            case DioCell::Rm0:
                if (reported) Show(name, *reported == 0);
                break;
            case DioCell::P1:
                Show(name, p1);
                break;
            case DioCell::H12S3:
                Show(name, line == 3);
                break;
        }
    }
    const DioHeight& height = kDioHeights[column];
    if (readsMore && !protocol) {
        SetHeight(box, kDioHeightNone);
    } else if (height.withP1 != 0 && p1) {
        SetHeight(box, height.withP1);
    } else {
        SetHeight(box, line == 3 ? height.line3 : height.lines12);
    }
}

void VisibilityRules::IoSelection() {
    toolkit::CComboUI* selection = Combo("I/O selection");
    if (selection == nullptr) return;
    constexpr std::string_view kBoxes[] = {"IO1GroupBox", "IO2GroupBox", "IO3GroupBox"};
    if (!selection->IsVisible()) {
        for (std::string_view box : kBoxes) Show(box, true);
        return;
    }
    // Items 0, 1, 2 name the line that activation by DIO takes; that line's box goes.
    const int claimed = selection->GetCurSel();
    for (int i = 0; i < 3; ++i) Show(kBoxes[i], i != claimed);
    Show("IOTab", true);
    SetShown(kIoTab, true);
}

void VisibilityRules::IoControl(int line) {
    toolkit::CComboUI* control = Combo(LineName("I/O", line, " control"));
    if (control == nullptr) return;
    const std::string box = LineName("IO", line, "GroupBox");
    if (!control->IsVisible()) {
        Show(box, true);
        return;
    }
    // Items 0 to 5 give the line to the activation settings; no selection (all bits set as an
    // unsigned number) and the items after them leave it to the I/O tab.
    Show(box, static_cast<unsigned>(control->GetCurSel()) > 5u);
    catalogue::UpdateIOTab(layouts_);
}

void VisibilityRules::LoraMode() {
    toolkit::CComboUI* mode = Combo("LORA Mode");
    if (mode == nullptr) return;
    const std::string& version = frame_.loraVersion;
    const bool transparent = mode->GetText() == "TRNS";
    Show("LoraLayout", transparent);
    int height = transparent ? kLoraHeightTransparent : kLoraHeightOther;
    if (version.find("v1") != std::string::npos) {
        Show("LoraPID", false);
    } else {
        Show("LoraPID", true);
        height += kLoraRowHeight;
    }
    Show("LoraType", false);
    if (version.find("R5Q20M-K") != std::string::npos) {
        Show("LoraPower", false);
        height -= kLoraRowHeight;
    } else {
        Show("LoraPower", true);
    }
    SetHeight("LoraGroupBox", height);
}

// Items 1 and 2 of "I/O1 Mode" and "I/O2 Mode" claim their line; code 18 (line 2) goes on with
// code 19's steps (line 1).
void VisibilityRules::IoMode(int code) {
    if (code == REFRESH_IO2_MODE) {
        toolkit::CComboUI* mode2 = Combo("I/O2 Mode");
        if (mode2 == nullptr) return;
        if (!mode2->IsVisible()) {
            Show("IO2GroupBox", true);
            return;
        }
        Show("IO2GroupBox", mode2->GetCurSel() <= 0);
    }
    toolkit::CComboUI* mode1 = Combo("I/O1 Mode");
    if (mode1 == nullptr) return;
    Show("IO1GroupBox", !mode1->IsVisible() || mode1->GetCurSel() <= 0);
}

}  // namespace window
