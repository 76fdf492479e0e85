// Parameter values are bytes as the terminal holds them; the window's fields hold UTF-8 text.
// A value that is valid UTF-8 (plain ASCII included) is its own text. Any other value was most
// likely stored by a tool on a Chinese Windows system, so it is read as code page 936 (GBK); a
// byte that starts no character of it (0xFF, a character cut off at the end) stands in the text
// as a private-use character of its own, U+F0000 plus the byte, so that turning the text back
// gives every byte the user did not touch as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

enum class ValueCoding {
    Utf8,   // the value's bytes are the text
    Cp936,  // code page 936, with the odd bytes kept as private-use characters
};

// Utf8 when the value is valid UTF-8, else Cp936.
ValueCoding CodingOf(std::string_view value);

// Whether text is valid UTF-8: no stray or missing continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// The text a field shows for value in that coding. Always valid UTF-8 for Cp936.
std::string ValueToText(std::string_view value, ValueCoding coding);

// The bytes of a field's text in that coding. Utf8 gives the text as it is; Cp936 gives nullopt
// when the text holds a character that code page 936 has no bytes for, or bytes that are not
// UTF-8. TextToValue(ValueToText(v, c), c) is v for every v and c.
std::optional<std::string> TextToValue(std::string_view text, ValueCoding coding);

}  // namespace catalogue
