#include "window/win_main.h"

#include "platform/com_init.h"
#include "toolkit/view/window_view.h"
#include "window/lang_text.h"
#include "window/start_settings.h"

namespace window {

namespace {

constexpr int kWindowWidth = 1400;
constexpr int kWindowHeight = 800;

}  // namespace

int WinMain(void* instance, void* /*prevInstance*/, const char* /*commandLine*/,
            int /*showCommand*/, const StartOptions& options) {
    toolkit::CPaintManagerUI::SetInstance(instance);
    const std::string folder = options.programFolder.empty()
                                   ? toolkit::CPaintManagerUI::GetInstancePath()
                                   : options.programFolder;
    const std::string configPath = folder + "config.ini";
    const int language = ReadLanguageSetting(configPath);
    const std::string skinFolder = SkinFolderFor(folder, language);
    toolkit::CPaintManagerUI::SetResourcePath(skinFolder);
    // Before any window exists: every text lookup from the first message on finds the file.
    LanguageIniPath = skinFolder + "/Language.ini";

    if (!platform::InitializeCom()) return 0;

    auto* frame = new CK7M24FrameWnd;
    frame->language = language;
    frame->configPath = configPath;
    if (options.systemPorts.valid() && options.programFolder.empty()) {
        frame->TakeSystemPortsAhead(options.systemPorts);
    }
    std::unique_ptr<view::WindowView> view;
    if (options.makeView) view = options.makeView(*frame);
    if (frame->Create(nullptr, "K7m24", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, 0, 0,
                      0, kWindowWidth, kWindowHeight) == nullptr) {
        // Without a window nothing could end the loop: end at once.
        view.reset();
        delete frame;
        platform::UninitializeCom();
        return 0;
    }
    // The events it waits on exist since WM_CREATE; it runs before the first user action.
    frame->StartWorkThread();
    frame->CenterWindow();
    frame->ShowWindow(true);
    if (options.windowShown) options.windowShown(*frame);

    toolkit::CPaintManagerUI::MessageLoop();

    platform::UninitializeCom();
    // Released already when the window was destroyed from outside while the loop ran.
    if (MainWindowInstance != nullptr) {
        // The real window goes first, while the object it shows is whole: its mirror of the
        // control tree lets go of the paint manager as long as that still exists.
        view.reset();
        MainWindowInstance->StopWorkThread();
        delete MainWindowInstance;
    }
    view.reset();
    return 0;
}

}  // namespace window
