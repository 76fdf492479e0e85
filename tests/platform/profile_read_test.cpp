// Reading profile files: the value cut to the buffer, and the line rules callers rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_folder.h"

namespace platformtest {

using testsupport::TempFolder;
namespace {

using platform::GetPrivateProfileString;
using platform::ReadProfileString;

// One buffer size and what it leaves of the six-letter text abcdef. The size counts the
// terminator, so a size of 6 keeps five letters and 7 is the first that keeps them all.
struct CutCase {
    std::size_t size;
    const char* expected;
};
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << "size " << c.size;
}

// GoogleTest builds a new fixture object for each case, so every size works in a folder of its
// own.
class ProfileCut : public ::testing::TestWithParam<CutCase> {
  protected:
    TempFolder folder;
};

// Sends the same text through three paths that must agree: the stored value into a buffer, the
// stored value as a string, and the default into a buffer.
TEST_P(ProfileCut, ValueAndDefaultAreCutToSizeLessOne) {
    const std::string path = folder.Path("config.ini");
    testsupport::WriteFile(path, "[Set]\nName=abcdef\n");
    const CutCase& c = GetParam();

    char buffer[64];
    // The known filler shows which bytes the call touched. Only c.size is passed on, and the array
    // is larger than any size under test, so a write past the stated size lands in the array where
    // it can be seen.
    std::memset(buffer, 'x', sizeof buffer);
    const std::size_t n = GetPrivateProfileString("Set", "Name", "", buffer, c.size, path);
    // The result counts the characters copied without the terminator: size 2 gives 1, and size 60
    // gives 6, the whole value.
    EXPECT_EQ(n, std::strlen(c.expected));
    EXPECT_STREQ(buffer, c.expected);
    // The largest n is 6, so the index stays within the 64 bytes. For size 60 this also shows that
    // the unused rest of the buffer is not filled with zeros.
    EXPECT_EQ(buffer[n + 1], 'x') << "nothing written past the terminator";
    // The string form takes the same size, terminator included, although its caller holds no
    // buffer: size 1 gives an empty string.
    EXPECT_EQ(ReadProfileString("Set", "Name", "", c.size, path), c.expected);

    // The default is cut the same way.
    char fallback[64];
    GetPrivateProfileString("Set", "Missing", "abcdef", fallback, c.size, path);
    EXPECT_STREQ(fallback, c.expected);
}

// The sizes sit around the edges: room for the terminator alone, for one letter, one letter short,
// an exact fit, and plenty. The size becomes the test's name, so each may appear only once.
INSTANTIATE_TEST_SUITE_P(Profiles, ProfileCut,
                         ::testing::Values(CutCase{1, ""}, CutCase{2, "a"}, CutCase{6, "abcde"},
                                           CutCase{7, "abcdef"}, CutCase{60, "abcdef"}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.size); });

// With size 0 there is no room even for a terminator, so the buffer must stay as it was. The file
// does not exist, which makes the default the text that is held back.
TEST(Profiles, SizeZeroCopiesNothing) {
    TempFolder folder;
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetPrivateProfileString("Set", "Name", "dflt", buffer, 0, folder.Path("none.ini")),
              0u);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(ReadProfileString("Set", "Name", "dflt", 0, folder.Path("none.ini")), "");
}

// A whole file, one lookup in it and the answer. The file is a std::string because one case
// contains a NUL byte, at which a plain C string would end.
struct RuleCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* expected;  // "<default>" when the default comes back
};
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileRules : public ::testing::TestWithParam<RuleCase> {
  protected:
    TempFolder folder;
};

// A key that is absent and a key with an empty value must stay distinguishable: the first gives
// the marker text, the second an empty string.
TEST_P(ProfileRules, Read) {
    const RuleCase& c = GetParam();
    const std::string path = folder.Path("test.ini");
    testsupport::WriteFile(path, c.file);
    // The size is well above the 70000 bytes of the longest value, so no case is cut and a
    // difference can only come from the line rules.
    EXPECT_EQ(ReadProfileString(c.section, c.key, "<default>", 100000, path), c.expected);
}

// A case keeps a bare pointer to this text as its expected value, so the string has to outlive the
// tests and stay unchanged.
const std::string kLong(70000, 'v');

