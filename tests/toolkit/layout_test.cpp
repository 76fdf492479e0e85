// The layout engine and the control-at-point test that the caption test uses.
#include "toolkit/layout.h"

#include <gtest/gtest.h>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;
using toolkit_test::ObserverRecorder;
using toolkit_test::SkinFolder;

// An item's place in a case row is read by member order, so {0, 40} is a shared length with a
// width of 40 across. 0 in either size means no fixed size: along the layout the item shares the
// rest, across it the item fills the room.
struct Item {
    int fixed = 0;       // along the layout
    int crossFixed = 0;  // across it
    RECT padding{};
    bool visible = true;
};

// One table serves both directions: length and the pairs run along the layout, and the test maps
// them to top and bottom or to left and right. RECTs are listed left, top, right, bottom.
struct LayoutCase {
    const char* what;
    bool vertical;
    int length;
    RECT inset;
    int childPadding;
    std::vector<Item> items;
    std::vector<std::pair<int, int>> expected;  // start and end of each item along the layout
    std::vector<std::pair<int, int>> cross;     // start and end across (empty: whole width, 0..100)
};

// The rest is what the fixed sizes, paddings and gaps leave, split evenly with the odd pixels
// going to the first sharer. In "child padding", 300 less two gaps of 10 is 280, or 93 each and 1
// over, so the first item is 94 long and the next starts at 104. In "horizontal padding", 100 less
// the gap of 4 and the padding of 2 + 2 leaves 92, so 46 each, and the second item starts at 46 +
// 4 + 2 = 52.
TEST(Layout, FixedSizesAndSharedRest) {
    const LayoutCase cases[] = {
        {"three shared", true, 300, {}, 0, {{}, {}, {}}, {{0, 100}, {100, 200}, {200, 300}}, {}},
        {"odd pixels to the first",
         true,
         100,
         {},
         0,
         {{}, {}, {}},
         {{0, 34}, {34, 67}, {67, 100}},
         {}},
        {"fixed and shared",
         true,
         300,
         {},
         0,
         {{50}, {}, {}},
         {{0, 50}, {50, 175}, {175, 300}},
         {}},
        {"child padding", true, 300, {}, 10, {{}, {}, {}}, {{0, 94}, {104, 197}, {207, 300}}, {}},
        {"inset",
         true,
         300,
         {5, 10, 5, 20},
         0,
         {{}, {70}},
         {{10, 210}, {210, 280}},
         {{5, 95}, {5, 95}}},
        {"item padding",
         true,
         300,
         {},
         0,
         {{100, 0, {3, 10, 7, 20}}, {}},
         {{10, 110}, {130, 300}},
         {{3, 93}, {0, 100}}},
        {"hidden takes no room",
         true,
         300,
         {},
         10,
         {{}, {0, 0, {}, false}, {}},
         {{0, 145}, {0, 0}, {155, 300}},
         {}},
        {"too little room", true, 100, {}, 0, {{80}, {}, {60}}, {{0, 80}, {80, 80}, {80, 140}}, {}},
        {"fixed width across",
         true,
         200,
         {},
         0,
         {{0, 40}, {}},
         {{0, 100}, {100, 200}},
         {{0, 40}, {0, 100}}},
        {"horizontal", false, 100, {}, 0, {{30}, {}}, {{0, 30}, {30, 100}}, {{0, 100}, {0, 100}}},
        {"horizontal padding",
         false,
         100,
         {},
         4,
         {{}, {0, 20, {2, 0, 2, 0}}},
         {{0, 46}, {52, 98}},
         {{0, 100}, {0, 20}}},
    };
    for (const LayoutCase& c : cases) {
        // Both branches are cast to the base because two different derived pointers have no common
        // type for the conditional operator.
        CContainerUI* box = c.vertical ? static_cast<CContainerUI*>(new CVerticalLayoutUI)
                                       : static_cast<CContainerUI*>(new CHorizontalLayoutUI);
        std::unique_ptr<CContainerUI> owner(box);
        box->SetInset(c.inset);
        box->SetChildPadding(c.childPadding);
        for (const Item& item : c.items) {
            // The test never deletes the controls it adds; the box holds them from Add on, and
            // only the box itself has an owner here.
            auto* control = new CControlUI;
            if (c.vertical) {
                control->SetFixedHeight(item.fixed);
                control->SetFixedWidth(item.crossFixed);
            } else {
                control->SetFixedWidth(item.fixed);
                control->SetFixedHeight(item.crossFixed);
            }
            control->SetPadding(item.padding);
            control->SetVisible(item.visible);
            box->Add(control);
        }
        // The area is always 100 across, which is the 0..100 that items without a fixed cross size
        // are expected to fill.
        const RECT area = c.vertical ? RECT{0, 0, 100, c.length} : RECT{0, 0, c.length, 100};
        LayoutControl(*box, area);
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            // A hidden item still has its index in the box, so the expected lists carry a
            // placeholder such as {0, 0} for it to keep the later items lined up. Its own position
            // is not compared.
            if (!c.items[i].visible) continue;
            const RECT& pos = box->GetItemAt(static_cast<int>(i))->GetPos();
            const int start = c.vertical ? pos.top : pos.left;
            const int end = c.vertical ? pos.bottom : pos.right;
            EXPECT_EQ(std::make_pair(start, end), c.expected[i]) << c.what << " item " << i;
            // A case with an empty cross list compares nothing across.
            if (!c.cross.empty()) {
                const int crossStart = c.vertical ? pos.left : pos.top;
                const int crossEnd = c.vertical ? pos.right : pos.bottom;
                EXPECT_EQ(std::make_pair(crossStart, crossEnd), c.cross[i])
                    << c.what << " item " << i;
            }
        }
    }
}

