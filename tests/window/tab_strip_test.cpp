// The tab strip: refresh, scrolling left and right, the tab headers' page choice, and the switch
// pictures.
#include <gtest/gtest.h>

#include "tests/window/window_fixture.h"
#include "toolkit/button.h"
#include "toolkit/tab_layout.h"

namespace windowtest {
namespace {

using window::kTabCount;
using window::kTabNames;

// A strip 500 pixels wide with eleven headers of 100 pixels, each holding its option, and the
// eleven pages.
std::string StripSkin(int stripWidth = 500) {
    std::string headers;
    std::string pages;
    // Dropping the last three letters turns a header's name into its option's: "WorkModeTab" holds
    // the option "WorkMode". The pages are added in the same order, so a page's index is its
    // header's index in kTabNames.
    for (std::string_view name : kTabNames) {
        const std::string header(name);
        headers += "<HorizontalLayout name=\"" + header + "\" width=\"100\"><Option name=\"" +
                   header.substr(0, header.size() - 3) + "\" group=\"tabs\"/></HorizontalLayout>";
        pages += "<Control name=\"page" + header + "\"/>";
    }
    // Eleven headers of 100 pixels need 1100, while the default strip of 500 has room for five,
    // which is what makes scrolling necessary.
    return "<Window size=\"1400,800\"><VerticalLayout>"
           "<HorizontalLayout height=\"30\"><Button name=\"TabLeft\" width=\"20\"/>"
           "<HorizontalLayout name=\"HorizontalLayoutUI6\" width=\"" +
           std::to_string(stripWidth) + "\">" + headers +
           "</HorizontalLayout><Button name=\"TabRight\" width=\"20\"/></HorizontalLayout>"
           "<TabLayout name=\"switch\">" +
           pages + "</TabLayout></VerticalLayout></Window>";
}

class TabStrip : public FrameTest {
  protected:
    void OpenStrip(int stripWidth = 500) {
        folder.Write("skin.xml", StripSkin(stripWidth));
        Open(folder.Path(""));
    }
    toolkit::CControlUI* Header(int i) const { return Find(std::string(kTabNames[i])); }
    // The indices of the visible headers.
    std::vector<int> Visible() const {
        std::vector<int> visible;
        for (int i = 0; i < kTabCount; ++i) {
            if (Header(i)->IsSelfVisible()) visible.push_back(i);
        }
        return visible;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i <= to; ++i) r.push_back(i);
        return r;
    }
    int Page() const { return FindAs<toolkit::CTabLayoutUI>("switch")->GetCurSel(); }
    // Clicks go through the paint manager as a user's would, so they also test that the buttons
    // and options are wired to the frame, which direct calls of UpdateTabStrip pass over.
    void Click(const std::string& name) { frame->paintManager.UserClick(Find(name)); }
};

// No call of UpdateTabStrip is needed here: Open pumps the queue, so the start-up state is already
// complete.
TEST_F(TabStrip, RefreshShowsEveryTabAndSelectsTheFirst) {
    OpenStrip();
    EXPECT_EQ(Visible(), Range(0, 10));
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(FindAs<toolkit::COptionUI>("WorkMode")->IsSelected());
}

TEST_F(TabStrip, RefreshHidesTabsNotShownAndSelectsTheFirstShown) {
    OpenStrip();
    // The flags are applied by the refresh below. With 0, 1, 2 and 7 out, entry 3 is the first one
    // left, so page 3 and its option "IO" are selected.
    for (int i = 0; i < 3; ++i) frame->tabGroups[i].shown = false;
    frame->tabGroups[7].shown = false;
    frame->UpdateTabStrip(window::kTabStripRefresh);
    EXPECT_EQ(Visible(), (std::vector<int>{3, 4, 5, 6, 8, 9, 10}));
    EXPECT_EQ(Page(), 3);
    EXPECT_TRUE(FindAs<toolkit::COptionUI>("IO")->IsSelected());
    EXPECT_FALSE(FindAs<toolkit::COptionUI>("WorkMode")->IsSelected());
}

TEST_F(TabStrip, ScrollingRightHidesOneHeaderAtATimeAndLeftBringsItBack) {
    OpenStrip();
    // The widths reach 500 at entry 4; walking back from 5 they pass 500 at entry 0.
    Click("TabRight");
    EXPECT_EQ(Visible(), Range(1, 10));
    Click("TabRight");
    EXPECT_EQ(Visible(), Range(2, 10));
    Click("TabLeft");
    EXPECT_EQ(Visible(), Range(1, 10));
    Click("TabLeft");
    EXPECT_EQ(Visible(), Range(0, 10));
    // With the first shown header visible, scrolling left changes nothing.
    Click("TabLeft");
    EXPECT_EQ(Visible(), Range(0, 10));
}

TEST_F(TabStrip, ScrollingRightStopsWhenTheLastHeadersFillTheStrip) {
    OpenStrip();
    // Entries 6 to 10 are five headers of 100 pixels, exactly the strip's 500, so nothing is left
    // to bring in and a further scroll must not hide entry 6.
    for (int i = 0; i < 6; ++i) Header(i)->SetVisible(false);
    frame->UpdateTabStrip(window::kTabStripScrollRight);
    EXPECT_EQ(Visible(), Range(6, 10));
}

TEST_F(TabStrip, ScrollingPassesOverTabsThatAreNotShown) {
    OpenStrip();
    frame->tabGroups[1].shown = false;
    frame->UpdateTabStrip(window::kTabStripRefresh);
    // The refresh leaves 0 and 2 to 10 visible. The first click hides 0 and the second hides 2;
    // none is spent on 1, which is already hidden.
    Click("TabRight");
    Click("TabRight");
    EXPECT_EQ(Visible(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    // Left: the nearest shown entry below the first visible one is 2, then 0 (1 is not shown).
    Click("TabLeft");
    EXPECT_EQ(Visible(), Range(2, 10));
    Click("TabLeft");
    EXPECT_EQ(Visible(), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(TabStrip, OtherModesAndAMissingStripDoNothing) {
    OpenStrip();
    // Hiding entry 0 by hand makes a wrong reaction visible, since a refresh or a scroll to the
    // left would show it again.
    Header(0)->SetVisible(false);
    frame->UpdateTabStrip(3);
    frame->UpdateTabStrip(-1);
    EXPECT_EQ(Visible(), Range(1, 10));
    // Open creates a new frame and overwrites the pointer, so the first one has to be closed
    // before.
    Close();
    folder.Write(
        "skin.xml",
        R"(<Window size="400,300"><HorizontalLayout name="WorkModeTab" width="100"/></Window>)");
    Open(folder.Path(""));
    // This skin has a header but no HorizontalLayoutUI6. The header must stay hidden, which shows
    // that a missing strip ends the work before a header is changed.
    Find("WorkModeTab")->SetVisible(false);
    for (int mode : {0, 1, 2}) frame->UpdateTabStrip(mode);
    EXPECT_FALSE(Find("WorkModeTab")->IsSelfVisible());
}

TEST_F(TabStrip, ATabHeaderSelectsItsPage) {
    OpenStrip();
    Click("Equiment");
    EXPECT_EQ(Page(), 6);
    // The page follows the header even for a tab that is not shown.
    frame->tabGroups[9].shown = false;
    Click("GPS");
    EXPECT_EQ(Page(), 9);
    Click("WorkMode");
    EXPECT_EQ(Page(), 0);
}

TEST_F(TabStrip, AHeaderNameInSeveralTabNamesSelectsTheFirstOfThem) {
    folder.Write("skin.xml", StripSkin());
    Open(folder.Path(""));
    // "Tab" is part of every tab name: the first one wins. An option of another group than the
    // tabs' selects by the same rule.
    auto* option = new toolkit::COptionUI;
    option->SetName("Tab");
    ASSERT_TRUE(FindAs<toolkit::CContainerUI>("WorkModeTab")->Add(option));
    // Page 5 is chosen first so that page 0 afterwards comes from the option and is not simply
    // what start-up had left.
    FindAs<toolkit::CTabLayoutUI>("switch")->SelectItem(5);
    option->Selected(true);
    EXPECT_EQ(Page(), 0);
}

TEST_F(TabStrip, TheRealSkinScrollsWithItsOwnWidths) {
    Open();
    // 600 pixels of strip; the headers are 86, 72, 96, 50, 80, 70, 104, 60, 72, 56, 88 wide: the
    // sum reaches 600 at entry 7 (618), and from entry 8 back it passes 600 at entry 1 (604).
    frame->UpdateTabStrip(window::kTabStripScrollRight);
    // With these uneven widths one scroll to the right hides two headers, 0 and 1, while a scroll
    // to the left brings back one, so it takes two to return.
    EXPECT_EQ(Visible(), Range(2, 10));
    frame->UpdateTabStrip(window::kTabStripScrollLeft);
    EXPECT_EQ(Visible(), Range(1, 10));
    frame->UpdateTabStrip(window::kTabStripScrollLeft);
    EXPECT_EQ(Visible(), Range(0, 10));
}

// --- Switch pictures ------------------------------------------------------------------------

struct SwitchRow {
    const char* name;
    const char* image;
    bool on;
    const char* result;
};

// The row's name in test listings.
void PrintTo(const SwitchRow& row, std::ostream* os) {
    *os << row.name;
}

class SwitchImage : public FrameTest, public ::testing::WithParamInterface<SwitchRow> {};

// SetSwitchImage rewrites the picture's path: turning on replaces "disable" by "enable", turning
// off does the reverse. Each occurrence is changed, in folder names too, and a path without the
// word to replace stays as it is.
TEST_P(SwitchImage, TurnsTheWordOfItsPicture) {
    folder.Write("skin.xml", R"(<Window size="400,300"><Button name="COM2GPRS"/></Window>)");
    Open(folder.Path(""));
    Find("COM2GPRS")->SetBkImage(GetParam().image);
    frame->SetSwitchImage("COM2GPRS", GetParam().on);
    EXPECT_EQ(Find("COM2GPRS")->GetBkImage(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SwitchImage,
    ::testing::Values(
        SwitchRow{"On", "switch_disable.png", true, "switch_enable.png"},
        SwitchRow{"Off", "switch_enable.png", false, "switch_disable.png"},
        SwitchRow{"OnTwice", "disable/switch_disable.png", true, "enable/switch_enable.png"},
        SwitchRow{"OffTwice", "enable/switch_enable.png", false, "disable/switch_disable.png"},
        SwitchRow{"AlreadyOn", "switch_enable.png", true, "switch_enable.png"},
        SwitchRow{"AlreadyOff", "switch_disable.png", false, "switch_disable.png"},
        SwitchRow{"NeitherWord", "switch.png", true, "switch.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabStrip, AClickOnASwitchTogglesItsPicture) {
    folder.Write("skin.xml", R"(<Window size="400,300"><VerticalLayout>
        <Button name="GPS2GPRS" bkimage="switch_disable.png"/>
        <Button name="Lora2COM" bkimage="plain.png"/></VerticalLayout></Window>)");
    Open(folder.Path(""));
    // The first click finds "disable" in the path and turns the switch on, the second finds
    // "enable" and turns it off. With neither word, as in plain.png, a click changes nothing.
    Click("GPS2GPRS");
    EXPECT_EQ(Find("GPS2GPRS")->GetBkImage(), "switch_enable.png");
    Click("GPS2GPRS");
    EXPECT_EQ(Find("GPS2GPRS")->GetBkImage(), "switch_disable.png");
    Click("Lora2COM");
    EXPECT_EQ(Find("Lora2COM")->GetBkImage(), "plain.png");
    // There is no result to compare: an unknown name must simply be passed over.
    frame->SetSwitchImage("NoSuchSwitch", true);
}

}  // namespace
}  // namespace windowtest
