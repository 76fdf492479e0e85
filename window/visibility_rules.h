// The rules that show or hide groups of fields by the choices of the drop-downs they hang on:
// one rule per refresh code of WM_PARAM_REFRESH. Every run reads the controls afresh; the
// follow-up codes a rule causes are posted, never run inside it, so each cascade ends in the
// window's queue.
//
// Where a rule has a table (a column per item of its drop-down), the table is data in its file,
// laid out as the table reads.
//
// UI thread only.
#pragma once

#include <string_view>

#include "catalogue/layouts.h"
#include "toolkit/combo.h"
#include "window/frame_window.h"

namespace window {

// A cell of a rule table: shown, hidden, or no call for that name.
enum class Cell : char { S, H, None };

class VisibilityRules {
  public:
    explicit VisibilityRules(CK7M24FrameWnd& frame);
    // The layouts post through this object.
    VisibilityRules(const VisibilityRules&) = delete;
    VisibilityRules& operator=(const VisibilityRules&) = delete;

    // One refresh code with its argument; codes above 19 do nothing. 1 when a server count of 0
    // was refused, else 0.
    LRESULT Run(WPARAM code, LPARAM argument);

  private:
    // Codes 0 to 6 and 14 (visibility_work_mode.cpp).
    void ProtocolModel();
    void CustomProtocol();
    void ActivateMethod();
    LRESULT ServerCount();
    void OneLayout(int code);
    // Codes 7 to 13 and 15 to 19 (visibility_dio.cpp).
    void DioWorkMode(int line);
    void IoSelection();
    void IoControl(int line);
    void DataFormat(LPARAM argument);
    void LoraMode();
    void IoMode(int code);

    // The drop-down of that name; null when the skin has none (or the control is another kind).
    toolkit::CComboUI* Combo(std::string_view name) const;
    // Shows or hides a layout, a group box or a tab header, with its parameters' flags.
    void Show(std::string_view name, bool show);
    // S and H as Show; None makes no call.
    void Apply(std::string_view name, Cell cell);
    // The box's attribute "height"; a missing box is passed over. False when it is missing.
    bool SetHeight(std::string_view name, int height);
    // The `shown` flag of a tab entry.
    void SetShown(int tab, bool shown) { frame_.tabGroups[tab].shown = shown; }
    // WM_PARAM_REFRESH (code, 0) to the window, handled after the current code.
    void Post(int code);

    CK7M24FrameWnd& frame_;
    catalogue::LayoutTarget layouts_;
};

// Indexes of the tab entries the rules show and hide.
inline constexpr int kServerTab = 1;
inline constexpr int kIoTab = 3;
inline constexpr int kWirelessTab = 4;
inline constexpr int kGlobalTab = 5;
inline constexpr int kEquimentTab = 6;

}  // namespace window
