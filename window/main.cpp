// The program: Qt's application object, the real window and message boxes, then start-up.
#include <QApplication>

#include "toolkit/paint_manager.h"
#include "toolkit/view/font_config_preload.h"
#include "toolkit/view/qt_ui.h"
#include "window/first_frame_probe.h"
#include "window/win_main.h"

int main(int argc, char** argv) {
    const auto started = window::FirstFrameProbe::Clock::now();
    // Read while Qt starts and the skin is parsed; the window's first text waits for them.
    view::FontConfigPreload fonts;
    // The serial ports too: with a long list of the user's own, reading it takes as long as
    // Qt's start.
    window::StartOptions options;
    options.systemPorts = window::CK7M24FrameWnd::ReadSystemPortsAhead(
        toolkit::CPaintManagerUI::GetInstancePath() + "config.ini");
    QApplication app(argc, argv);
    fonts.QtStarted();
    view::QtUi ui;
    std::unique_ptr<window::FirstFrameProbe> probe =
        window::FirstFrameProbe::FromEnvironment(started);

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
