// A page that scrolls: the view shows the model's scroll bar, clips the items to the page's view,
// and hands the bar and the wheel back to the model.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>
#include <string>

#include "tests/view/qt_helpers.h"
#include "tests/view/test_skin.h"
#include "tests/view/view_fixture.h"
#include "toolkit/view/qt_ui.h"
#include "toolkit/view/scroll_panel.h"

namespace {

using viewtest::WaitFor;

// Twelve rows of 30 and a group box of three more under a caption: more than the page holds.
std::string ScrollSkin() {
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="480,320" caption="0,0,0,30">
  <VerticalLayout name="root">
    <HorizontalLayout name="caption" height="30"><Label name="title" text="Pages"/></HorizontalLayout>
    <VerticalLayout name="page" vscrollbar="true" inset="6,10,6,0" childpadding="4">
)";
    // Even rows get an edit and odd rows a drop-down with "one" selected. The tests rely on this:
    // "field0" is taken as a line edit and "field1" as a combo box with index 0.
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        xml += "<HorizontalLayout name=\"row" + n + "\" height=\"30\"><Label name=\"label" + n +
               "\" width=\"120\" text=\"Field " + n + "\"/>";
        xml += i % 2 == 0 ? "<Edit name=\"field" + n + "\"/>"
                          : "<Combo name=\"field" + n +
                                "\"><ListLabelElement text=\"one\" selected=\"true\"/>"
                                "<ListLabelElement text=\"two\"/></Combo>";
        xml += "</HorizontalLayout>\n";
    }
    xml += R"(      <GroupBox name="group" text="More" inset="8,24,8,8" childpadding="4">
        <Edit name="more0" height="30"/><Edit name="more1" height="30"/><Edit name="more2" height="30"/>
      </GroupBox>
    </VerticalLayout>
  </VerticalLayout>
</Window>
)";
    return xml;
}

// The members are public because the case table's lambdas reach them through a ViewScrollTest
// reference, and C++ does not let a derived test class use protected members through a reference
// to its base.
class ViewScrollTest : public ::testing::Test, public viewtest::ViewFixture {
  public:
    void SetUp() override {
        skin.Write("skin.xml", ScrollSkin().c_str());
        ASSERT_NO_FATAL_FAILURE(Show(480, 320));
        page = window->Find<toolkit::CVerticalLayoutUI>("page");
        ASSERT_NE(page, nullptr);
        // A page with a vertical scroll bar is expected to be shown by a ScrollPanel; the cast
        // gives null for any other widget and stops the set-up there.
        panel = dynamic_cast<view::ScrollPanel*>(view->WidgetOf(page));
        ASSERT_NE(panel, nullptr);
        // The layout may arrive after the window is shown, so each test begins only when widgets
        // and model agree.
        ASSERT_TRUE(WaitFor([this] { return Settled(); }));
    }
    void TearDown() override { Close(); }

    // Takes a std::string so that names put together from a word and a row number can be passed as
    // they are.
    QWidget* W(const std::string& name) const { return view->WidgetOf(window->Find(name.c_str())); }
    // A RECT's right and bottom lie one past the last pixel, so the plain differences are the
    // width and height QRect wants. QRect's own right() would be one less than r.right.
    static QRect Rect(const platform::RECT& r) {
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // Every row, the bar and the viewport stand where the model has them.
    bool Settled() const {
        for (int i = 0; i < 12; ++i) {
            for (const std::string name : {"row", "field"}) {
                const std::string n = name + std::to_string(i);
                const QWidget* widget = W(n);
                // A missing widget means not settled yet, so the check can be polled while widgets
                // are being made or replaced.
                if (widget == nullptr ||
                    Placed(widget) != Rect(window->Find(n.c_str())->GetPos())) {
                    return false;
                }
            }
        }
        // The bar must agree with the model in range and position, and be visible exactly when
        // there is something to scroll.
        const QScrollBar* bar = panel->Bar();
        return Placed(panel->Viewport()) == Rect(page->GetViewRect()) &&
               bar->maximum() == page->GetScrollRange() && bar->value() == page->GetScrollPos() &&
               bar->isVisible() == (page->GetScrollRange() > 0);
    }
    // Positive steps go towards the end of the page. Qt counts 120 per wheel notch, with positive
    // values for turning up, hence the minus: one step sends -120. The event goes straight to the
    // given widget, so it works even for a row that is scrolled out of view.
    void Wheel(QWidget* over, int steps) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As from the window system: Qt hands a wheel that a widget leaves to its parents
        // only then.
        QSpontaneKeyEvent::setSpontaneous(&event);
        // notify is called directly because sendEvent would clear the spontaneous mark that was
        // just set.
        qApp->notify(over, &event);
    }

