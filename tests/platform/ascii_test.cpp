// Case folding and blank trimming of ASCII text.
#include "platform/ascii.h"

#include <gtest/gtest.h>

namespace {

struct NoCaseCase {
    std::string_view a;
    std::string_view b;
    bool equal;
};

TEST(EqualNoCase, FoldsOnlyAsciiLetters) {
    const NoCaseCase cases[] = {
        {"Ports", "PORTS", true},
        {"com", "COM", true},
        {"", "", true},
        {"COM", "COM1", false},
        {"a1_[", "A1_[", true},
        // '@' and '`' sit next to the letters; they are not folded to them.
        {"@", "`", false},
        {"[", "{", false},
        // Bytes past ASCII compare exactly (UTF-8 letters are not folded).
        {"\xC3\xA9", "\xC3\x89", false},
        {"\xC3\xA9", "\xC3\xA9", true},
    };
    for (const NoCaseCase& c : cases) {
        EXPECT_EQ(platform::EqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(platform::EqualNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(StartsWithNoCase, PrefixOfAnyCase) {
    EXPECT_TRUE(platform::StartsWithNoCase("com12", "COM"));
    EXPECT_TRUE(platform::StartsWithNoCase("AT+Password=1", "at+password="));
    EXPECT_TRUE(platform::StartsWithNoCase("x", ""));
    EXPECT_FALSE(platform::StartsWithNoCase("CO", "COM"));
    EXPECT_FALSE(platform::StartsWithNoCase("CXM1", "COM"));
}

struct TrimCase {
    std::string_view text;
    std::string_view blanks;
    std::string_view trimmed;
};

TEST(TrimBlanks, TakesOnlyTheGivenBlanksFromBothEnds) {
    using platform::kLineBlanks;
    using platform::kProfileBlanks;
    const TrimCase cases[] = {
        {" \t key \v\f", kProfileBlanks, "key"},
        {"a b", kProfileBlanks, "a b"},
        // A profile line keeps a lone carriage return; a line split at line feeds does not.
        {"value\r", kProfileBlanks, "value\r"},
        {"value\r", kLineBlanks, "value"},
        {"\r\n\t COM5 \r", kLineBlanks, "COM5"},
        {"\fCOM5", kLineBlanks, "\fCOM5"},
        {"  name  ", " ", "name"},
        {"\tname", " ", "\tname"},
        {"   ", " ", ""},
        {"", kLineBlanks, ""},
        // A zero byte is no blank of any set.
        {std::string_view("\0x", 2), kLineBlanks, std::string_view("\0x", 2)},
    };
    for (const TrimCase& c : cases) {
        EXPECT_EQ(platform::TrimBlanks(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';
    }
}

}  // namespace
