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
// The largest size, margin or gap in pixels that the markup can give. Lengths are kept within
// 0..kMaxSkinLength, so that the layout's sums of them stay far from the int range whatever a
// skin says.
inline constexpr int kMaxSkinLength = 32767;
// A length: a decimal integer as ParseInt reads it, clamped to 0..kMaxSkinLength.
bool ParseLength(std::string_view value, int& out);
// "a,b" into two lengths.
bool ParseLengthPair(std::string_view value, int& first, int& second);
// "l,t,r,b" as four lengths.
bool ParseMargins(std::string_view value, platform::RECT& out);
// "#AARRGGBB", "#RRGGBB" (opaque) or the same with "0x" in place of "#".
bool ParseColor(std::string_view value, platform::DWORD& out);

}  // namespace toolkit
