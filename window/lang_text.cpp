#include "window/lang_text.h"

#include "platform/profile.h"
#include "toolkit/utf8_text.h"

namespace window {

std::string LanguageIniPath;

std::string GetLangText(const std::string& section, const std::string& key,
                        const std::string& suffix) {
    // Three bytes more than are kept: enough to see whether the cut falls inside a character
    // (of a Chinese text); such a character goes whole, not as broken first bytes.
    char value[kLangTextMax + 4] = {};
    const std::size_t length =
        platform::GetPrivateProfileString(section, key, "", value, sizeof value, LanguageIniPath);
    const std::string_view text(value, length);
    return std::string(text.substr(0, toolkit::Utf8PrefixBytes(text, kLangTextMax))) + suffix;
}

}  // namespace window
