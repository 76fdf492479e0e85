// The window's controls as the layouts and the DIO data formats see them, without a window:
// drop-downs with items and a selection, other controls with a text, each with its own
// show/hide flag. Records every visibility change in order.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/param_controls.h"

namespace catalogue {

// One map holds controls of both kinds, told apart by the combo flag. Tests may change the map
// directly, which bypasses the recording of visibility calls.
class FakeLayoutControls : public ParamControls {
  public:
    struct Control {
        bool combo = false;
        std::vector<std::string> items;
        int selection = -1;
        std::string text;  // of a control that is not a drop-down
        bool visible = true;
    };

    // Adding a name again replaces the control, so its text is reset and it becomes visible. The
    // loops in the tests use this to start afresh.
    void AddControl(const std::string& name, const std::string& text = "") {
        controls[name] = Control{false, {}, -1, text, true};
    }
    void AddCombo(const std::string& name, std::vector<std::string> items, int selection) {
        controls[name] = Control{true, std::move(items), selection, "", true};
    }

    bool HasCombo(const std::string& name) const override {
        const Control* c = Get(name);
        return c != nullptr && c->combo;
    }
    int ComboItemCount(const std::string& name) const override {
        return HasCombo(name) ? static_cast<int>(Get(name)->items.size()) : 0;
    }
    std::string ComboItemText(const std::string& name, int index) const override {
        if (!HasCombo(name) || index < 0 || index >= ComboItemCount(name)) return {};
        return Get(name)->items[index];
    }
    int ComboSelection(const std::string& name) const override {
        return HasCombo(name) ? Get(name)->selection : -1;
    }
    void ComboSelect(const std::string& name, int index) override {
        // The index is stored as given, without clamping or notifying, so a selection may lie
        // outside the items.
        if (HasCombo(name)) controls[name].selection = index;
    }
    bool HasControl(const std::string& name) const override { return Get(name) != nullptr; }
    std::string ControlText(const std::string& name) const override {
        const Control* c = Get(name);
        if (c == nullptr) return {};
        if (!c->combo) return c->text;
        // Because of that the range is checked here: a selection of -1, or of 3 with three items,
        // gives an empty text.
        return c->selection >= 0 && c->selection < static_cast<int>(c->items.size())
                   ? c->items[c->selection]
                   : std::string();
    }
    void SetControlText(const std::string& name, const std::string& text) override {
        // The check comes first because the subscript would insert a control for an unknown name.
        // A drop-down accepts the text too, but ControlText does not show it.
        if (HasControl(name)) controls[name].text = text;
    }
    std::string BackgroundImage(const std::string&) const override { return {}; }
    void SetSwitch(const std::string&, bool) override {}
    bool SetControlVisible(const std::string& name, bool show) override {
        // A missing control is neither created nor recorded, so visibilityCalls lists only calls
        // that reached a control.
        if (!HasControl(name)) return false;
        controls[name].visible = show;
        visibilityCalls.emplace_back(name, show);
        return true;
    }

    std::map<std::string, Control> controls;
    std::vector<std::pair<std::string, bool>> visibilityCalls;

  private:
    // Returns null for an unknown name and never inserts. The pointer refers into the map and is
    // valid only until that entry is erased.
    const Control* Get(const std::string& name) const {
        const auto it = controls.find(name);
        return it != controls.end() ? &it->second : nullptr;
    }
};

}  // namespace catalogue
