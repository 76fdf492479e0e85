// The Qt set-up of the benchmarks that show windows: the offscreen display unless another is
// asked for, without the note the offscreen platform prints for each window that asks for what
// it cannot do. Called before the QApplication is made.
#pragma once

#include <QString>
#include <QtGlobal>

namespace benchsupport {

namespace detail {
inline QtMessageHandler standardHandler = nullptr;

inline void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context,
                              const QString& text) {
    if (text.startsWith("This plugin does not support")) return;
    if (standardHandler != nullptr) standardHandler(type, context, text);
}
}  // namespace detail

inline void UseQuietOffscreenQt() {
    // A desktop-sized screen: windows are kept within their screen, and the platform's own is
    // smaller than the tool's window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" K7_SOURCE_DIR "/tests/support/test_screen.json");
    }
    detail::standardHandler = qInstallMessageHandler(detail::DropPlatformNoise);
}

}  // namespace benchsupport
