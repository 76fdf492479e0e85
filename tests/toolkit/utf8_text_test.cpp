// The text rules the program relies on: find gives -1 when absent, replace changes every
// occurrence; and the UTF-8 cuts that the limits of edits use.
#include "toolkit/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using toolkit::TextFind;
using toolkit::TextReplace;

struct FindCase {
    const char* text;
    const char* what;
    int start;
    int expected;
};

TEST(TextFind, GivesTheFirstOffsetOrMinusOne) {
    const FindCase cases[] = {
        {"bk_enable.png", "enable", 0, 3},
        {"bk_disable.png", "enable", 0, -1},  // "disable" does not hold "enable"
        {"bk_disable.png", "xyz", 0, -1},
        {"", "a", 0, -1},
        {"Server's Ip", " ", 0, 8},
        {"AT+LID", "AT+", 0, 0},
        {"xAT+", "AT+", 2, -1},  // after start only
        {"abcabc", "abc", 1, 3},
        {"abc", "", 0, 0},
        {"abc", "a", -1, -1},  // start out of range
        {"abc", "a", 4, -1},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(TextFind(c.text, c.what, c.start), c.expected)
            << "'" << c.text << "' '" << c.what << "' from " << c.start;
    }
}

struct ReplaceCase {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
    int count;
};

TEST(TextReplace, ChangesEveryOccurrence) {
    const ReplaceCase cases[] = {
        {"img/disable_disable.png", "disable", "enable", "img/enable_enable.png", 2},
        {"img/enable.png", "enable", "disable", "img/disable.png", 1},
        {"img/switch.png", "enable", "disable", "img/switch.png", 0},
        {"aaa", "a", "aa", "aaaaaa", 3},  // what is put in is not searched again
        {"aaaa", "aa", "b", "bb", 2},     // non-overlapping, left to right
        {"abc", "", "x", "abc", 0},       // an empty pattern replaces nothing
        {"", "a", "b", "", 0},
        {"abc", "abc", "", "", 1},
    };
    for (const ReplaceCase& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(TextReplace(text, c.from, c.to), c.count) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

struct PrefixCase {
    std::string text;
    std::size_t limit;
    std::size_t bytes;  // Utf8PrefixBytes
    std::size_t chars;  // Utf8PrefixChars
};

TEST(Utf8Prefix, NeverSplitsACharacter) {
    const std::string e = "\xC3\xA9";          // é, 2 bytes
    const std::string zhong = "\xE4\xB8\xAD";  // 中, 3 bytes
    const std::string emoji = "\xF0\x9F\x98\x80";
    const PrefixCase cases[] = {
        {"abcdef", 3, 3, 3},
        {"ab", 5, 2, 2},
        {"a" + e + "b", 2, 1, 3},  // the byte cut falls inside é
        {"a" + e + "b", 3, 3, 4},
        {zhong + zhong, 4, 3, 6},
        {zhong + zhong, 1, 0, 3},
        {emoji + "x", 3, 0, 5},
        {emoji + "x", 1, 0, 4},
        {"\x80\x80\x80\x80\x80", 2, 2, 5},  // not UTF-8: the byte cut stays put
        {"abc", 0, 0, 0},
    };
    for (const PrefixCase& c : cases) {
        EXPECT_EQ(toolkit::Utf8PrefixBytes(c.text, c.limit), c.bytes) << c.text << " " << c.limit;
        EXPECT_EQ(toolkit::Utf8PrefixChars(c.text, c.limit), c.chars) << c.text << " " << c.limit;
    }
}

}  // namespace
