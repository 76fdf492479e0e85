/*
 * Letter-case and display helpers that work byte by byte. Case folding touches only a to z,
 * whatever the locale, so other bytes compare exactly.
 */
#include "tests/terminal/text.h"

#include <cstdio>

namespace testterminal {
namespace {

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) return false;
    }
    return true;
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Upper(c);
    return out;
}

size_t FindAt(std::string_view text) {
    // Written as i + 1 < size because size() - 1 would wrap around on empty text.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (Upper(text[i]) == 'A' && Upper(text[i + 1]) == 'T') return i;
    }
    return std::string_view::npos;
}

std::string Printable(std::string_view bytes) {
    std::string out;
    // Unsigned, so that byte 0xe9 prints as \xe9 and is not taken for a negative value below 0x20.
    for (unsigned char c : bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            // Doubled, so that a backslash in the data cannot be mistaken for the start of an
            // escape.
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace testterminal
