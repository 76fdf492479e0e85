/*
 * Builds both lines from the header's constants without shared state; language 0 selects English,
 * any other value Chinese.
 */
#include "window/version_texts.h"

#include <cstdio>

namespace window {

std::string VersionText(int language, const std::string& custom) {
    const char* words = language == 0 ? "ConfigureToolV " : "配置工具 ";
    // The std::string comes first because two char pointers cannot be added; custom follows
    // without a separator.
    return std::string(kModelName) + words + kVersion + custom;
}

std::string MakerText(int language) {
    // The longer Chinese line takes 33 bytes in UTF-8; snprintf would cut a longer one.
    char text[64];
    if (language == 0) {
        std::snprintf(text, sizeof text, "Veltrani %04d/%02d/%02d %s", kBuildYear, kBuildMonth,
                      kBuildDay, kVersion);
    } else {
        std::snprintf(text, sizeof text, "Veltrani %04d年%02d月%02d日 %s", kBuildYear, kBuildMonth,
                      kBuildDay, kVersion);
    }
    return text;
}

}  // namespace window
