// Text rules of the toolkit's string type, which is std::string holding UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// Byte offset of the first occurrence of what in text at or after start; -1 when there is none
// (an empty what is found at start while start is within the text).
int TextFind(std::string_view text, std::string_view what, int start = 0);

// Replaces every occurrence of from in text with to, left to right and without rescanning what
// was put in; returns the number of replacements. An empty from replaces nothing.
int TextReplace(std::string& text, std::string_view from, std::string_view to);

// The length in bytes of the longest prefix of text that has at most maxBytes bytes and does not
// end inside a UTF-8 character (bytes that are not valid UTF-8 count as characters of their own).
std::size_t Utf8PrefixBytes(std::string_view text, std::size_t maxBytes);
// The length in bytes of the prefix of text that holds at most maxChars characters.
std::size_t Utf8PrefixChars(std::string_view text, std::size_t maxChars);
// The number of characters in text, counted as Utf8PrefixChars counts them.
std::size_t Utf8Chars(std::string_view text);

}  // namespace toolkit
