// The C library's text-to-integer reading, without its overflow.
#pragma once

#include <string_view>

namespace platform {

// A decimal number as atoi reads it: leading blanks, an optional sign, the leading digits. A
// number too large for an int gives its limit. False, with out untouched, when there are no digits.
bool ReadDecimalPrefix(std::string_view text, int& out);
// The same, 0 when there are no digits.
int DecimalPrefix(std::string_view text);

}  // namespace platform
