// Vertical layouts with a scroll bar: natural heights, the scroll range and position, hiding that
// shortens the content, and hit tests clipped to the view.
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/layout.h"
#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;
using toolkit_test::ObserverRecorder;
using toolkit_test::SkinFolder;

constexpr int kStrip = 14;  // the scroll bar's strip
constexpr int kMin = 24;    // a control without a fixed height and without content

// Handing the control back lets a call stand directly inside Add or a return. The result has the
// base type, so a caller that wants container methods must cast it. A call without a padding sets
// the padding to none.
CControlUI* Fixed(CControlUI* control, int height, RECT padding = {}) {
    control->SetFixedHeight(height);
    control->SetPadding(padding);
    return control;
}

TEST(NaturalHeight, OfEachKindOfControl) {
    // Each row holds a function that builds its control, so nothing is created until the row runs,
    // and the loop can then own and free the result.
    struct Case {
        const char* what;
        std::function<CControlUI*()> make;
        int expected;
    };
    const Case cases[] = {
        {"fixed height", [] { return Fixed(new CLabelUI, 40); }, 40},
        {"label without height", [] { return new CLabelUI; }, kMin},
        {"edit without height", [] { return new CEditUI; }, kMin},
        {"combo with items",
         [] {
             auto* combo = new CComboUI;
             // The items belong to the drop-down list and must not add to the height of the closed
             // combo.
             for (int i = 0; i < 5; ++i) combo->Add(new CListLabelElementUI);
             return combo;
         },
         kMin},
        {"plain control: a spacer", [] { return new CControlUI; }, 0},
        {"vertical: inset, items, padding, gaps; hidden left out",
         [] {
             // The parts add up to 79. There is only one gap of 4 although the box has three
             // items, because the hidden one takes neither its 50 nor a gap.
             auto* box = new CVerticalLayoutUI;
             box->SetInset(RECT{5, 10, 5, 6});
             box->SetChildPadding(4);
             box->Add(Fixed(new CControlUI, 30, RECT{0, 2, 0, 3}));
             box->Add(new CLabelUI);
             auto* hidden = Fixed(new CLabelUI, 50);
             hidden->SetVisible(false);
             box->Add(hidden);
             return box;
         },
         10 + 2 + 30 + 3 + 4 + kMin + 6},
        {"horizontal: the tallest item with its padding",
         [] {
             // Heights are not added up in a row: the edit needs 2 + 30 + 3 = 35, the label only
             // 24, so the larger counts, plus the inset of 1 above and below.
             auto* row = new CHorizontalLayoutUI;
             row->SetInset(RECT{0, 1, 0, 1});
             row->Add(Fixed(new CEditUI, 30, RECT{0, 2, 0, 3}));
             row->Add(new CLabelUI);
             return row;
         },
         1 + 35 + 1},
        {"group box with a title inset",
         [] {
             auto* group = new CGroupBoxUI;
             group->SetInset(RECT{12, 28, 12, 12});
             group->SetChildPadding(8);
             group->Add(Fixed(new CHorizontalLayoutUI, 26));
             group->Add(Fixed(new CHorizontalLayoutUI, 26));
             return group;
         },
         28 + 26 + 8 + 26 + 12},
        {"tab layout: its shown page only",
         [] {
             // No page is selected here, so the first one is shown; the second would give 300.
             auto* tabs = new CTabLayoutUI;
             tabs->Add(Fixed(new CVerticalLayoutUI, 100));
             tabs->Add(Fixed(new CVerticalLayoutUI, 300));
             return tabs;
         },
         100},
        {"a container's fixed height wins over its content",
         [] {
             auto* box = Fixed(new CVerticalLayoutUI, 20);
             static_cast<CVerticalLayoutUI*>(box)->Add(Fixed(new CLabelUI, 90));
             return box;
         },
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CControlUI> control(c.make());
        EXPECT_EQ(NaturalHeight(*control), c.expected);
    }
}

// The range is how far the content can be scrolled, 0 when it fits. The right edge tells whether
// the strip was taken off the items' width.
struct ScrollCase {
    const char* what;
    int height;  // of the layout, 100 wide
    RECT inset;
    int childPadding;
    std::vector<int> items;                     // fixed heights; 0: a label without one
    std::vector<std::pair<int, int>> expected;  // top and bottom of each item
    int range;
    int itemRight;  // right edge of the items
};

// When the content fits, only the surplus is shared: 50 + 24 + 24 = 98 leaves 202 of 300, so each
// label grows by 101 to 125. When it does not, nothing shrinks: 60 + 10 + 60 + 10 + 24 = 164 in a
// height of 100 gives the range 64. In the inset case 10 + 50 + 50 + 10 = 120 gives 20, and the
// items end at 100 - 5 - 14 = 81.
TEST(ScrollLayout, ItemsKeepTheirNaturalHeightsAndTheRestIsShared) {
    const ScrollCase cases[] = {
        {"fits: the labels share the rest on top of their own height",
         300,
         {},
         0,
         {50, 0, 0},
         {{0, 50}, {50, 175}, {175, 300}},
         0,
         100},
        {"fits exactly", 100, {}, 10, {40, 40}, {{0, 40}, {50, 90}}, 0, 100},
        {"taller: natural heights, the rest scrolls and the strip is kept free",
         100,
         {},
         10,
         {60, 60, 0},
         {{0, 60}, {70, 130}, {140, 140 + kMin}},
         64,
         100 - kStrip},
        {"inset around the content counts toward the range",
         100,
         {5, 10, 5, 10},
         0,
         {50, 50},
         {{10, 60}, {60, 110}},
         20,
         95 - kStrip},
        {"no items", 100, {}, 0, {}, {}, 0, 100},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.what);
        CVerticalLayoutUI box;
        box.EnableVScrollBar();
        box.SetInset(c.inset);
        box.SetChildPadding(c.childPadding);
        for (int height : c.items) box.Add(height > 0 ? Fixed(new CEditUI, height) : new CLabelUI);
        LayoutControl(box, RECT{0, 0, 100, c.height});
        EXPECT_EQ(box.GetScrollRange(), c.range);
        // The view is the layout without its inset and without the strip, so its right edge is
        // also that of the items. Its bottom does not depend on the content, which may reach below
        // it.
        EXPECT_EQ(box.GetViewRect().right, c.itemRight);
        EXPECT_EQ(box.GetViewRect().top, c.inset.top);
        EXPECT_EQ(box.GetViewRect().bottom, c.height - c.inset.bottom);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const RECT& pos = box.GetItemAt(static_cast<int>(i))->GetPos();
            EXPECT_EQ(pos.top, c.expected[i].first) << "item " << i;
            EXPECT_EQ(pos.bottom, c.expected[i].second) << "item " << i;
            EXPECT_EQ(pos.left, c.inset.left) << "item " << i;
            EXPECT_EQ(pos.right, c.itemRight) << "item " << i;
        }
    }
}

