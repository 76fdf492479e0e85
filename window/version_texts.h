// The version constants and the two lines built from them, in both languages.
#pragma once

#include <cstddef>
#include <string>

namespace window {

inline constexpr const char* kModelName = "K7m24";
inline constexpr const char* kVersion = "V1.7.5";
inline constexpr int kBuildYear = 2019;
inline constexpr int kBuildMonth = 6;
inline constexpr int kBuildDay = 19;

// Section "CustomVer", key "CustomVer" of config.ini is read into this many bytes, its terminator
// included; a character that the cut would split is left out whole.
inline constexpr std::size_t kCustomVerSize = 260;
// Most bytes of Help.txt that the help view shows.
inline constexpr std::size_t kHelpTextMax = 9999;

// "K7m24ConfigureToolV V1.7.5" (language 0) or "K7m24配置工具 V1.7.5", then custom.
std::string VersionText(int language, const std::string& custom);
// "Veltrani 2019/06/19 V1.7.5" (language 0) or "Veltrani 2019年06月19日 V1.7.5".
std::string MakerText(int language);

}  // namespace window
