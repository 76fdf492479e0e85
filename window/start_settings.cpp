/*
 * Turns the saved language number into a skin folder; a value such as "1x" counts as 1, and 1 and
 * 2 choose the same folder.
 */
#include "window/start_settings.h"

#include "platform/decimal_number.h"
#include "platform/profile.h"

namespace window {

int ReadLanguageSetting(const std::string& configPath) {
    return platform::DecimalPrefix(
        platform::ReadProfileString("Set", "Language", "", kLanguageValueSize, configPath));
}

std::string SkinFolderFor(const std::string& programFolder, int language) {
    return programFolder + (language != 0 ? "skin/ConifgRes" : "skin/ConifgENRes");
}

}  // namespace window
