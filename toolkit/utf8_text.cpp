#include "toolkit/utf8_text.h"

namespace toolkit {

int TextFind(std::string_view text, std::string_view what, int start) {
    if (start < 0 || static_cast<std::size_t>(start) > text.size()) return -1;
    const std::size_t at = text.find(what, static_cast<std::size_t>(start));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int TextReplace(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return 0;
    std::string result;
    int count = 0;
    std::size_t done = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
        result.append(text, done, at - done);
        result.append(to);
        done = at + from.size();
        ++count;
    }
    if (count == 0) return 0;
    result.append(text, done, std::string::npos);
    text = std::move(result);
    return count;
}

namespace {
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::size_t Utf8PrefixBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    // Step back over the continuation bytes of the character that the cut falls in; more than
    // three of them is not UTF-8, and then the cut stays where it was.
    for (std::size_t n = maxBytes, back = 0; back <= 3; --n, ++back) {
        if (!IsContinuation(text[n])) return n;
        if (n == 0) break;
    }
    return maxBytes;
}

std::size_t Utf8PrefixChars(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        if (chars == maxChars) return i;
        ++chars;
    }
    return text.size();
}

std::size_t Utf8Chars(std::string_view text) {
    std::size_t chars = 0;
    for (const char c : text) chars += IsContinuation(c) ? 0 : 1;
    return chars;
}

}  // namespace toolkit
