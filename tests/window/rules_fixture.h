// The window on a skin whose work-mode page holds every control that the visibility rules look
// up (data/rules_page.xml), with helpers that run one refresh code and collect the codes it
// posts without running them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/window/window_fixture.h"
#include "toolkit/combo.h"
#include "window/window_messages.h"

namespace windowtest {

// Cuts off a cascade that ran on past any sane length, so that it shows as a failure.
class RuleFrame : public TestFrame {
  public:
    LRESULT HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == window::WM_PARAM_REFRESH && refreshes.size() >= kCascadeLimit) {
            refreshes.push_back({msg, wParam, lParam});
            return 0;
        }
        return TestFrame::HandleWindowMessage(msg, wParam, lParam);
    }
    static constexpr std::size_t kCascadeLimit = 500;
};

class RulesTest : public FrameTest {
  public:
    // The own show/hide flag and the height of a named control of the tree.
    struct State {
        bool shown;
        int height;
        bool operator==(const State&) const = default;
    };

  protected:
    void SetUp() override;
    // The window object that SetUp creates.
    virtual RuleFrame* MakeFrame() { return new RuleFrame; }

    // Runs one code as the window's handler does and returns what it posted, in order (not run).
    std::vector<int> Run(int code, LPARAM argument = 0);
    // Posts a code and lets it and everything it causes run; the codes handled, in order.
    std::vector<int> Cascade(int code, LPARAM argument = 0);
    // The result of the last Run.
    LRESULT result = 0;

    // Selects an item as the user's choice would (-1 clears); the codes this posts are dropped.
    void Select(const std::string& combo, int index);
    void SetShown(const std::string& name, bool shown);
    bool Shown(const std::string& name) const;
    int Height(const std::string& name) const;
    // Removes a control from the tree.
    void Remove(const std::string& name);

    // Every named control of the tree.
    std::map<std::string, State> Snapshot() const;
    // The names whose state differs between two snapshots.
    static std::vector<std::string> Changed(const std::map<std::string, State>& before,
                                            const std::map<std::string, State>& after);

    RuleFrame* rules = nullptr;
    std::string skin;
};

using Codes = std::vector<int>;

// A row of a rule table: the name and one cell per column, 'S' shown, 'H' hidden, '.' no call.
struct TableRow {
    const char* name;
    const char* cells;
};

// Puts every name of a table into the state opposite to its cell in that column, so that each
// call shows; '.' cells get `blankAs`, and must keep it.
class RuleTables : public RulesTest {
  protected:
    void Prime(const std::vector<TableRow>& table, int column, bool blankAs) {
        for (const TableRow& row : table) {
            const char cell = row.cells[column];
            SetShown(row.name, cell == '.' ? blankAs : cell == 'H');
        }
    }
    void Expect(const std::vector<TableRow>& table, int column, bool blankAs) {
        for (const TableRow& row : table) {
            const char cell = row.cells[column];
            EXPECT_EQ(Shown(row.name), cell == '.' ? blankAs : cell == 'S')
                << row.name << " in column " << column;
        }
    }
    static std::set<std::string> Names(const std::vector<TableRow>& table) {
        std::set<std::string> names;
        for (const TableRow& row : table) names.insert(row.name);
        return names;
    }
    // Everything that changed is in the table or among the boxes given.
    void ExpectOnlyChanged(const std::map<std::string, State>& before,
                           const std::set<std::string>& allowed) {
        for (const std::string& name : Changed(before, Snapshot())) {
            EXPECT_TRUE(allowed.count(name)) << name << " changed";
        }
    }
    void SetAllTabs(bool shown) {
        for (window::TabGroup& tab : frame->tabGroups) tab.shown = shown;
    }
};

}  // namespace windowtest
