// Options: a group is one choice; the selected option announces itself before Selected returns,
// the rest of its group is deselected quietly, and asking again for the current state does
// nothing (the tab strip relies on that).
#include <gtest/gtest.h>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;
using toolkit_test::NotifyRecorder;

class OptionTest : public ::testing::Test {
  protected:
    // Three options of the group "tabs" share the strip, and "Other" has the same group but sits
    // directly in the root, which shows that a group is not bound to one container. "Lang" is
    // alone in a second group, and "Check" has none.
    void SetUp() override {
        auto* root = Named<CVerticalLayoutUI>("root");
        auto* strip = Named<CHorizontalLayoutUI>("strip");
        for (const char* name : {"WorkMode", "Server", "IO"}) {
            auto* option = Named<COptionUI>(name);
            option->SetGroup("tabs");
            strip->Add(option);
        }
        root->Add(strip);
        auto* elsewhere = Named<COptionUI>("Other");  // same group, other container
        elsewhere->SetGroup("tabs");
        root->Add(elsewhere);
        auto* single = Named<COptionUI>("Lang");
        single->SetGroup("language");
        root->Add(single);
        root->Add(Named<COptionUI>("Check"));
        manager.AttachDialog(root);
        manager.AddNotifier(&notes);
    }
    // Looks the option up by name on each call, so the result is null once the option has been
    // freed.
    COptionUI* Option(const char* name) { return manager.FindControlAs<COptionUI>(name); }
    // Lists the selected options in the order of the table below, not in the order of selection.
    // All six must still exist, because the looked-up pointer is used without a test.
    std::vector<std::string> Selected() {
        std::vector<std::string> names;
        for (const char* name : {"WorkMode", "Server", "IO", "Other", "Lang", "Check"}) {
            if (Option(name)->IsSelected()) names.push_back(name);
        }
        return names;
    }
    CPaintManagerUI manager;
    NotifyRecorder notes;
};

TEST_F(OptionTest, SelectingDeselectsTheRestOfTheGroupQuietly) {
    Option("Lang")->Selected(true);
    Option("WorkMode")->Selected(true);
    notes.log.clear();
    std::vector<std::string> seen;
    // Takes the state from inside the notification. "WorkMode" is missing from it, so the rest of
    // the group has been deselected before the handler runs, and the log shows no entry for that.
    notes.onNotify = [&](TNotifyUI&) { seen = Selected(); };
    Option("Server")->Selected(true);
    EXPECT_EQ(notes.log, (std::vector<std::string>{"selectchanged:Server"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Server", "Lang"}));  // already done inside
    Option("Other")->Selected(true);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Other", "Lang"}));
}

// The log is cleared after the first selection, so an entry found at the end could only come from
// the second call.
TEST_F(OptionTest, SelectingTheSelectedOptionAgainDoesNothing) {
    Option("IO")->Selected(true);
    notes.log.clear();
    Option("IO")->Selected(true);
    EXPECT_TRUE(notes.log.empty());
    EXPECT_TRUE(Option("IO")->IsSelected());
}

// Deselecting by hand is announced like a selection, under the same type, and may leave a group
// with nothing selected.
TEST_F(OptionTest, AnExplicitDeselectionIsAChange) {
    Option("IO")->Selected(true);
    notes.log.clear();
    Option("IO")->Selected(false);
    EXPECT_EQ(notes.log, (std::vector<std::string>{"selectchanged:IO"}));
    EXPECT_TRUE(Selected().empty());
}

// The second click on "Server" gives a click but no change, since the user cannot switch off a
// grouped option by pressing it. "Check" changes on both clicks and ends deselected, which makes
// seven entries in all.
TEST_F(OptionTest, UserPressClicksThenSelects) {
    EXPECT_TRUE(manager.UserClick(Option("Server")));
    EXPECT_TRUE(manager.UserClick(Option("Server")));  // grouped: stays selected
    EXPECT_TRUE(manager.UserClick(Option("Check")));
    EXPECT_TRUE(manager.UserClick(Option("Check")));  // no group: toggles
    EXPECT_EQ(notes.log, (std::vector<std::string>{
                             "click:Server", "selectchanged:Server", "click:Server", "click:Check",
                             "selectchanged:Check", "click:Check", "selectchanged:Check"}));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Server"}));
}

// After the move, selecting "Server" no longer affects "WorkMode", so both stay selected.
// Selecting "Lang" then deselects "Server", its new partner in the group, and leaves "WorkMode"
// alone.
TEST_F(OptionTest, ChangingTheGroupMovesTheOption) {
    Option("WorkMode")->Selected(true);
    Option("Server")->SetGroup("language");
    Option("Server")->Selected(true);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"WorkMode", "Server"}));
    Option("Lang")->Selected(true);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"WorkMode", "Lang"}));
}

TEST_F(OptionTest, AFreedOptionLeavesItsGroup) {
    auto* strip = manager.FindControlAs<CContainerUI>("strip");
    Option("IO")->Selected(true);
    // Frees the three options in the strip, among them the selected "IO". Selecting "Other" next
    // would deselect the rest of its group, so a freed option still listed there would be used
    // after its end.
    strip->RemoveAll();
    Option("Other")->Selected(true);  // must not touch the freed options
    // Asks the option directly, because Selected() would use the null pointers of the freed ones.
    EXPECT_TRUE(Option("Other")->IsSelected());
    EXPECT_EQ(Option("IO"), nullptr);
}

}  // namespace
