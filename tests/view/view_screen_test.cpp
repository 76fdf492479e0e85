// The window keeps within its screen whatever size the skin or the program asks for, so that it
// can be seen whole, painted and closed.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <ostream>
#include <string>

#include "tests/view/view_fixture.h"

namespace {

struct ScreenRow {
    const char* what;
    const char* window;  // attributes of the skin's <Window>
    int x, y, cx, cy;    // the rectangle the window is created with
};

void PrintTo(const ScreenRow& row, std::ostream* os) {
    *os << row.what;
}

class WindowOnScreenTest : public ::testing::TestWithParam<ScreenRow>,
                           protected viewtest::ViewFixture {
  protected:
    void TearDown() override { Close(); }
};

TEST_P(WindowOnScreenTest, StaysWithinTheScreen) {
    const ScreenRow& row = GetParam();
    const std::string text = std::string("<Window ") + row.window +
                             R"(><VerticalLayout name="root"><Button name="closebtn" width="30"/>
                                </VerticalLayout></Window>)";
    skin.Write("skin.xml", text.c_str());
    window = std::make_unique<viewtest::TestWindow>();
    view = ui.MakeWindow(*window, window->manager);
    ASSERT_NE(window->Create(nullptr, "K7m24", platform::WS_OVERLAPPEDWINDOW, 0, row.x, row.y,
                             row.cx, row.cy),
              nullptr);
    window->ShowWindow(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(view->frameGeometry()))
        << view->frameGeometry().width() << "x" << view->frameGeometry().height();
    EXPECT_LE(view->minimumWidth(), screen.width());
    EXPECT_LE(view->minimumHeight(), screen.height());
    window->CenterWindow();
    EXPECT_TRUE(screen.contains(view->frameGeometry()));
    // The client area the model lays out is the window's own.
    const platform::RECT client = window->GetClientRect();
    EXPECT_LE(client.right, screen.width());
    EXPECT_LE(client.bottom, screen.height());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowOnScreenTest,
    ::testing::Values(ScreenRow{"HugeSkinSize", R"(size="2000000000,2000000000")", 0, 0, 400, 300},
                      ScreenRow{"HugeSmallestSize",
                                R"(size="480,320" mininfo="3000000000,3000000000")", 0, 0, 400,
                                300},
                      ScreenRow{"HugeCreatedRectangle", R"(caption="0,0,0,30")", 2000000000,
                                2000000000, 2000000000, 2000000000},
                      ScreenRow{"PartlyOffTheScreen", R"(size="600,400")", -300, 900, 400, 300}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
