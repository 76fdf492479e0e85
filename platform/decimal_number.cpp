#include "platform/decimal_number.h"

#include <cctype>
#include <climits>

namespace platform {

bool ReadDecimalPrefix(std::string_view text, int& out) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digits = i;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Saturates instead of overflowing: a huge value is still non-zero.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
    }
    if (i == digits) return false;
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    out = static_cast<int>(value);
    return true;
}

int DecimalPrefix(std::string_view text) {
    int value = 0;
    ReadDecimalPrefix(text, value);
    return value;
}

}  // namespace platform