// A plain container does not divide its room: each item is placed in the same inner area, here
// 10..190 by 10..90. The item without sizes takes all of it. The fixed one starts at 10 + 5 = 15
// both ways and keeps its 30 by 20, so it ends at 45 and 35.
TEST(Layout, StackedItemsFillTheAreaOrKeepTheirSize) {
    CContainerUI box;
    box.SetInset(RECT{10, 10, 10, 10});
    auto* fill = new CControlUI;
    auto* fixed = new CControlUI;
    fixed->SetFixedWidth(30);
    fixed->SetFixedHeight(20);
    fixed->SetPadding(RECT{5, 5, 0, 0});
    box.Add(fill);
    box.Add(fixed);
    LayoutControl(box, RECT{0, 0, 200, 100});
    EXPECT_EQ(fill->GetPos().left, 10);
    EXPECT_EQ(fill->GetPos().right, 190);
    EXPECT_EQ(fill->GetPos().bottom, 90);
    EXPECT_EQ(fixed->GetPos().left, 15);
    EXPECT_EQ(fixed->GetPos().top, 15);
    EXPECT_EQ(fixed->GetPos().right, 45);
    EXPECT_EQ(fixed->GetPos().bottom, 35);
}

// The largest length a skin can give; anything beyond it in the markup counts as this.
constexpr int kLargest = 32767;

// The row and its middle button get their attributes as markup text, so the numbers pass through
// the skin's parsing and not just through the setters.
struct OutOfRangeRow {
    const char* what;
    int length;        // of the row, a horizontal layout 100 high
    const char* row;   // attributes of the row
    const char* wide;  // attributes of its middle button (the others are 40 wide)
    std::vector<std::pair<int, int>> across;  // left and right of the three buttons
    // A button without a height fills the row, hence 100. Only the case with a huge height sets
    // another value, since a fixed height across is not cut to the row.
    int wideBottom = 100;
};

