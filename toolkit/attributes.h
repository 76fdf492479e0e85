// Parsing of skin attribute values. Each parser leaves its output alone and returns false when
// the value does not have the expected form, so a bad value changes nothing.
#pragma once

#include <string_view>

#include "platform/win_types.h"

namespace toolkit {

// A decimal integer: blanks, an optional sign, then digits up to the first other character.
bool ParseInt(std::string_view value, int& out);
// "true"/"false" (also "1"/"0"), case ignored.
bool ParseBool(std::string_view value, bool& out);
// "a,b" into two integers.
bool ParseIntPair(std::string_view value, int& first, int& second);
// "l,t,r,b".
bool ParseRect(std::string_view value, platform::RECT& out);
// "#AARRGGBB", "#RRGGBB" (opaque) or the same with "0x" in place of "#".
bool ParseColor(std::string_view value, platform::DWORD& out);

}  // namespace toolkit
