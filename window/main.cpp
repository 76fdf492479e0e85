// The program: Qt's application object, the real window and message boxes, then start-up.
#include <QApplication>

#include "toolkit/view/font_config_preload.h"
#include "toolkit/view/qt_ui.h"
#include "window/first_frame_probe.h"
#include "window/win_main.h"

int main(int argc, char** argv) {
    const auto started = window::FirstFrameProbe::Clock::now();
    // Read while Qt starts and the skin is parsed; the window's first text waits for them.
    view::FontConfigPreload fonts;
    QApplication app(argc, argv);
    fonts.QtStarted();
    view::QtUi ui;
    std::unique_ptr<window::FirstFrameProbe> probe =
        window::FirstFrameProbe::FromEnvironment(started);

    window::StartOptions options;
    options.makeView = [&ui, &probe, &fonts](window::CK7M24FrameWnd& frame) {
        std::unique_ptr<view::WindowView> view = ui.MakeWindow(frame, frame.paintManager);
        view->Mirror().beforeBuild = [&fonts] { fonts.Finish(); };
        if (probe) probe->Watch(*view, frame);
        return view;
    };
    const int code = window::WinMain(nullptr, nullptr, "", 0, options);
    probe.reset();
    return code;
}
