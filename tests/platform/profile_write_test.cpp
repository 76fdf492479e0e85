// Writing profile files: create what is missing, replace in place, keep every other line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/profile.h"
#include "tests/support/temp_folder.h"

namespace platformtest {

using testsupport::TempFolder;
namespace {

using platform::ReadProfileString;
using platform::WritePrivateProfileString;

// The file's full content before and after a single write. The value is also what a lookup must
// return afterwards, so the cases use values that trimming and quote removal leave alone.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {
  protected:
    TempFolder folder;
};

// Checks each write twice: byte for byte against the expected file, which catches any other line
// being altered, and through the reader, which shows that the new line is found.
TEST_P(ProfileWrite, ChangesOnlyWhatItMust) {
    const WriteCase& c = GetParam();
    const std::string path = folder.Path("config.ini");
    testsupport::WriteFile(path, c.before);
    ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path));
    EXPECT_EQ(testsupport::ReadFile(path), c.after);
    EXPECT_EQ(ReadProfileString(c.section, c.key, "<default>", 1000, path), c.value);
}

// KeepsTheSpellingOfTheFile keeps the indent and the key as spelled, but drops the blanks around
// the equals sign and after the value. A new key goes right after the last key of its section, so
// the blank line and the note before [T] stay below it. If that last key had no line end, the file
// still ends without one, whereas a new section at the end always closes with a line end. New
// lines follow the file's CRLF style; a lone return does not count as that style.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileWrite,
    ::testing::Values(
        WriteCase{"ReplacesTheValue", "; top\n[Set]\nLanguage=0\nOther=x\n", "Set", "Language", "1",
                  "; top\n[Set]\nLanguage=1\nOther=x\n"},
        WriteCase{"KeepsTheSpellingOfTheFile", "[SET]\n  language = 0 \n", "Set", "Language", "1",
                  "[SET]\n  language=1\n"},
        WriteCase{"ReplacesTheFirstOfTwo", "[S]\nk=1\nk=2\n", "S", "k", "9", "[S]\nk=9\nk=2\n"},
        WriteCase{"AddsTheKeyAfterTheLastOfItsSection", "[S]\na=1\n\n; note\n[T]\nb=2\n", "S", "k",
                  "v", "[S]\na=1\nk=v\n\n; note\n[T]\nb=2\n"},
        WriteCase{"AddsTheKeyToAnEmptySection", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
        WriteCase{"AddsTheSectionAtTheEnd", "[T]\nb=2\ngarbage line\n", "S", "k", "v",
                  "[T]\nb=2\ngarbage line\n[S]\nk=v\n"},
        WriteCase{"EndsALastLineWithoutLineEnd", "[T]\nb=2", "S", "k", "v", "[T]\nb=2\n[S]\nk=v\n"},
        WriteCase{"AddsAfterALastKeyWithoutLineEnd", "[S]\na=1", "S", "k", "v", "[S]\na=1\nk=v"},
        // A lone carriage return ends no line: what is added starts on a line of its own.
        WriteCase{"EndsALastLineOfALoneReturn", "\r", "S", "k", "v", "\r\n[S]\nk=v\n"},
        WriteCase{"AddsAfterALastKeyEndingInALoneReturn", "[S]\na=1\r", "S", "k", "v",
                  "[S]\na=1\r\nk=v"},
        WriteCase{"FollowsCrLfLineEnds", "[T]\r\nb=2\r\n", "S", "k", "v",
                  "[T]\r\nb=2\r\n[S]\r\nk=v\r\n"},
        WriteCase{"ReplacesInACrLfFile", "[S]\r\nk=1\r\nj=2\r\n", "S", "k", "3",
                  "[S]\r\nk=3\r\nj=2\r\n"},
        WriteCase{"KeepsTheBom", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2", "\xEF\xBB\xBF[S]\nk=2\n"},
        WriteCase{"AddsToAFileOfOnlyABom", "\xEF\xBB\xBF", "S", "k", "v", "\xEF\xBB\xBF[S]\nk=v\n"},
        WriteCase{"WritesUtf8Text", "", "S", "k", "\xE4\xB8\xAD\xE6\x96\x87",
                  "[S]\nk=\xE4\xB8\xAD\xE6\x96\x87\n"}),
    [](const auto& info) { return info.param.name; });

// The first write makes both the file and its section. The second adds another section, and the
// first setting must still be readable.
TEST(Profiles, WriteCreatesTheFile) {
    TempFolder folder;
    const std::string path = folder.Path("new.ini");
    ASSERT_TRUE(WritePrivateProfileString("Set", "Language", "1", path));
    EXPECT_EQ(testsupport::ReadFile(path), "[Set]\nLanguage=1\n");
    ASSERT_TRUE(WritePrivateProfileString("CustomVer", "CustomVer", "abc", path));
    EXPECT_EQ(ReadProfileString("Set", "Language", "", 10, path), "1");
    EXPECT_EQ(ReadProfileString("CustomVer", "CustomVer", "", 10, path), "abc");
}

// Each refused text would be read back as something else: a line break in the value would start a
// section of its own, a=b would be read as key a, and a bracket would end the section name early.
// A key of blanks and an empty section name are refused too, although the reader accepts an empty
// section name.
TEST(Profiles, WriteRefusesWhatWouldBreakTheFile) {
    TempFolder folder;
    const std::string path = folder.Path("config.ini");
    const std::string before = "[Set]\nLanguage=0\n";
    testsupport::WriteFile(path, before);
    EXPECT_FALSE(WritePrivateProfileString("Set", "Language", "1\n[Other]\nx=y", path));
    EXPECT_FALSE(WritePrivateProfileString("Set", "Lang\r\nuage", "1", path));
    EXPECT_FALSE(WritePrivateProfileString("Set", "a=b", "1", path));
    EXPECT_FALSE(WritePrivateProfileString("Se]t", "k", "1", path));
    EXPECT_FALSE(WritePrivateProfileString("Set", "  ", "1", path));
    EXPECT_FALSE(WritePrivateProfileString("", "k", "1", path));
    // One check after all the refusals is enough, since any partial write would have changed these
    // bytes.
    EXPECT_EQ(testsupport::ReadFile(path), before);
}

// Missing parent folders are not created; the write reports failure instead.
TEST(Profiles, WriteFailsWhereNoFileCanBeMade) {
    TempFolder folder;
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", folder.Path("no/such/folder/x.ini")));
}

// Writes by way of a symbolic link: the new content has to reach the target, while the link itself
// remains a link.
TEST(Profiles, WriteThroughALinkKeepsTheLinkAndTheMode) {
    TempFolder folder;
    const std::string target = folder.Path("real.ini");
    const std::string link = folder.Path("link.ini");
    testsupport::WriteFile(target, "[S]\nk=1\n");
    // A mode without group or other rights, so that a target recreated with wider default rights
    // would show up in the check below.
    chmod(target.c_str(), 0600);
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testsupport::ReadFile(target), "[S]\nk=2\n");
    // stat is asked about the target path, and the mask leaves only the permission bits, without
    // the file type.
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")),
                            std::filesystem::directory_iterator()),
              2);
}

}  // namespace
}  // namespace platformtest
