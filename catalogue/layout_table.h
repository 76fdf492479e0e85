// Which parameters follow which layout of the skin: showing a layout makes the parameters inside
// it take part in the write-back, hiding it takes them out. A few group boxes also post the
// refresh code of the drop-down that arranges their inner rows when they are shown, or take a
// whole group of parameters out when they are hidden.
#pragma once

#include <string_view>
#include <vector>

namespace catalogue {

// No refresh code to post.
inline constexpr int kNoRefresh = -1;

struct LayoutRow {
    std::string_view layout;                           // control name in the skin, compared exactly
    std::vector<std::string_view> params = {};         // their `active` becomes the visibility
    int postWhenShown = kNoRefresh;                    // posted with argument 0 when shown
    std::vector<std::string_view> offWhenHidden = {};  // also made inactive when hidden
};

// The fixed table; every layout name in it is different.
const std::vector<LayoutRow>& LayoutTable();

// The row of that layout name, or null when the name is none of the table's.
const LayoutRow* FindLayoutRow(std::string_view layout);

}  // namespace catalogue