    toolkit::CVerticalLayoutUI* page = nullptr;
    // Belongs to the view. It is no longer valid once the page's widget is remade, and must then
    // be fetched again from WidgetOf.
    view::ScrollPanel* panel = nullptr;
};

TEST_F(ViewScrollTest, TheBarShowsTheModelsRangeBesideAClippedView) {
    // 12 rows of 30, the group box (24 + 3 * 30 + 2 * 4 + 8) and 12 gaps in 290 less the inset.
    const int content = 12 * 30 + (24 + 90 + 8 + 8) + 12 * 4;
    // In numbers: 360 + 130 + 48 = 538 of content in a view 320 - 30 - 10 = 280 high leaves a
    // range of 258.
    EXPECT_EQ(page->GetScrollRange(), content - (320 - 30 - 10));
    QScrollBar* bar = panel->Bar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->pageStep(), 320 - 30 - 10);
    const platform::RECT& viewRect = page->GetViewRect();
    EXPECT_EQ(Placed(bar),
              QRect(viewRect.right, viewRect.top, toolkit::CVerticalLayoutUI::kScrollBarWidth,
                    viewRect.bottom - viewRect.top));
    // The rows' widgets sit in the viewport, which clips them.
    EXPECT_EQ(W("row0")->parentWidget(), panel->Viewport());
    // The rows are as wide as the view without the bar, so the bar covers none of them.
    EXPECT_EQ(W("row0")->width(), viewRect.right - viewRect.left);
    // Both rectangles are in the viewport's coordinates, as the rows are its children. Row 11
    // starts at 11 * (30 + 4) = 374, below the 280 that can be seen.
    EXPECT_TRUE(panel->Viewport()->rect().contains(W("row0")->geometry()));
    EXPECT_FALSE(panel->Viewport()->rect().intersects(W("row11")->geometry()));
}

