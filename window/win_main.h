// The program's start-up and tear-down on the UI thread.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "window/frame_window.h"

namespace view {
class WindowView;  // the real window, made only by callers that draw one
}

namespace window {

struct StartOptions {
    // The folder of config.ini and skin/, ending in "/"; empty: the program's own folder.
    std::string programFolder;
    // Makes the real window of the main window, before the window is created; without it the
    // window runs headless.
    std::function<std::unique_ptr<view::WindowView>(CK7M24FrameWnd& frame)> makeView;
    // The system's port list for the config.ini of the program's own folder, already being read
    // (the program starts it before Qt); the first fill of the port list takes it when
    // programFolder is empty.
    std::shared_future<std::vector<std::string>> systemPorts;
    // Called once the window is shown, just before the message loop runs.
    std::function<void(CK7M24FrameWnd& frame)> windowShown;
};

// Reads the language from config.ini, chooses the skin folder and Language.ini, makes the main
// window "K7m24" of 1400 by 800 pixels, starts the work thread, centres and shows the window and
// runs the message loop; then releases everything in order. The command line, the previous
// instance and the show command are not read. Returns 0.
int WinMain(void* instance, void* prevInstance, const char* commandLine, int showCommand,
            const StartOptions& options = {});

}  // namespace window
