#include "catalogue/value_coding.h"

#include <iconv.h>

#include <cerrno>

namespace catalogue {
namespace {

// glibc's name of the code page; GBK with 0x80 as the euro sign, as the system has it.
constexpr const char* kCodePage = "CP936";
// Bytes that start no code page character stand for themselves here: U+F0080 to U+F00FF. The
// code page has no bytes for that block of its own, so no character it decodes can be confused
// with them.
constexpr char32_t kByteBase = 0xF0000;

bool IsByteStandIn(char32_t c) {
    return c >= kByteBase + 0x80 && c <= kByteBase + 0xFF;
}

// The length of the UTF-8 character at text[i] and its code point; 0 when the bytes there are
// not one.
std::size_t Utf8CharAt(std::string_view text, std::size_t i, char32_t* code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    char32_t c;
    char32_t least;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(k) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *code = c;
    return length;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One conversion of glibc's iconv, for single characters.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole of in converted; nullopt when any of it does not convert or in ends inside a
    // character.
    std::optional<std::string> Convert(std::string_view in) {
        if (!Ok()) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a failed call may leave a state
        char buffer[16];
        char* source = const_cast<char*>(in.data());
        std::size_t sourceLeft = in.size();
        char* target = buffer;
        std::size_t targetLeft = sizeof buffer;
        if (iconv(cd_, &source, &sourceLeft, &target, &targetLeft) ==
            static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        if (sourceLeft != 0) return std::nullopt;
        return std::string(buffer, static_cast<std::size_t>(target - buffer));
    }

  private:
    iconv_t cd_;
};

}  // namespace

bool IsUtf8(std::string_view text) {
    char32_t c;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8CharAt(text, i, &c);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

ValueCoding CodingOf(std::string_view value) {
    return IsUtf8(value) ? ValueCoding::Utf8 : ValueCoding::Cp936;
}

std::string ValueToText(std::string_view value, ValueCoding coding) {
    if (coding == ValueCoding::Utf8) return std::string(value);
    Converter decode("UTF-8", kCodePage);
    Converter encode(kCodePage, "UTF-8");
    std::string text;
    for (std::size_t i = 0; i < value.size();) {
        const auto lead = static_cast<unsigned char>(value[i]);
        if (lead < 0x80) {
            text += value[i++];
            continue;
        }
        // A character of one byte (the euro sign) or two. It is taken only when it turns back
        // into the same bytes, so that the text always gives the value back.
        std::size_t taken = 0;
        for (std::size_t length = 1; length <= 2 && taken == 0 && i + length <= value.size();
             ++length) {
            const std::string_view bytes = value.substr(i, length);
            const std::optional<std::string> character = decode.Convert(bytes);
            char32_t c;
            if (!character || character->empty() ||
                Utf8CharAt(*character, 0, &c) != character->size() || IsByteStandIn(c)) {
                continue;
            }
            const std::optional<std::string> back = encode.Convert(*character);
            if (back && *back == bytes) {
                text += *character;
                taken = length;
            }
        }
        if (taken == 0) {
            AppendUtf8(text, kByteBase + lead);
            taken = 1;
        }
        i += taken;
    }
    return text;
}

std::optional<std::string> TextToValue(std::string_view text, ValueCoding coding) {
    if (coding == ValueCoding::Utf8) return std::string(text);
    Converter encode(kCodePage, "UTF-8");
    std::string value;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        const std::size_t length = Utf8CharAt(text, i, &c);
        if (length == 0) return std::nullopt;
        if (c < 0x80) {
            value += static_cast<char>(c);
        } else if (IsByteStandIn(c)) {
            value += static_cast<char>(c - kByteBase);
        } else {
            const std::optional<std::string> bytes = encode.Convert(text.substr(i, length));
            if (!bytes) return std::nullopt;
            value += *bytes;
        }
        i += length;
    }
    return value;
}

}  // namespace catalogue
