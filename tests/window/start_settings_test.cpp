// The language setting of config.ini and the skin folder it chooses.
#include "window/start_settings.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/window/window_fixture.h"

namespace windowtest {
namespace {

using window::ReadLanguageSetting;

struct LanguageRow {
    const char* name;
    const char* config;  // the whole config.ini; nullptr: no file
    int language;
};

// The row's name in test listings.
void PrintTo(const LanguageRow& row, std::ostream* os) {
    *os << row.name;
}

class LanguageSetting : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(LanguageSetting, ChoosesTheSkinFolder) {
    TempFolder folder;
    const LanguageRow& row = GetParam();
    if (row.config != nullptr) folder.Write("config.ini", row.config);
    const int language = ReadLanguageSetting(folder.Path("config.ini"));
    EXPECT_EQ(language, row.language);
    EXPECT_EQ(window::SkinFolderFor("/opt/k7 tool/", language),
              row.language != 0 ? "/opt/k7 tool/skin/ConifgRes" : "/opt/k7 tool/skin/ConifgENRes");
}

INSTANTIATE_TEST_SUITE_P(
    Values, LanguageSetting,
    ::testing::Values(
        LanguageRow{"One", "[Set]\nLanguage=1\n", 1}, LanguageRow{"Two", "[Set]\nLanguage=2\n", 2},
        LanguageRow{"Zero", "[Set]\nLanguage=0\n", 0},
        LanguageRow{"Letters", "[Set]\nLanguage=abc\n", 0},
        LanguageRow{"Empty", "[Set]\nLanguage=\n", 0},
        LanguageRow{"MissingKey", "[Set]\nOther=1\n", 0},
        LanguageRow{"MissingSection", "[Other]\nLanguage=1\n", 0},
        LanguageRow{"MissingFile", nullptr, 0}, LanguageRow{"EmptyFile", "", 0},
        LanguageRow{"Garbage", "\x01\xff\xfe garbage ][ =\n\n=1\x00zz", 0},
        // Blanks around a value are not part of it; inside quotes they are, and are skipped.
        LanguageRow{"LeadingBlank", "[Set]\nLanguage= 1\n", 1},
        LanguageRow{"QuotedLeadingBlank", "[Set]\nLanguage=\" 1\"\n", 1},
        LanguageRow{"DigitsThenText", "[Set]\nLanguage=1abc\n", 1},
        LanguageRow{"Negative", "[Set]\nLanguage=-1\n", -1},
        // Only the first 19 characters count: the final 1 is cut off.
        LanguageRow{"TwentyCharacters", "[Set]\nLanguage=00000000000000000001\n", 0},
        LanguageRow{"NineteenCharacters", "[Set]\nLanguage=0000000000000000001\n", 1},
        // Too large for an int: still a language other than English.
        LanguageRow{"Huge", "[Set]\nLanguage=9999999999999999999\n", INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace windowtest
