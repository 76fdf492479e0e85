// Switching the UI language: the choice goes to config.ini and the program starts again in it.
#include <string>

#include "platform/process.h"
#include "platform/profile.h"
#include "toolkit/combo.h"
#include "window/frame_window.h"

namespace window {

LRESULT CK7M24FrameWnd::ChangeLanguage() {
    auto* choice = paintManager.FindControlAs<toolkit::CComboUI>("Language");
    if (choice == nullptr) return 0;
    const int selected = choice->GetCurSel();
    if (selected == language) return 1;
    platform::WritePrivateProfileString("Set", "Language", std::to_string(selected), configPath);
    const std::string program = platform::ProgramFile();
    ShowWindow(false);
    // The path is the program itself, not a command line: blanks in it need no quoting.
    platform::Processes().Start(program);
    // This instance ends as usual while the new one comes up in the language just written.
    platform::PostQuitMessage(0);
    return 1;
}

}  // namespace window
