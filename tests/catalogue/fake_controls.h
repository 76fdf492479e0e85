// Test doubles of the window for the fill and the write-back: controls by name, and the host
// that records queued writes and log lines.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/param_controls.h"
#include "catalogue/write_back_host.h"

namespace catalogue {

// Controls are kept in three maps by kind: drop-downs, edits and switches. A query for a missing
// name gives a neutral answer, such as false, 0, -1 or "", and inserts nothing, while the helpers
// SwitchOn and Sel use at() and throw.
class FakeControls : public ParamControls {
  public:
    struct Combo {
        std::vector<std::string> items;
        // An index into items, or -1 while nothing is selected.
        int sel = -1;
    };

    // Replaces a drop-down of the same name and records no notification. The selection must be -1
    // or a valid index of items, because ControlText uses it as a subscript without a range check.
    void AddCombo(const std::string& name, std::vector<std::string> items, int sel = -1) {
        combos[name] = Combo{std::move(items), sel};
    }
    // A drop-down of count items "0", "1", ...
    void AddNumbered(const std::string& name, int count, int sel = -1) {
        // A count of 3 gives the items "0", "1" and "2", so the text of each item equals its
        // index.
        std::vector<std::string> items;
        for (int i = 0; i < count; ++i) items.push_back(std::to_string(i));
        AddCombo(name, std::move(items), sel);
    }
    void AddEdit(const std::string& name, std::string text = "") { edits[name] = std::move(text); }
    // The state of a switch is held only as the name of its image; SwitchOn reads it back by
    // comparing with the same Image function.
    void AddSwitch(const std::string& name, bool on) { images[name] = Image(on); }
    static std::string Image(bool on) { return on ? "switch_enable.png" : "switch_disable.png"; }
    bool SwitchOn(const std::string& name) const { return images.at(name) == Image(true); }
    int Sel(const std::string& name) const { return combos.at(name).sel; }

    bool HasCombo(const std::string& name) const override { return combos.count(name) != 0; }
    int ComboItemCount(const std::string& name) const override {
        const auto it = combos.find(name);
        return it != combos.end() ? static_cast<int>(it->second.items.size()) : 0;
    }
    std::string ComboItemText(const std::string& name, int index) const override {
        const auto it = combos.find(name);
        // The bounds are checked before the subscript, so a negative index or one equal to the
        // item count gives an empty text.
        if (it == combos.end() || index < 0 || index >= static_cast<int>(it->second.items.size()))
            return {};
        return it->second.items[index];
    }
    // The result -1 stands for both a missing drop-down and one with nothing selected; HasCombo
    // tells them apart.
    int ComboSelection(const std::string& name) const override {
        const auto it = combos.find(name);
        return it != combos.end() ? it->second.sel : -1;
    }
    // The toolkit's select: a change to an item notifies, clearing does not.
    void ComboSelect(const std::string& name, int index) override {
        const auto it = combos.find(name);
        if (it == combos.end()) return;
        Combo& combo = it->second;
        // Selecting the current item again is no change and must not notify. This also covers -1
        // on a drop-down that is already cleared.
        if (index == combo.sel) return;
        if (index < 0) {
            combo.sel = -1;
            return;
        }
        const int count = static_cast<int>(combo.items.size());
        if (count == 0) return;
        // An index past the end selects the last item: with three items, 7 becomes 2.
        if (index >= count) index = count - 1;
        // The second comparison is needed after the clamp: with item 2 of three selected, index 7
        // becomes 2 and must not notify.
        if (index == combo.sel) return;
        combo.sel = index;
        notified.push_back(name);
    }

    bool HasControl(const std::string& name) const override {
        return combos.count(name) != 0 || edits.count(name) != 0 || images.count(name) != 0;
    }
    // A drop-down answers with the text of its selected item and is looked up before the edits. A
    // switch gives an empty text, as its image name is available only through BackgroundImage.
    std::string ControlText(const std::string& name) const override {
        if (const auto it = combos.find(name); it != combos.end()) {
            const Combo& c = it->second;
            return c.sel >= 0 ? c.items[c.sel] : std::string();
        }
        const auto it = edits.find(name);
        return it != edits.end() ? it->second : std::string();
    }
    void SetControlText(const std::string& name, const std::string& text) override {
        // Only edits take a text. For a drop-down, a switch or an unknown name the call has no
        // effect.
        if (const auto it = edits.find(name); it != edits.end()) it->second = text;
    }
    std::string BackgroundImage(const std::string& name) const override {
        const auto it = images.find(name);
        return it != images.end() ? it->second : std::string();
    }
    void SetSwitch(const std::string& name, bool on) override {
        if (const auto it = images.find(name); it != images.end()) it->second = Image(on);
        switchesSet.push_back(name);
    }
    // The flag is not kept; the result only tells whether the control exists.
    bool SetControlVisible(const std::string& name, bool) override { return HasControl(name); }

    std::map<std::string, Combo> combos;
    std::map<std::string, std::string> edits;
    std::map<std::string, std::string> images;
    // The drop-downs whose select raised "itemselect", in order.
    std::vector<std::string> notified;
    // The switches the fill set, in order (missing ones included).
    std::vector<std::string> switchesSet;
};

// Answers queries from shown and texts, which a test may alter beforehand, and appends each queued
// write and log line in call order for the test to compare afterwards.
class FakeHost : public WriteBackHost {
  public:
    struct Write {
        std::string name, command, text;
        // Compares name, command and text, so a test can compare whole lists of writes.
        bool operator==(const Write&) const = default;
    };

    // The array starts all false, so it is filled here to have each tab shown unless a test turns
    // one off.
    FakeHost() { shown.fill(true); }

    bool TabShown(std::int32_t tabGroup) const override {
        // Valid groups are 0 to 10. Others, such as -1 or 11, count as not shown, and the check
        // comes first so that the array is not read out of bounds.
        return tabGroup >= 0 && tabGroup < static_cast<std::int32_t>(shown.size()) &&
               shown[tabGroup];
    }
    // Section and key together form the lookup: "DIO workmode" with "Text2" gives "Digital input".
    // An unknown pair gives an empty text.
    std::string LangText(const std::string& section, const std::string& key) const override {
        const auto it = texts.find({section, key});
        return it != texts.end() ? it->second : std::string();
    }
    void QueueWrite(const std::string& paramName, const std::string& atCommand,
                    const std::string& text) override {
        writes.push_back({paramName, atCommand, text});
    }
    void LogLine(const std::string& line) override { log.push_back(line); }

    std::array<bool, 11> shown{};
    std::map<std::pair<std::string, std::string>, std::string> texts = {
        {{"Protocolmodel", "Text"}, "Custom"},
        {{"DIO workmode", "Text1"}, "Disabled"},
        {{"DIO workmode", "Text2"}, "Digital input"},
        {{"DIO workmode", "Text3"}, "Digital output"},
        {{"DIO workmode", "Text4"}, "Centre mapping"},
        {{"DIO workmode", "Text5"}, "Analog input"},
        {{"QueueChangedParams", "LineBreak"}, "Line break in:"},
        {{"QueueChangedParams", "TooLong"}, "Too long:"},
        {{"QueueChangedParams", "NotInCodePage"}, "Not in the code page:"},
    };
    std::vector<Write> writes;
    std::vector<std::string> log;
};

}  // namespace catalogue
