// The text lookup in Language.ini.
#include "window/lang_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "platform/profile_cache.h"
#include "tests/window/window_fixture.h"

namespace windowtest {
namespace {

using window::GetLangText;

// Checks how a text is looked up by section and key, cut to its limit and joined with a suffix.
// The path of the file is a global that the lookup reads, so SetUp points it into the test's own
// folder before each test, and a test may then change it freely. Each test writes its file first
// and looks up afterwards.
class LangText : public ::testing::Test {
  protected:
    void SetUp() override { window::LanguageIniPath = folder.Path("Language.ini"); }
    void Texts(const std::string& text) const { folder.Write("Language.ini", text); }
    TempFolder folder;
};

TEST_F(LangText, GivesTheValueFollowedByTheSuffix) {
    Texts("[WinMain]\nWorkThread=No thread\n[ComSend]\nsend=Send\n");
    EXPECT_EQ(GetLangText("WinMain", "WorkThread", "\r\n"), "No thread\r\n");
    EXPECT_EQ(GetLangText("ComSend", "send", ""), "Send");
}

// Covers a missing key, a missing section, a missing file and an empty path in turn; none of them
// is an error to the caller.
TEST_F(LangText, MissingTextsLeaveOnlyTheSuffix) {
    Texts("[WinMain]\nOther=x\n[Empty]\n");
    EXPECT_EQ(GetLangText("WinMain", "WorkThread", "\r\n"), "\r\n");
    EXPECT_EQ(GetLangText("Nowhere", "WorkThread", "\r\n"), "\r\n");
    window::LanguageIniPath = folder.Path("missing.ini");
    EXPECT_EQ(GetLangText("WinMain", "WorkThread", "\r\n"), "\r\n");
    window::LanguageIniPath.clear();
    EXPECT_EQ(GetLangText("WinMain", "WorkThread", ""), "");
}

TEST_F(LangText, CutsAValueAt199Bytes) {
    std::string value;
    // The running alphabet makes a cut at the wrong place or a shifted copy visible.
    for (int i = 0; i < 250; ++i) value.push_back(static_cast<char>('a' + i % 26));
    Texts("[WinMain]\nWorkThread=" + value + "\n");
    // The suffix does not count towards the limit: 199 bytes of value and 2 of suffix give 201.
    EXPECT_EQ(GetLangText("WinMain", "WorkThread", "\r\n"), value.substr(0, 199) + "\r\n");
}

TEST_F(LangText, ACutNeverLeavesHalfACharacter) {
    // 66 characters of three bytes fill 198 bytes; the 67th would end at byte 201.
    std::string value;
    for (int i = 0; i < 80; ++i) value += "中";
    Texts("[Notify]\nIpNotice=" + value + "\n");
    // Byte 199 would be the first byte of the 67th character, so it is dropped as well and the
    // suffix follows byte 198.
    EXPECT_EQ(GetLangText("Notify", "IpNotice", "!"), value.substr(0, 198) + "!");
}

TEST_F(LangText, AnEditedFileCountsFromTheNextLookup) {
    Texts("[SetDeviceState]\nszLoginOn=old\n");
    EXPECT_EQ(GetLangText("SetDeviceState", "szLoginOn", ""), "old");
    Texts("[SetDeviceState]\nszLoginOn=new\n");
    EXPECT_EQ(GetLangText("SetDeviceState", "szLoginOn", ""), "new");
}

// Every log line looks its text up: a Language.ini with 8 MB of blank lines appended is parsed
// once for all of them, and an edit still counts from the next lookup.
TEST_F(LangText, ALookUpForEachLogLineParsesAnUnchangedFileOnce) {
    const std::string texts = "[SetDeviceState]\nszLoginOn=Logged in\n";
    Texts(texts + std::string(8u << 20, '\n'));
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time(nullptr) - 3600;
    ASSERT_EQ(utimensat(AT_FDCWD, window::LanguageIniPath.c_str(), times, 0), 0);
    const unsigned long before = platform::detail::ProfileParses();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(GetLangText("SetDeviceState", "szLoginOn", "\r\n"), "Logged in\r\n");
    }
    EXPECT_EQ(platform::detail::ProfileParses() - before, 1u);
    Texts("[SetDeviceState]\nszLoginOn=Signed in\n");
    EXPECT_EQ(GetLangText("SetDeviceState", "szLoginOn", ""), "Signed in");
}

}  // namespace
}  // namespace windowtest
