// The hook that runs before the widgets of a skin are made: once per attached skin, before any
// widget of it exists and before any text is measured, and also when the tree is emptied (a
// window whose skin failed still measures text).
#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

#include "tests/view/view_fixture.h"

namespace {

TEST(ViewBeforeBuildTest, RunsOncePerSkinBeforeAnyWidgetOfIt) {
    viewtest::ViewFixture fixture;
    fixture.window = std::make_unique<viewtest::TestWindow>();
    fixture.view = fixture.ui.MakeWindow(*fixture.window, fixture.window->manager);
    std::vector<qsizetype> widgetsThen;
    fixture.view->Mirror().beforeBuild = [&] {
        widgetsThen.push_back(fixture.view->findChildren<QWidget*>().size());
        EXPECT_EQ(fixture.view->WidgetOf(fixture.window->Find("okbtn")), nullptr);
    };
    const qsizetype before = fixture.view->findChildren<QWidget*>().size();
    ASSERT_NE(fixture.window->Create(nullptr, "K7m24",
                                     platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, 0, 100,
                                     80, 400, 300),
              nullptr);
    ASSERT_EQ(widgetsThen.size(), 1u);
    EXPECT_EQ(widgetsThen[0], before);
    EXPECT_NE(fixture.view->WidgetOf(fixture.window->Find("okbtn")), nullptr);
    EXPECT_GT(fixture.view->findChildren<QWidget*>().size(), before);

    fixture.view->Mirror().beforeBuild = [&] { widgetsThen.push_back(-1); };
    fixture.window->manager.AttachDialog(nullptr);
    EXPECT_EQ(widgetsThen.size(), 2u);
    fixture.Close();
}

}  // namespace