// Out-of-range numbers in the markup: each counts as the nearest of 0 and 32767, so the buttons
// after a huge one stay in order at positions an int holds, and a negative one is none. A width
// longer than the whole row gives way to the other buttons, which stay in the row.
TEST(Layout, OutOfRangeNumbersFromTheSkinAreKeptWithinTheirRange) {
    // This is the end of the first button plus one largest length, 40 + 32767 = 32807. The case
    // with a huge inset reuses it, because there the first button ends at 32767 + 40.
    const int far = 40 + kLargest;
    const int beyond = far + 40 + kLargest;  // after two huge margins or gaps
    // A width gives way only when it is longer than the whole row. At 401 in a row of 400 the
    // button gets what the others leave, 400 - 80 = 320, so 40..360. At 400 it keeps its width and
    // pushes the last button to 440..480. In a row of 70000 the clamped 32767 is shorter than the
    // row and is kept.
    const OutOfRangeRow rows[] = {
        {"huge width gives way",
         400,
         "",
         R"(width="3000000000")",
         {{0, 40}, {40, 360}, {360, 400}}},
        {"width longer than the row gives way",
         400,
         "",
         R"(width="401")",
         {{0, 40}, {40, 360}, {360, 400}}},
        {"width as long as the row runs over",
         400,
         "",
         R"(width="400")",
         {{0, 40}, {40, 440}, {440, 480}}},
        {"huge width in a longer row",
         70000,
         "",
         R"(width="3000000000")",
         {{0, 40}, {40, far}, {far, far + 40}}},
        {"width at the int limit",
         70000,
         "",
         R"(width="2147483647")",
         {{0, 40}, {40, far}, {far, far + 40}}},
        {"negative width: shares the rest",
         400,
         "",
         R"(width="-5")",
         {{0, 40}, {40, 360}, {360, 400}}},
        {"huge height across",
         400,
         "",
         R"(width="40" height="2147483648")",
         {{0, 40}, {40, 80}, {80, 120}},
         kLargest},
        {"huge padding",
         400,
         "",
         R"(width="40" padding="3000000000,0,3000000000,0")",
         {{0, 40}, {far, far + 40}, {beyond, beyond + 40}}},
        {"negative padding",
         400,
         "",
         R"(width="40" padding="-20,0,-20,0")",
         {{0, 40}, {40, 80}, {80, 120}}},
        {"gap at the int limit",
         400,
         R"(childpadding="2147483647")",
         R"(width="40")",
         {{0, 40}, {far, far + 40}, {beyond, beyond + 40}}},
        {"negative gap",
         400,
         R"(childpadding="-8")",
         R"(width="40")",
         {{0, 40}, {40, 80}, {80, 120}}},
        {"huge inset",
         70000,
         R"(inset="3000000000,0,0,0")",
         R"(width="40")",
         {{kLargest, kLargest + 40}, {far, far + 40}, {far + 40, far + 80}}},
    };
    for (const OutOfRangeRow& row : rows) {
        SCOPED_TRACE(row.what);
        SkinFolder skins;
        skins.Write("row.xml", std::string("<HorizontalLayout ") + row.row +
                                   R"(><Button name="a" width="40"/><Button name="wide" )" +
                                   row.wide +
                                   R"(/><Button name="c" width="40"/></HorizontalLayout>)");
        CDialogBuilder builder;
        std::unique_ptr<CControlUI> root(builder.Create("row.xml"));
        // This has to stop the test on failure, since the root is dereferenced next.
        ASSERT_NE(root, nullptr);
        LayoutControl(*root, RECT{0, 0, row.length, 100});
        // The cast holds because the markup above has a HorizontalLayout as its root element.
        auto* box = static_cast<CContainerUI*>(root.get());
        for (int i = 0; i < 3; ++i) {
            const RECT& pos = box->GetItemAt(i)->GetPos();
            EXPECT_EQ(std::make_pair(pos.left, pos.right), row.across[static_cast<std::size_t>(i)])
                << "button " << i;
        }
        EXPECT_EQ(box->GetItemAt(1)->GetPos().bottom, row.wideBottom);
    }
}

// More items than an int can sum, as sizes given from code may be: the positions stop far out
// instead of wrapping round to negative ones, and a scrolling layout still scrolls.
TEST(Layout, SumsBeyondTheIntRangeStopFarOut) {
    // After 65538 items the plain sum is 2147483646, so the next one would no longer fit in an
    // int. The last few thousand items are the ones that test the limit.
    constexpr int kItems = 70000;  // 70000 * 32767 is more than 2^31
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical, scrolling" : "horizontal");
        std::unique_ptr<CContainerUI> box;
        if (vertical) {
            auto* layout = new CVerticalLayoutUI;
            // The vertical area is only 300 high, shorter than one item, so the scroll bar matters
            // here: a scrolling layout lets its items keep their heights and run past the end.
            layout->EnableVScrollBar(true);
            box.reset(layout);
        } else {
            box.reset(new CHorizontalLayoutUI);
        }
        for (int i = 0; i < kItems; ++i) {
            auto* item = new CControlUI;
            if (vertical) {
                item->SetFixedHeight(kLargest);
            } else {
                item->SetFixedWidth(kLargest);
            }
            box->Add(item);
        }
        // Longer than one item, so that none gives way.
        LayoutControl(*box, vertical ? RECT{0, 0, 400, 300} : RECT{0, 0, 40000, 300});
        int last = 0;
        for (int i = 0; i < kItems; ++i) {
            const RECT& pos = box->GetItemAt(i)->GetPos();
            const int start = vertical ? pos.top : pos.left;
            const int end = vertical ? pos.bottom : pos.right;
            // Equal starts are allowed, because positions that have reached the far limit no
            // longer grow; a sum that wrapped would give a smaller start and fail. ASSERT stops at
            // the first bad item, where EXPECT could report tens of thousands.
            ASSERT_GE(start, last) << "item " << i;
            ASSERT_GE(end, start) << "item " << i;
            last = start;
        }
        EXPECT_GT(last, 1000000000);  // far out, where no screen reaches
        if (vertical) {
            // The range comes from the summed heights as well, so a wrapped total would show here
            // as zero or less.
            EXPECT_GT(static_cast<CVerticalLayoutUI*>(box.get())->GetScrollRange(), 0);
        }
    }
}

