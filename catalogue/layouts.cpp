#include "catalogue/layouts.h"

#include <string_view>

#include "catalogue/layout_table.h"

namespace catalogue {

namespace {

void SetActive(ParamMap& params, std::string_view name, bool active) {
    // Only records the map holds: the layouts never add one.
    if (auto it = params.find(name); it != params.end()) it->second.active = active;
}

constexpr std::string_view kIoControls[] = {"I/O1 control", "I/O2 control", "I/O3 control"};

}  // namespace

void SetLayoutVisible(LayoutTarget& target, std::string name, bool show) {
    if (!target.controls.SetControlVisible(name, show)) return;
    const LayoutRow* row = FindLayoutRow(name);
    if (row == nullptr) return;
    for (std::string_view param : row->params) SetActive(target.params, param, show);
    if (show) {
        if (row->postWhenShown != kNoRefresh && target.postRefresh) {
            target.postRefresh(row->postWhenShown);
        }
    } else {
        for (std::string_view param : row->offWhenHidden) SetActive(target.params, param, false);
    }
}

void UpdateIOTab(LayoutTarget& target) {
    for (std::string_view name : kIoControls) {
        if (!target.controls.HasControl(std::string(name))) return;
    }
    bool shown = false;
    for (std::string_view name : kIoControls) {
        if (target.controls.ControlText(std::string(name)) == "None") shown = true;
    }
    target.ioTabShown = shown;
    // The tab's header: no layout row, so only its visibility changes.
    SetLayoutVisible(target, "IOTab", shown);
}

}  // namespace catalogue
