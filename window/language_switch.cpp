// Switching the UI language: the choice goes to config.ini and the program starts again in it.
// Only a switch that can work ends this instance: when the choice cannot be stored or the new
// instance cannot be started, the window stays as it is, with what the user typed, and says so.
#include <string>

#include "platform/dialogs.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "toolkit/combo.h"
#include "window/frame_window.h"
#include "window/lang_text.h"

namespace window {
namespace {

// The drop-down's item of the language in use: English is item 0, Chinese the one after it.
int ItemInUse(int language) {
    return language == 0 ? 0 : 1;
}

}  // namespace

LRESULT CK7M24FrameWnd::ChangeLanguage() {
    auto* choice = paintManager.FindControlAs<toolkit::CComboUI>("Language");
    if (choice == nullptr) return 0;
    const int selected = choice->GetCurSel();
    if (selected == language) return 1;
    if (!platform::WritePrivateProfileString("Set", "Language", std::to_string(selected),
                                             configPath)) {
        choice->SelectItem(ItemInUse(language));
        platform::ShowMessageBox(Window(),
                                 GetLangText("ChangeLanguage", "StoreError", "\n") + configPath,
                                 "K7m24", platform::BoxIcon::Warning);
        return 1;
    }
    const std::string program = platform::ProgramFile();
    // The path is the program itself, not a command line: blanks in it need no quoting.
    if (!platform::Processes().Start(program)) {
        // This instance goes on in its language, so config.ini keeps that one too.
        platform::WritePrivateProfileString("Set", "Language", std::to_string(language),
                                            configPath);
        choice->SelectItem(ItemInUse(language));
        platform::ShowMessageBox(Window(),
                                 GetLangText("ChangeLanguage", "StartError", "\n") + program,
                                 "K7m24", platform::BoxIcon::Warning);
        return 1;
    }
    ShowWindow(false);
    // This instance ends as usual while the new one comes up in the language just written.
    platform::PostQuitMessage(0);
    return 1;
}

}  // namespace window