// Some cases depend on order. Blanks are trimmed before one matching pair of quotes is removed, so
// blanks inside quotes survive. A key missing from the first section of a name is still looked for
// in later ones, as in SecondSectionOfTheSameName. A line like [broken opens no section, so k=ok
// after it still belongs to S. In LoneReturnIsNoLineEnd the whole text is one line, so k=v is only
// text after the section name. The length 12 in NulByteInFile carries the bytes beyond the NUL.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileRules,
    ::testing::Values(
        RuleCase{"Plain", "[Set]\nLanguage=1\n", "Set", "Language", "1"},
        RuleCase{"NamesWithoutCase", "[sEt]\nLANGUAGE=1\n", "SET", "language", "1"},
        RuleCase{"BlanksTrimmed", "  [ Set ]  \n\t Language \t=  two words \t\n", "Set", "Language",
                 "two words"},
        RuleCase{"CallerBlanksTrimmed", "[Set]\nLanguage=1\n", " Set ", " Language ", "1"},
        RuleCase{"DoubleQuotes", "[S]\nk=\" spaced \"\n", "S", "k", " spaced "},
        RuleCase{"SingleQuotes", "[S]\nk='x'\n", "S", "k", "x"},
        RuleCase{"MismatchedQuotesKept", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        RuleCase{"LoneQuoteKept", "[S]\nk=\"\n", "S", "k", "\""},
        RuleCase{"InnerQuotesKept", "[S]\nk=a\"b\"c\n", "S", "k", "a\"b\"c"},
        RuleCase{"EmptyValue", "[S]\nk=\n", "S", "k", ""},
        RuleCase{"EqualsInValue", "[S]\nk=a=b\n", "S", "k", "a=b"},
        RuleCase{"MissingKey", "[S]\nother=1\n", "S", "k", "<default>"},
        RuleCase{"MissingSection", "[T]\nk=1\n", "S", "k", "<default>"},
        RuleCase{"KeyOfAnotherSection", "[S]\na=1\n[T]\nk=2\n", "S", "k", "<default>"},
        RuleCase{"KeyBeforeAnySection", "k=1\n[S]\n", "S", "k", "<default>"},
        RuleCase{"FirstOfTwoKeys", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        RuleCase{"SecondSectionOfTheSameName", "[S]\na=1\n[T]\n[s]\nk=3\n", "S", "k", "3"},
        RuleCase{"GarbageLinesIgnored",
                 "\x01\x02garbage\n[S]\nno equals sign\n=novalue\n[broken\n;k=comment\nk=ok\n", "S",
                 "k", "ok"},
        RuleCase{"NoFinalLineEnd", "[S]\nk=last", "S", "k", "last"},
        RuleCase{"CrLfLineEnds", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "w"},
        RuleCase{"Utf8Bom", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        RuleCase{"Utf8Text", "[S]\nk=\xE6\x89\x93\xE5\xBC\x80\n", "S", "k",
                 "\xE6\x89\x93\xE5\xBC\x80"},
        RuleCase{"NulByteInFile", std::string("[S]\nx=\0\nk=v\n", 12), "S", "k", "v"},
        RuleCase{"VeryLongLine", "[S]\nk=" + kLong + "\n", "S", "k", kLong.c_str()},
        RuleCase{"EmptyFile", "", "S", "k", "<default>"},
        RuleCase{"BomOnly", "\xEF\xBB\xBF", "S", "k", "<default>"},
        RuleCase{"KeyAfterBlankLines", "[S]\n\n\r\n \t\n\r\r\nk=v\n", "S", "k", "v"},
        RuleCase{"EmptySectionName", "[]\nk=v\n", "", "k", "v"},
        RuleCase{"LoneReturnIsNoLineEnd", "[S]\rk=v\n", "S", "k", "<default>"},
        RuleCase{"TextAfterSectionName", "[S] tail\nk=v\n", "S", "k", "v"}),
    [](const auto& info) { return info.param.name; });

TEST(Profiles, AMissingFileGivesTheDefault) {
    TempFolder folder;
    EXPECT_EQ(ReadProfileString("S", "k", "dflt", 200, folder.Path("absent.ini")), "dflt");
    EXPECT_EQ(ReadProfileString("S", "k", "dflt", 200, folder.Path("")), "dflt")
        << "a folder is no file";
}

// The parameter is a kind of file system entry that is not a regular file, created under the name
// the lookup will use.
class ProfileNotAFile : public ::testing::TestWithParam<testsupport::OddFile> {
  protected:
    TempFolder folder;
};

// A folder, a FIFO or a device of the file's name counts as missing, and is never waited on.
TEST_P(ProfileNotAFile, IsTreatedAsMissing) {
    const std::string path = folder.Path("config.ini");
    // Must stop the test on failure: with nothing at the path, the lookups below would give the
    // same results and prove nothing.
    ASSERT_TRUE(testsupport::MakeOddFile(GetParam(), path));
    EXPECT_EQ(ReadProfileString("Set", "Language", "dflt", 20, path), "dflt");
    char buffer[8] = {};
    // The default is empty here, so 0 means that nothing was copied from the entry.
    EXPECT_EQ(GetPrivateProfileString("Set", "Language", "", buffer, sizeof buffer, path), 0u);
    // Nor is it written over.
    EXPECT_FALSE(platform::WritePrivateProfileString("Set", "Language", "1", path));
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileNotAFile, ::testing::ValuesIn(testsupport::OddFiles()),
                         [](const auto& info) {
                             return std::string(testsupport::OddFileName(info.param));
                         });

}  // namespace
}  // namespace platformtest

