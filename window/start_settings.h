// What start-up reads before the window exists: the language setting of config.ini and the skin
// folder that it chooses.
#pragma once

#include <string>
#include <string_view>

namespace window {

// Section "Set", key "Language" of config.ini is read into this many bytes, its terminator
// included: at most 19 characters count.
inline constexpr std::size_t kLanguageValueSize = 20;

// The language setting of the config.ini at configPath: 0 English, any other value Chinese.
// A missing file, section or key, an empty value and one not starting with a number give 0.
int ReadLanguageSetting(const std::string& configPath);

// The skin folder under the program folder (which ends in "/"): "skin/ConifgRes" for Chinese,
// "skin/ConifgENRes" for English; no trailing "/".
std::string SkinFolderFor(const std::string& programFolder, int language);

}  // namespace window
