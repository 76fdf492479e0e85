// The one text lookup of the program: every fixed text of the log, the message boxes and the
// captions set from code comes from Language.ini of the chosen skin folder.
#pragma once

#include <string>

namespace window {

// Full path of Language.ini in the skin folder; set by WinMain before any window exists and not
// changed afterwards, so the work thread reads it without a lock.
extern std::string LanguageIniPath;

// Longest value taken from Language.ini, in bytes; longer values are cut.
inline constexpr std::size_t kLangTextMax = 199;

// The value of key in section of LanguageIniPath (cut to kLangTextMax bytes, empty when the file,
// the section or the key is missing) followed by suffix. The file is parsed once and again only
// when it has changed, so an edited file counts from the next lookup. Any thread.
std::string GetLangText(const std::string& section, const std::string& key,
                        const std::string& suffix);

}  // namespace window
