// Tab pages: selecting a page hides every other one; the current page or an index out of range
// does nothing.
#include <gtest/gtest.h>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;
using toolkit_test::NotifyRecorder;

class TabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tabs = Named<CTabLayoutUI>("switch");
        for (int i = 0; i < 4; ++i) tabs->Add(Named<CVerticalLayoutUI>("page" + std::to_string(i)));
        manager.AttachDialog(tabs);
        manager.AddNotifier(&notes);
    }
    std::string Shown() const {
        std::string shown;
        for (int i = 0; i < tabs->GetCount(); ++i)
            shown += tabs->GetItemAt(i)->IsVisible() ? '1' : '0';
        return shown;
    }
    CPaintManagerUI manager;
    NotifyRecorder notes;
    CTabLayoutUI* tabs = nullptr;
};

struct TabCase {
    int request;
    bool changes;
    const char* shown;
};

TEST_F(TabTest, SelectShowsOnlyThatPage) {
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_EQ(Shown(), "1000");
    const TabCase cases[] = {
        {2, true, "0010"},  {2, false, "0010"},   // the current page
        {4, false, "0010"}, {-1, false, "0010"},  // out of range
        {3, true, "0001"},  {0, true, "1000"},
    };
    for (const TabCase& c : cases) {
        notes.log.clear();
        EXPECT_EQ(tabs->SelectItem(c.request), c.changes) << c.request;
        EXPECT_EQ(Shown(), c.shown) << c.request;
        EXPECT_EQ(notes.log.size(), c.changes ? 1u : 0u);
    }
    EXPECT_EQ(tabs->GetCurSel(), 0);
}

TEST_F(TabTest, APageShownByHandIsHiddenAgainBySelecting) {
    tabs->GetItemAt(2)->SetVisible(true);
    tabs->SelectItem(1);
    EXPECT_EQ(Shown(), "0100");
}

TEST_F(TabTest, PagesComingAndGoingKeepOnePageShown) {
    tabs->SelectItem(2);
    tabs->AddAt(Named<CVerticalLayoutUI>("first"), 0);  // the selection moves with its page
    EXPECT_EQ(tabs->GetCurSel(), 3);
    EXPECT_EQ(Shown(), "00010");
    tabs->RemoveAt(3);  // the selected page: the next one takes its place
    EXPECT_EQ(tabs->GetCurSel(), 3);
    EXPECT_EQ(Shown(), "0001");
    tabs->RemoveAt(3);  // the last one: the one before
    EXPECT_EQ(Shown(), "001");
    tabs->RemoveAll();
    EXPECT_EQ(tabs->GetCurSel(), -1);
    tabs->Add(Named<CVerticalLayoutUI>("again"));
    EXPECT_EQ(Shown(), "1");
}

TEST(TabSelectedId, PagesAddedLaterFollowTheSkinsChoice) {
    CTabLayoutUI tabs;
    tabs.SetAttribute("selectedid", "2");
    for (int i = 0; i < 4; ++i) tabs.Add(new CVerticalLayoutUI);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_FALSE(tabs.GetItemAt(0)->IsSelfVisible());
    EXPECT_TRUE(tabs.GetItemAt(2)->IsSelfVisible());
}

}  // namespace
