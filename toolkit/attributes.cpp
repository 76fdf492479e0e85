#include "toolkit/attributes.h"

#include <algorithm>
#include <charconv>

#include "platform/ascii.h"
#include "platform/decimal_number.h"

namespace toolkit {
namespace {

// Splits value at commas into exactly count integers.
bool ParseInts(std::string_view value, int* out, int count) {
    // Room for four values, so count must not exceed 4.
    int parsed[4] = {};
    for (int i = 0; i < count; ++i) {
        const std::size_t comma = value.find(',');
        const bool last = i == count - 1;
        // A comma must be absent exactly at the last piece: for a pair, "1" fails in the first
        // round and "1,2,3" in the second.
        if (last != (comma == std::string_view::npos)) return false;
        if (!ParseInt(value.substr(0, comma), parsed[i])) return false;
        if (!last) value.remove_prefix(comma + 1);
    }
    for (int i = 0; i < count; ++i) out[i] = parsed[i];
    return true;
}

int ClampLength(int n) {
    return std::clamp(n, 0, kMaxSkinLength);
}

}  // namespace

bool ParseInt(std::string_view value, int& out) {
    return platform::ReadDecimalPrefix(value, out);
}

bool ParseBool(std::string_view value, bool& out) {
    if (platform::EqualNoCase(value, "true") || value == "1") {
        out = true;
        return true;
    }
    if (platform::EqualNoCase(value, "false") || value == "0") {
        out = false;
        return true;
    }
    return false;
}

bool ParseLength(std::string_view value, int& out) {
    int n = 0;
    if (!ParseInt(value, n)) return false;
    out = ClampLength(n);
    return true;
}

bool ParseLengthPair(std::string_view value, int& first, int& second) {
    int v[2];
    if (!ParseInts(value, v, 2)) return false;
    first = ClampLength(v[0]);
    second = ClampLength(v[1]);
    return true;
}

bool ParseMargins(std::string_view value, platform::RECT& out) {
    int v[4];
    if (!ParseInts(value, v, 4)) return false;
    out =
        platform::RECT{ClampLength(v[0]), ClampLength(v[1]), ClampLength(v[2]), ClampLength(v[3])};
    return true;
}

bool ParseColor(std::string_view value, platform::DWORD& out) {
    if (value.starts_with('#')) {
        value.remove_prefix(1);
    } else if (value.starts_with("0x") || value.starts_with("0X")) {
        value.remove_prefix(2);
    } else {
        return false;
    }
    if (value.size() != 6 && value.size() != 8) return false;
    platform::DWORD colour = 0;
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), colour, 16);
    if (error != std::errc() || end != value.data() + value.size()) return false;
    // "#FF8000" becomes 0xFFFF8000; eight digits keep their own alpha.
    if (value.size() == 6) colour |= 0xFF000000u;
    out = colour;
    return true;
}

}  // namespace toolkit
