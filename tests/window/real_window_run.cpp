/*
 * Runs the program's own start-up with two hooks: one builds the Qt window and remembers it, the
 * other passes frame and view to the test.
 */
#include "tests/window/real_window_run.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "toolkit/view/qt_ui.h"
#include "window/win_main.h"

namespace windowtest {

int RunRealWindow(const std::string& programFolder,
                  const std::function<void(window::CK7M24FrameWnd&, view::WindowView&)>& act) {
    view::QtUi ui;
    view::WindowView* shown = nullptr;
    window::StartOptions options;
    options.programFolder = programFolder;
    options.makeView = [&](window::CK7M24FrameWnd& frame) {
        auto made = ui.MakeWindow(frame, frame.paintManager);
        // The return below gives the window away; this plain pointer keeps it reachable for act.
        shown = made.get();
        return made;
    };
    options.windowShown = [&](window::CK7M24FrameWnd& frame) {
        // The zero timeout defers act until Qt's loop runs, after this callback has returned.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
            act(frame, *shown);
        });
    };
    return window::WinMain(nullptr, nullptr, "", 0, options);
}

}  // namespace windowtest
