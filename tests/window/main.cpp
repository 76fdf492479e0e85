// The window tests share one QApplication for the tests on the offscreen view. Started with
// K7M24_RESTART_PROBE, the program is not a test run but the restart probe (restart_probe.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/support/test_screen.h"
#include "tests/window/restart_probe.h"

int main(int argc, char** argv) {
    if (const char* result = std::getenv(windowtest::kRestartProbeVariable)) {
        return windowtest::RunRestartProbe(result);
    }
    testsupport::UseTestScreen();
    // Qt's painting threads then run without GLib, whose inner locking the thread sanitizer
    // cannot see; the programs these tests start inherit it.
    qputenv("QT_NO_GLIB", "1");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