// The two fixed items want 120 of the 100, so nothing is left for the label, not even the 24 it
// would keep in a scrolling layout.
TEST(ScrollLayout, WithoutTheScrollBarTheLayoutIsAsBefore) {
    CVerticalLayoutUI box;
    box.SetAttribute("vscrollbar", "false");
    box.Add(Fixed(new CEditUI, 60));
    box.Add(new CLabelUI);
    box.Add(Fixed(new CEditUI, 60));
    LayoutControl(box, RECT{0, 0, 100, 100});
    EXPECT_EQ(box.GetItemAt(1)->GetPos().top, 60);
    EXPECT_EQ(box.GetItemAt(1)->GetPos().bottom, 60);   // squeezed to nothing
    EXPECT_EQ(box.GetItemAt(2)->GetPos().bottom, 120);  // and runs over the end
    EXPECT_EQ(box.GetScrollRange(), 0);
    // Without a scroll bar the range is 0, so an asked position is held at 0.
    box.SetScrollPos(10);
    EXPECT_EQ(box.GetScrollPos(), 0);
}

// A window of 200 by 100: a 20 high caption over a scrolling page with a top inset of 10 and ten
// 30 high rows (content 300 in a view of 70, range 230).
class ScrollPage : public ::testing::Test {
  protected:
    // The page covers 20..100 and its inset moves the first row to 30, so unscrolled row i starts
    // at 30 + 30 * i. Each edit fills its row, which is why hits name the edits and not the rows.
    void SetUp() override {
        auto* root = Named<CVerticalLayoutUI>("root");
        root->Add(Fixed(Named<CLabelUI>("caption"), 20));
        page = Named<CVerticalLayoutUI>("page");
        page->SetAttribute("vscrollbar", "true");
        page->SetInset(RECT{0, 10, 0, 0});
        for (int i = 0; i < 10; ++i) {
            auto* row = Named<CHorizontalLayoutUI>("row" + std::to_string(i));
            row->Add(Named<CEditUI>("edit" + std::to_string(i)));
            rows.push_back(row);
            page->Add(Fixed(row, 30));
        }
        root->Add(page);
        manager.AttachDialog(root);
        manager.SetClientSize(200, 100);
    }
    std::string At(int x, int y) {
        CControlUI* c = manager.FindControl(POINT{x, y});
        return c == nullptr ? "-" : c->GetName();
    }
    // The top is in window coordinates, so it already includes the scroll position and may be
    // negative.
    int Top(int row) const { return rows[static_cast<std::size_t>(row)]->GetPos().top; }