TEST_F(ViewScrollTest, TheUsersBarAndWheelMoveTheModelAndTheWidgets) {
    struct Case {
        const char* what;
        std::function<void(ViewScrollTest&)> act;
        int expected;
    };
    // The cases run in order on one window, each starting where the last one ended: 100, then one
    // arrow step of 20 to 120, then one wheel step of 3 * 20 back to 60. A page of 280 more would
    // give 340 and is held at the range, 258. An expected -1 stands for that range.
    const Case cases[] = {
        {"a drag of the bar", [](ViewScrollTest& t) { t.panel->Bar()->setValue(100); }, 100},
        {"an arrow click on the bar",
         [](ViewScrollTest& t) {
             t.panel->Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         },
         120},
        {"the wheel over a label, one step back up",
         [](ViewScrollTest& t) { t.Wheel(t.W("label3"), -1); }, 120 - 3 * 20},
        {"a page down on the bar, held at the end",
         [](ViewScrollTest& t) {
             t.panel->Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
         },
         -1},  // the range
        {"the wheel past the end", [](ViewScrollTest& t) { t.Wheel(t.W("row11"), 50); }, -1},
        {"the wheel over the page's own inset, up to the top",
         [](ViewScrollTest& t) { t.Wheel(t.panel, -50); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(*this);
        const int expected = c.expected >= 0 ? c.expected : page->GetScrollRange();
        EXPECT_EQ(page->GetScrollPos(), expected);
        EXPECT_TRUE(WaitFor([this] { return Settled(); }));
        // Scrolling moves the widgets, not just the bar: at position 100 the first row's top is
        // 100 above the view's top.
        EXPECT_EQ(Placed(W("row0")).top(), page->GetViewRect().top - expected);
    }
}

TEST_F(ViewScrollTest, TheWheelOverADropDownWithoutTheFocusScrollsThePage) {
    auto* combo = qobject_cast<QComboBox*>(W("field1"));
    ASSERT_NE(combo, nullptr);
    auto* model = window->Find<toolkit::CComboUI>("field1");
    // Drops the notes gathered so far, so that the check below sees just what the wheel causes.
    window->notes.clear();
    Wheel(combo, 1);
    EXPECT_EQ(page->GetScrollPos(), 3 * 20);
    // A QComboBox changes its item on a wheel turn by default, so both model and widget are
    // checked to have kept "one" while the page moved by 60.
    EXPECT_EQ(model->GetCurSel(), 0);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(window->notes.empty());
    // Once the user is in it, the wheel is the drop-down's.
    combo->setFocus(Qt::MouseFocusReason);
    // The focus has to reach the model before the wheel is turned again. After that the page stays
    // at 60 and the same turn moves the drop-down from "one" to "two".
    ASSERT_TRUE(WaitFor([&] { return window->manager.GetFocus() == model; }));
    Wheel(combo, 1);
    EXPECT_EQ(page->GetScrollPos(), 3 * 20);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(model->GetCurSel(), 1);
}

TEST_F(ViewScrollTest, ModelScrollsAndHiddenRowsReachTheBar) {
    page->SetScrollPos(100);
    EXPECT_TRUE(WaitFor([this] { return Settled() && panel->Bar()->value() == 100; }));
    const int range = page->GetScrollRange();
    window->Find("group")->SetVisible(false);
    // The hidden group gives back its height of 130 and the one gap of 4 before it, which leaves a
    // range of 258 - 134 = 124, so position 100 is still valid.
    EXPECT_EQ(page->GetScrollRange(), range - (130 + 4));
    EXPECT_TRUE(WaitFor([this] { return Settled(); }));
    // Four rows remain, 4 * 30 + 3 * 4 = 132 high, which fits in 280. The range falls to 0 and the
    // model must pull the position back from 100 by itself.
    for (int i = 4; i < 12; ++i)
        window->Find(("row" + std::to_string(i)).c_str())->SetVisible(false);
    EXPECT_EQ(page->GetScrollRange(), 0);
    EXPECT_EQ(page->GetScrollPos(), 0);
    EXPECT_TRUE(WaitFor([this] { return Settled() && !panel->Bar()->isVisible(); }));
    // No strip once everything fits.
    EXPECT_EQ(W("row0")->width(), 480 - 12);
}

TEST_F(ViewScrollTest, SwitchingTheScrollBarOffAndOnRemakesThePagesWidgets) {
    page->SetScrollPos(100);
    // Watches the old panel, which is deleted once the page gets a plain widget. From then until
    // it is set again below, the member panel must not be used, and so neither may Settled.
    const QPointer<QWidget> old = panel;
    page->EnableVScrollBar(false);
    EXPECT_TRUE(WaitFor([&] { return old.isNull(); }));
    EXPECT_TRUE(WaitFor([this] {
        // Without a scroll bar the page is an ordinary widget and the rows are its direct
        // children, with no viewport between.
        QWidget* widget = W("page");
        return widget != nullptr && dynamic_cast<view::ScrollPanel*>(widget) == nullptr &&
               W("row0") != nullptr && W("row0")->parentWidget() == widget &&
               Placed(W("row0")) == Rect(page->GetItemAt(0)->GetPos());
    }));
    EXPECT_EQ(view->findChildren<QScrollBar*>().size(), 0);
    page->EnableVScrollBar(true);
    EXPECT_TRUE(WaitFor([this] {
        // Fetched anew on every poll and before Settled is called, because Settled reads the bar
        // and viewport through this member.
        panel = dynamic_cast<view::ScrollPanel*>(W("page"));
        return panel != nullptr && Settled();
    }));
    // The edit's parent is its row and the row's parent is the viewport: the whole subtree was
    // made again under the new panel.
    EXPECT_EQ(qobject_cast<QLineEdit*>(W("field0"))->parentWidget()->parentWidget(),
              panel->Viewport());
}

}  // namespace
