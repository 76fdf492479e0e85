/*
 * Runs the real start-up with a hook that logs the process once its window is up and then either
 * switches the language or closes the window.
 */
#include "tests/window/restart_probe.h"

#include <unistd.h>

#include <fstream>

#include "platform/process.h"
#include "toolkit/combo.h"
#include "window/win_main.h"

namespace windowtest {

int RunRestartProbe(const char* resultPath) {
    window::StartOptions options;
    options.windowShown = [resultPath](window::CK7M24FrameWnd& frame) {
        // Append mode keeps the first process's line when the restarted one writes its own. The
        // temporary stream is closed at the end of this statement, before the restart is set off.
        std::ofstream(resultPath, std::ios::app)
            << getpid() << " " << frame.language << " " << platform::ProgramFile() << "\n";
        auto* choice = frame.paintManager.FindControlAs<toolkit::CComboUI>("Language");
        if (frame.language == 0 && choice != nullptr) {
            frame.paintManager.UserSelectItem(choice, 1);
        } else {
            frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
        }
    };
    return window::WinMain(nullptr, nullptr, "", 0, options);
}

}  // namespace windowtest