    CPaintManagerUI manager;
    CVerticalLayoutUI* page = nullptr;
    std::vector<CControlUI*> rows;
};

TEST_F(ScrollPage, TheScrollPositionShiftsTheItemsWithinItsRange) {
    EXPECT_EQ(page->GetScrollRange(), 230);
    EXPECT_EQ(Top(0), 30);
    // Positions are held within 0..230. Asked for 1000, the page keeps 230: row 0 goes to 30 - 230
    // = -200 and row 9 to 70..100, ending exactly at the bottom of the view.
    const std::pair<int, int> cases[] = {{45, 45}, {230, 230}, {1000, 230}, {-5, 0}, {1, 1}};
    for (const auto& [asked, kept] : cases) {
        page->SetScrollPos(asked);
        EXPECT_EQ(page->GetScrollPos(), kept) << asked;
        EXPECT_EQ(Top(0), 30 - kept) << asked;
        EXPECT_EQ(Top(9), 30 + 270 - kept) << asked;
        // The shift must reach the controls inside a row as well, not only the page's direct
        // items.
        EXPECT_EQ(manager.FindControl("edit9")->GetPos().top, 30 + 270 - kept) << asked;
    }
}

TEST_F(ScrollPage, HidingItemsShortensTheRangeAndPullsThePositionBack) {
    page->SetScrollPos(230);
    for (int i = 5; i < 10; ++i) rows[static_cast<std::size_t>(i)]->SetVisible(false);
    EXPECT_EQ(page->GetScrollRange(), 150 - 70);
    // The old position of 230 lies beyond the new range and is pulled back to its end, 80. The
    // last visible row then sits at 70..100, so no empty room shows below it.
    EXPECT_EQ(page->GetScrollPos(), 80);
    EXPECT_EQ(Top(4), 30 + 120 - 80);
    for (int i = 3; i < 5; ++i) rows[static_cast<std::size_t>(i)]->SetVisible(false);
    // 90 of content in 70: the last 20 pixels.
    EXPECT_EQ(page->GetScrollRange(), 20);
    EXPECT_EQ(page->GetScrollPos(), 20);
    // Two rows make 60, which fits the view of 70, so scrolling ends altogether.
    rows[2]->SetVisible(false);
    EXPECT_EQ(page->GetScrollRange(), 0);
    EXPECT_EQ(page->GetScrollPos(), 0);
    EXPECT_EQ(Top(0), 30);
    EXPECT_EQ(rows[0]->GetPos().right, 200);  // no strip kept once it fits
    // Showing a row again brings the range back but not the earlier position, which stays at 0.
    rows[9]->SetVisible(true);
    EXPECT_EQ(page->GetScrollRange(), 20);
    EXPECT_EQ(page->GetScrollPos(), 0);
}

TEST_F(ScrollPage, HitTestsFollowTheScrollAndStopAtTheView) {
    EXPECT_EQ(At(10, 25), "page");  // the inset
    EXPECT_EQ(At(10, 35), "edit0");
    EXPECT_EQ(At(10, 65), "edit1");
    // The strip covers the last 14 of 200 pixels, x from 186 on, and belongs to the page itself.
    EXPECT_EQ(At(195, 65), "page");  // the scroll bar's strip
    page->SetScrollPos(40);
    // Scrolled by 40, row 1 lies at 20..50 and row 3 at 80..110. Only the part inside the view,
    // 30..100, can be hit, so y = 25 gives the page although row 1 reaches there, and y = 99 still
    // finds edit3.
    const std::pair<POINT, const char*> cases[] = {
        {{10, 25}, "page"},     // edit1 reaches into the inset now, clipped away there
        {{10, 10}, "caption"},  // and over the caption, outside the page
        {{10, 30}, "edit1"},    // 30 + 30 - 40 = 20 to 50
        {{10, 99}, "edit3"},   {{190, 60}, "page"}, {{10, 100}, "-"},
    };
    for (const auto& [pt, name] : cases) EXPECT_EQ(At(pt.x, pt.y), name) << pt.x << "," << pt.y;
}

