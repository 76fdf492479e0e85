#include "platform/ascii.h"

namespace platform {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c, std::string_view blanks) {
    return blanks.find(c) != std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text, std::string_view blanks) {
    while (!text.empty() && IsBlank(text.front(), blanks)) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back(), blanks)) text.remove_suffix(1);
    return text;
}

}  // namespace platform