namespace platformtest {
namespace {

// Sections of one name count as one, whatever their case and inner blanks, so [Ports] and [ ports
// ] both contribute. The file mixes CRLF and LF line ends on purpose.
TEST(ProfileKeyNames, EveryKeyOfTheSectionsOfThatNameInFileOrder) {
    TempFolder folder;
    const std::string path = folder.Path("config.ini");
    testsupport::WriteFile(path,
                           "\xEF\xBB\xBF[Ports]\r\n"
                           " COM3 = a\r\n"
                           "; COM4=commented\r\n"
                           "no equals sign\r\n"
                           "=no name\r\n"
                           "[Set]\r\nLanguage=0\r\n"
                           "[ ports ]\nCOM1=\"b\"\nCOM3=again\n");
    // COM3 appears twice because repeated keys are not merged. The commented line, the line
    // without an equals sign and the one without a name give no entry.
    EXPECT_EQ(platform::ReadProfileKeyNames("PORTS", path),
              (std::vector<std::string>{"COM3", "COM1", "COM3"}));
    EXPECT_EQ(platform::ReadProfileKeyNames("Set", path), std::vector<std::string>{"Language"});
    EXPECT_TRUE(platform::ReadProfileKeyNames("Missing", path).empty());
    EXPECT_TRUE(platform::ReadProfileKeyNames("Ports", folder.Path("none.ini")).empty());
}

// The keys of a section with their values, as many lookups at once would give them.
TEST(ProfileKeys, EveryKeyWithItsValueInFileOrder) {
    TempFolder folder;
    const std::string path = folder.Path("config.ini");
    testsupport::WriteFile(path,
                           "COM1=before any section\n"
                           "[Ports]\r\n"
                           " COM3 = a b \r\n"
                           "COM4=\"quoted\"\n"
                           "COM5=\n"
                           "; COM6=commented\n"
                           "[Set]\nLanguage=0\n"
                           "[ports]\nCOM3=again\n"
                           "[Ports\nCOM7=after a broken section line, so still in ports\n");
    // Pairs in a vector rather than a map, so that both the order and the repeated COM3 can be
    // checked.
    std::vector<std::pair<std::string, std::string>> keys;
    // The callback receives views; emplace_back copies them into strings, so the comparison below
    // does not depend on how long the viewed text lives.
    platform::ForEachProfileKey("Ports", path, [&keys](std::string_view name, std::string_view v) {
        keys.emplace_back(name, v);
    });
    // Values arrive trimmed and unquoted, and COM5 is reported although its value is empty. COM1
    // stands before any section and is left out.
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, std::string>>{
                        {"COM3", "a b"},
                        {"COM4", "quoted"},
                        {"COM5", ""},
                        {"COM3", "again"},
                        {"COM7", "after a broken section line, so still in ports"}}));
    // For a missing file the callback is not called at all, not even once with empty text.
    int none = 0;
    platform::ForEachProfileKey("Ports", folder.Path("none.ini"),
                                [&none](std::string_view, std::string_view) { ++none; });
    EXPECT_EQ(none, 0);
}

}  // namespace
}  // namespace platformtest
