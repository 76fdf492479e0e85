// Byte-wise ASCII text rules: case folding and blank trimming, the same whatever the locale.
#pragma once

#include <string_view>

namespace platform {

char AsciiLower(char c);
// Equal apart from the case of ASCII letters; other bytes must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b);
// Whether text begins with prefix, apart from the case of ASCII letters.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// The blank sets of the files this program reads. A profile keeps a lone carriage return inside
// its line; text split at line feeds only also trims the line ends.
inline constexpr std::string_view kProfileBlanks = " \t\v\f";
inline constexpr std::string_view kLineBlanks = " \t\r\n";

bool IsBlank(char c, std::string_view blanks);
// text without the bytes of blanks at either end.
std::string_view TrimBlanks(std::string_view text, std::string_view blanks);

}  // namespace platform
