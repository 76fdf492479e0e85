// The screen of the offscreen platform in the tests that show windows: one of a common desktop
// size. The platform's own is smaller than the tool's window, and windows are kept within their
// screen.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

// Before the QApplication is made: the offscreen platform (the default) gets the test screen;
// another platform chosen through QT_QPA_PLATFORM is left as it is.
inline void UseTestScreen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return;
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" K7_SOURCE_DIR "/tests/support/test_screen.json");
}

}  // namespace testsupport
