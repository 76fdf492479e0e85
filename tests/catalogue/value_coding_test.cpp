// Values as bytes and fields as UTF-8 text: which values are read as code page 936, what they
// show, and that every value comes back byte for byte from the text it shows.
#include "catalogue/value_coding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace catalogue {
namespace {

// "中文" in code page 936 and in UTF-8.
const std::string kZhongWen936 = "\xD6\xD0\xCE\xC4";
const std::string kZhongWenUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";
// The private-use characters that stand for the odd bytes 0xFF and 0xD6: U+F00FF and U+F00D6.
const std::string kStandInFF = "\xF3\xB0\x83\xBF";
const std::string kStandInD6 = "\xF3\xB0\x83\x96";

TEST(ValueCoding, OnlyValuesThatAreNotUtf8AreReadAsTheCodePage) {
    const std::pair<std::string, ValueCoding> cases[] = {
        {"", ValueCoding::Utf8},
        {"cmnet", ValueCoding::Utf8},
        {kZhongWenUtf8, ValueCoding::Utf8},
        {"\xF0\x9F\x98\x80", ValueCoding::Utf8},  // an emoji
        {kZhongWen936, ValueCoding::Cp936},
        {"\xFF", ValueCoding::Cp936},
        {"\xE4\xB8", ValueCoding::Cp936},          // UTF-8 cut inside a character
        {"\xC0\xAF", ValueCoding::Cp936},          // an overlong "/"
        {"\xED\xA0\x80", ValueCoding::Cp936},      // a surrogate
        {"\xF4\x90\x80\x80", ValueCoding::Cp936},  // above U+10FFFF
        {"a\x80", ValueCoding::Cp936},             // a stray continuation byte
    };
    for (const auto& [value, coding] : cases) {
        EXPECT_EQ(CodingOf(value), coding) << ::testing::PrintToString(value);
    }
}

TEST(ValueCoding, ACodePageValueShowsItsCharactersAndItsOddBytesAsStandIns) {
    const std::pair<std::string, std::string> cases[] = {
        {kZhongWen936, kZhongWenUtf8},
        {"APN " + kZhongWen936 + "1", "APN " + kZhongWenUtf8 + "1"},
        {"\x80", "\xE2\x82\xAC"},                       // the euro sign
        {"\xFF", kStandInFF},                           // never a character
        {"ab\xFF", "ab" + kStandInFF},                  //
        {"\xD6\xD0\xD6", "\xE4\xB8\xAD" + kStandInD6},  // cut inside its second character
        {"\xD6\x7F", kStandInD6 + "\x7F"},              // 0x7F ends no character
        {"\xD6\xD0\xFF\xCE\xC4", "\xE4\xB8\xAD" + kStandInFF + "\xE6\x96\x87"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(::testing::PrintToString(value));
        EXPECT_EQ(ValueToText(value, ValueCoding::Cp936), text);
        EXPECT_EQ(TextToValue(text, ValueCoding::Cp936), value);
    }
}

TEST(ValueCoding, AUtf8FieldIsItsOwnBytesBothWays) {
    for (const std::string& value :
         {std::string("cmnet"), kZhongWenUtf8, std::string("\xFF\xFE")}) {
        EXPECT_EQ(ValueToText(value, ValueCoding::Utf8), value);
        EXPECT_EQ(TextToValue(value, ValueCoding::Utf8), value);
    }
}

TEST(ValueCoding, TextTheCodePageCannotHoldIsRefused) {
    const std::pair<const char*, std::string> cases[] = {
        {"an emoji", "a\xF0\x9F\x98\x80"},
        {"a Hangul syllable", "\xED\x95\x9C"},
        {"a private-use character that stands for no byte", "\xF3\xB0\x81\x81"},  // U+F0041
        {"bytes that are not UTF-8", "a\xFF"},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_EQ(TextToValue(text, ValueCoding::Cp936), std::nullopt) << what;
    }
    // What it can hold: Chinese, ASCII and the euro sign.
    EXPECT_EQ(TextToValue(kZhongWenUtf8 + "a\xE2\x82\xAC", ValueCoding::Cp936),
              kZhongWen936 + "a\x80");
}

// Every value, whatever its bytes, shows as valid UTF-8 and comes back as it was.
TEST(ValueCoding, EveryValueComesBackFromItsText) {
    std::vector<std::string> values;
    for (int b = 0; b < 256; ++b) values.emplace_back(1, static_cast<char>(b));
    for (int lead = 0x80; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; trail += 3) {
            values.push_back({static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    std::mt19937 random(936);
    std::uniform_int_distribution<int> byte(1, 255);
    for (int i = 0; i < 300; ++i) {
        std::string value;
        for (int k = 0; k < 1 + i % 40; ++k) value += static_cast<char>(byte(random));
        values.push_back(value);
    }
    for (const std::string& value : values) {
        const ValueCoding coding = CodingOf(value);
        const std::string text = ValueToText(value, coding);
        ASSERT_TRUE(IsUtf8(text)) << ::testing::PrintToString(value);
        ASSERT_EQ(TextToValue(text, coding), value) << ::testing::PrintToString(value);
    }
}

}  // namespace
}  // namespace catalogue
