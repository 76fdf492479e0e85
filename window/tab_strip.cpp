// The tab strip above the pages, and the switch pictures.
#include "toolkit/button.h"
#include "toolkit/tab_layout.h"
#include "toolkit/utf8_text.h"
#include "window/frame_window.h"

namespace window {

namespace {

// The option button of a tab header: the header's name without its last three letters ("Tab").
std::string OptionName(const std::string& headerName) {
    return headerName.size() < 3 ? headerName : headerName.substr(0, headerName.size() - 3);
}

}  // namespace

void CK7M24FrameWnd::UpdateTabStrip(int mode) {
    toolkit::CControlUI* strip = paintManager.FindControl("HorizontalLayoutUI6");
    if (strip == nullptr) return;
    const int width = strip->GetFixedWidth();
    auto header = [this](int i) { return paintManager.FindControl(tabGroups[i].name); };

    if (mode == kTabStripRefresh) {
        bool selected = false;
        for (int i = 0; i < kTabCount; ++i) {
            toolkit::CControlUI* h = header(i);
            if (h == nullptr) continue;
            h->SetVisible(tabGroups[i].shown);
            if (!tabGroups[i].shown || selected) continue;
            selected = true;
            if (auto* pages = paintManager.FindControlAs<toolkit::CTabLayoutUI>("switch")) {
                pages->SelectItem(i);
            }
            const std::string option = OptionName(tabGroups[i].name);
            if (auto* button = paintManager.FindControlAs<toolkit::COptionUI>(option)) {
                button->Selected(true);
            }
        }
    } else if (mode == kTabStripScrollRight) {
        // n: the last visible header that still fits (the first at which the widths reach the
        // strip's); the walk back from the one after it hides what no longer fits at the left.
        int n = kTabCount - 1;
        int sum = 0;
        for (int i = 0; i < kTabCount; ++i) {
            toolkit::CControlUI* h = header(i);
            if (!tabGroups[i].shown || h == nullptr || !h->IsVisible()) continue;
            sum += h->GetFixedWidth();
            if (sum >= width) {
                n = i;
                break;
            }
        }
        const int start = n < kTabCount - 1 ? n + 1 : kTabCount - 1;
        sum = 0;
        bool hiding = false;
        for (int j = start; j >= 0; --j) {
            toolkit::CControlUI* h = header(j);
            if (!tabGroups[j].shown || h == nullptr) continue;
            if (!hiding) {
                sum += h->GetFixedWidth();
                hiding = sum > width;
            }
            if (hiding) h->SetVisible(false);
        }
    } else if (mode == kTabStripScrollLeft) {
        int first = kTabCount - 1;
        for (int i = 0; i < kTabCount; ++i) {
            toolkit::CControlUI* h = header(i);
            if (tabGroups[i].shown && h != nullptr && h->IsVisible()) {
                first = i;
                break;
            }
        }
        int show = first;
        for (int j = first - 1; j >= 0; --j) {
            if (tabGroups[j].shown) {
                show = j;
                break;
            }
        }
        if (toolkit::CControlUI* h = header(show)) h->SetVisible(true);
    }
}

void CK7M24FrameWnd::SetSwitchImage(std::string_view name, bool on) {
    toolkit::CControlUI* control = paintManager.FindControl(name);
    if (control == nullptr) return;
    // The picture's path is the switch's state: "..._enable.png" or "..._disable.png".
    std::string image = control->GetBkImage();
    if (on) {
        toolkit::TextReplace(image, "disable", "enable");
    } else {
        toolkit::TextReplace(image, "enable", "disable");
    }
    control->SetBkImage(image);
}

}  // namespace window
