// The window on a skin whose work-mode page holds every control that the visibility rules look
// up (data/rules_page.xml), with helpers that run one refresh code and collect the codes it
// posts without running them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/window/window_fixture.h"
#include "toolkit/combo.h"
#include "window/window_messages.h"

namespace windowtest {

// Records the refresh codes it is given; while held, they are recorded and not run.
class RuleFrame : public TestFrame {
  public:
    struct Refresh {
        WPARAM code;
        LPARAM argument;
    };
    LRESULT HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == window::WM_PARAM_REFRESH) {
            refreshes.push_back({wParam, lParam});
            // A cascade that ran on past any sane length is cut off here, to show as a failure.
            if (hold || refreshes.size() > kCascadeLimit) return 0;
        }
        return TestFrame::HandleWindowMessage(msg, wParam, lParam);
    }
    static constexpr std::size_t kCascadeLimit = 500;
    bool hold = false;
    std::vector<Refresh> refreshes;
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

}  // namespace windowtest
