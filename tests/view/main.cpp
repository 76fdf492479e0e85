// The view tests share one QApplication, made before any test runs; they run headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "tests/support/test_screen.h"

namespace {

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says so for each window that asks for what it cannot do.
void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith("This plugin does not support")) return;
    if (standardHandler != nullptr) {
        standardHandler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    testsupport::UseTestScreen();
    standardHandler = qInstallMessageHandler(DropPlatformNoise);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