// A window-like tree: a caption row over a body, 400 by 300.
class PointTest : public ::testing::Test {
  protected:
    // With the client size of 400 by 300 the caption covers 0..30, the title takes 0..360 of it
    // and the close button 360..400, and the body gets 30..300. The points in the tests are chosen
    // against these edges. Both controls in the body fill it completely.
    void SetUp() override {
        auto* root = Named<CVerticalLayoutUI>("root");
        caption = Named<CHorizontalLayoutUI>("caption");
        caption->SetFixedHeight(30);
        title = Named<CLabelUI>("title");
        close = Named<CButtonUI>("closebtn");
        close->SetFixedWidth(40);
        caption->Add(title);
        caption->Add(close);
        root->Add(caption);
        body = Named<CContainerUI>("body");
        body->Add(Named<CControlUI>("under"));
        body->Add(Named<CButtonUI>("over"));  // stacked: later lies on top
        root->Add(body);
        manager.AttachDialog(root);
        manager.SetClientSize(400, 300);
    }
    // A miss gives "-", so points outside the window can stand in the same table as the hits.
    std::string At(int x, int y) {
        CControlUI* c = manager.FindControl(POINT{x, y});
        return c == nullptr ? "-" : c->GetName();
    }
    CPaintManagerUI manager;
    CHorizontalLayoutUI* caption = nullptr;
    CLabelUI* title = nullptr;
    CButtonUI* close = nullptr;
    CContainerUI* body = nullptr;
};

// Left and top edges belong to a control, right and bottom ones do not. x = 359 is still the title
// and 360 already the button, y = 30 is the first line of the body, and 400 across or 300 down
// lies outside the window.
TEST_F(PointTest, TopmostVisibleControlAtAPoint) {
    const std::pair<POINT, const char*> cases[] = {
        {{10, 10}, "title"},     {{370, 10}, "closebtn"}, {{359, 29}, "title"},
        {{360, 29}, "closebtn"}, {{10, 30}, "over"},      {{399, 299}, "over"},
        {{400, 10}, "-"},        {{10, 300}, "-"},        {{-1, 5}, "-"},
    };
    for (const auto& [pt, name] : cases) EXPECT_EQ(At(pt.x, pt.y), name) << pt.x << "," << pt.y;
}

TEST_F(PointTest, HeightChangeMovesWhatIsFound) {
    EXPECT_EQ(At(10, 45), "over");
    // No UpdateLayout call follows the change: the next lookup must work on the new layout by
    // itself. y = 45 was in the body, which began at 30, and is in the caption once that is 50
    // high.
    caption->SetAttribute("height", "50");
    EXPECT_EQ(At(10, 45), "title");
    EXPECT_EQ(body->GetPos().top, 50);
}

TEST_F(PointTest, HiddenControlIsNotFoundAndTakesNoRoom) {
    close->SetVisible(false);
    EXPECT_EQ(At(370, 10), "title");  // the title has the whole row now
    EXPECT_EQ(title->GetPos().right, 400);
    // With the upper of the two stacked controls hidden, the same point falls through to the one
    // below it.
    manager.FindControl("over")->SetVisible(false);
    EXPECT_EQ(At(10, 100), "under");
    caption->SetVisible(false);
    EXPECT_EQ(At(10, 10), "under");  // the body moved up
}

// The initial size counts only as long as no client size has been set. After SetClientSize(800,
// 600) the later SetInitSize(10, 10) changes nothing, and the root stays 800 wide.
TEST_F(PointTest, ClientSizeComesFromTheWindowElementUntilTheViewSetsIt) {
    CPaintManagerUI fresh;
    fresh.SetInitSize(640, 480);
    auto* root = Named<CControlUI>("r");
    fresh.AttachDialog(root);
    EXPECT_EQ(root->GetPos().right, 640);
    fresh.SetClientSize(800, 600);
    EXPECT_EQ(root->GetPos().bottom, 600);
    fresh.SetInitSize(10, 10);
    EXPECT_EQ(root->GetPos().right, 800);
}

TEST_F(PointTest, TheViewIsToldOnceUntilTheLayoutIsMade) {
    ObserverRecorder observer;
    // The layout is brought up to date before the observer is set. If it were still stale, the
    // first change below would not turn it stale and the expected "stale" would be missing.
    manager.UpdateLayout();
    manager.SetObserver(&observer);
    caption->SetFixedHeight(40);
    close->SetFixedWidth(50);
    manager.UpdateLayout();
    manager.UpdateLayout();  // nothing stale: no second layout
    // Both changes report their attribute, but only the first one adds "stale", since the second
    // finds the layout already waiting. The two UpdateLayout calls give a single "layout".
    EXPECT_EQ(observer.log, (std::vector<std::string>{"attr:caption:height", "stale",
                                                      "attr:closebtn:width", "layout"}));
    // The observer is a local and ends before the fixture's manager, so it must be detached here
    // or the manager would keep a pointer to a dead object.
    manager.SetObserver(nullptr);
}

}  // namespace
