// The C library's text-to-integer reading, without its overflow.
#pragma once

#include <string_view>

namespace platform {

// A decimal number as atoi reads it: leading blanks, an optional sign, the leading digits; 0 when
// there are none. A number too large for an int gives its limit.
int DecimalPrefix(std::string_view text);

}  // namespace platform
