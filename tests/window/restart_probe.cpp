#include "tests/window/restart_probe.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process.h"
#include "toolkit/combo.h"
#include "window/win_main.h"

namespace windowtest {
namespace {

// A new copy of the running program renamed over its file, as an update puts a new version in
// place: the running one goes on from the old file, which no longer has a name.
void ReplaceProgramFile() {
    const std::string program = platform::ProgramFile();
    const std::string update = program + ".update";
    std::error_code error;
    std::filesystem::copy_file("/proc/self/exe", update,
                               std::filesystem::copy_options::overwrite_existing, error);
    std::filesystem::permissions(update, std::filesystem::perms::owner_all, error);
    if (error || std::rename(update.c_str(), program.c_str()) != 0) {
        std::fprintf(stderr, "the program file could not be replaced\n");
    }
}

}  // namespace

int RunRestartProbe(const char* resultPath) {
    window::StartOptions options;
    options.windowShown = [resultPath](window::CK7M24FrameWnd& frame) {
        std::ofstream(resultPath, std::ios::app)
            << getpid() << " " << frame.language << " " << platform::ProgramFile() << "\n";
        auto* choice = frame.paintManager.FindControlAs<toolkit::CComboUI>("Language");
        if (frame.language == 0 && std::getenv(kRestartProbeReplaceVariable) != nullptr) {
            ReplaceProgramFile();
        }
        if (frame.language == 0 && choice != nullptr) {
            frame.paintManager.UserSelectItem(choice, 1);
        } else {
            frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
        }
    };
    return window::WinMain(nullptr, nullptr, "", 0, options);
}

}  // namespace windowtest
