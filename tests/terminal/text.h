// Small text helpers of the terminal's command parser.
#pragma once

#include <string>
#include <string_view>

namespace testterminal {

bool EqualNoCase(std::string_view a, std::string_view b);
std::string ToUpper(std::string_view text);
// Position of the first "AT" in any letter case, or npos.
size_t FindAt(std::string_view text);
// Makes control bytes visible, for logs meant for people ("\r\n" shows as \r\n).
std::string Printable(std::string_view bytes);

}  // namespace testterminal