// A true result means the request was accepted, even when the position was cut to the range as
// with 999. A refused request leaves the position alone.
TEST_F(ScrollPage, TheUserScrollsOnlyAnActiveScrollingLayout) {
    EXPECT_TRUE(manager.UserScroll(page, 30));
    EXPECT_EQ(page->GetScrollPos(), 30);
    EXPECT_EQ(Top(0), 0);
    EXPECT_TRUE(manager.UserScroll(page, 999));
    EXPECT_EQ(page->GetScrollPos(), 230);
    page->SetEnabled(false);
    // The position asked for is 0, which differs from the current 230, so an accepted request
    // would show in the next check.
    EXPECT_FALSE(manager.UserScroll(page, 0));
    EXPECT_EQ(page->GetScrollPos(), 230);
    page->SetEnabled(true);
    // The root is an attached vertical layout too, but its scroll bar was never switched on.
    EXPECT_FALSE(manager.UserScroll(manager.FindControlAs<CVerticalLayoutUI>("root"), 10));
    EXPECT_FALSE(manager.UserScroll(nullptr, 10));
    CVerticalLayoutUI elsewhere;
    // The bar is switched on so that only one reason for the refusal remains: this layout is not
    // in the manager's tree.
    elsewhere.EnableVScrollBar();
    EXPECT_FALSE(manager.UserScroll(&elsewhere, 10));
}

TEST_F(ScrollPage, TheViewHearsOfTheScrollBarAndOfNewPositionsAsLayouts) {
    ObserverRecorder observer;
    // The layout has to be current before the observer is set, so that the first scroll is what
    // turns it stale.
    manager.UpdateLayout();
    manager.SetObserver(&observer);
    page->SetScrollPos(50);
    page->SetScrollPos(50);  // the same: nothing
    manager.UpdateLayout();
    page->EnableVScrollBar(false);
    // Switching the bar off resets the position at once, without waiting for a layout: the log
    // ends with "stale".
    EXPECT_EQ(page->GetScrollPos(), 0);
    EXPECT_EQ(observer.log,
              (std::vector<std::string>{"stale", "layout", "attr:page:vscrollbar", "stale"}));
    // The local observer ends before the fixture's manager and must not stay registered with it.
    manager.SetObserver(nullptr);
    EXPECT_EQ(Top(0), 30);
    EXPECT_EQ(page->GetScrollRange(), 0);
}

// "true" and "1" switch the bar on; "yes" does not, and without the attribute it is off. The group
// box stays off even with "true". The indexes below follow the order of the elements in the
// markup.
TEST(ScrollLayout, TheSkinSwitchesTheScrollBarOn) {
    SkinFolder skin;
    skin.Write("page.xml", R"(<VerticalLayout name="a" vscrollbar="true">
        <VerticalLayout name="b" vscrollbar="1"/><VerticalLayout name="c" vscrollbar="yes"/>
        <VerticalLayout name="d"/><GroupBox name="e" vscrollbar="true"/></VerticalLayout>)");
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(builder.Create("page.xml"));
    ASSERT_NE(root, nullptr);
    auto* a = static_cast<CVerticalLayoutUI*>(root.get());
    EXPECT_TRUE(a->IsVScrollBarEnabled());
    EXPECT_TRUE(static_cast<CVerticalLayoutUI*>(a->GetItemAt(0))->IsVScrollBarEnabled());
    EXPECT_FALSE(static_cast<CVerticalLayoutUI*>(a->GetItemAt(1))->IsVScrollBarEnabled());
    EXPECT_FALSE(static_cast<CVerticalLayoutUI*>(a->GetItemAt(2))->IsVScrollBarEnabled());
    EXPECT_FALSE(
        static_cast<CVerticalLayoutUI*>(a->GetItemAt(3))->IsVScrollBarEnabled());  // a frame
}

}  // namespace
