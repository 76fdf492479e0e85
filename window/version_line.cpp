// The texts filled in shortly after start-up: the help view, the version line and the maker line.
#include <string>

#include "platform/process.h"
#include "platform/profile.h"
#include "platform/regular_file.h"
#include "toolkit/rich_edit.h"
#include "toolkit/utf8_text.h"
#include "window/frame_window.h"
#include "window/lang_text.h"
#include "window/version_texts.h"

namespace window {

namespace {

// Help.txt read as text: "\r\n" arrives as "\n", at most kHelpTextMax bytes, up to the first
// zero byte. False when there is no regular file of that name (a folder or a FIFO counts as
// missing and is never waited on).
bool ReadHelpText(const std::string& path, std::string* text) {
    // Each byte shown takes at most two bytes of the file ("\r\n").
    std::string raw;
    if (!platform::ReadRegularFile(path, 2 * (kHelpTextMax + 3), &raw)) return false;
    // A few bytes past the limit show whether it falls inside a character.
    std::string out;
    out.reserve(kHelpTextMax + 3);
    for (std::size_t i = 0; i < raw.size() && out.size() < kHelpTextMax + 3; ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        out.push_back(raw[i]);
    }
    const std::size_t zero = out.find('\0');
    if (zero != std::string::npos) out.resize(zero);
    // Cut to the limit; a character that the limit falls inside goes whole.
    out.resize(toolkit::Utf8PrefixBytes(out, kHelpTextMax));
    *text = std::move(out);
    return true;
}

}  // namespace

void CK7M24FrameWnd::InitValue() {
    ++initValueRuns_;
    if (auto* help = paintManager.FindControlAs<toolkit::CRichEditUI>("HelpRichEdit")) {
        std::string text;
        // Beside where the program was started from, not beside the program.
        if (ReadHelpText(platform::CurrentFolder() + "//Help.txt", &text)) {
            if (!text.empty()) help->AppendText(text);
        } else {
            help->AppendText(window::GetLangText("InitValue", "Text", "\r\n"));
        }
    }
    if (toolkit::CControlUI* ver = paintManager.FindControl("Ver")) {
        // Cut to kCustomVerSize - 1 bytes as the Language.ini texts are: three bytes more are
        // read to see whether the cut falls inside a character, which then goes whole.
        std::string custom = platform::ReadProfileString("CustomVer", "CustomVer", "",
                                                         kCustomVerSize + 3, configPath);
        custom.resize(toolkit::Utf8PrefixBytes(custom, kCustomVerSize - 1));
        ver->SetText(VersionText(language, custom));
    }
    if (toolkit::CControlUI* maker = paintManager.FindControl("VerDown")) {
        maker->SetText(MakerText(language));
    }
}

}  // namespace window
