// The texts filled in after start-up: the help view from Help.txt of the current folder, the
// version line and the maker line.
#include <gtest/gtest.h>
#include <unistd.h>

#include "exchange/messages.h"
#include "tests/support/odd_files.h"
#include "tests/window/window_fixture.h"
#include "toolkit/rich_edit.h"
#include "window/window_messages.h"

namespace windowtest {
namespace {

// Runs in a folder of its own, the current folder that Help.txt is read from.
class InitValue : public FrameTest {
  protected:
    // The current folder belongs to the whole process, so the old one is kept and put back in
    // TearDown; otherwise later tests would start in this test's folder.
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(here.Path());
    }
    void TearDown() override { std::filesystem::current_path(old_); }

    void OpenAndInit(const std::string& skin = kEnglishSkin, int language = 0) {
        Open(skin, language);
        // Filled in by the tests' own message, not by the start-up timer.
        frame->KillTimer(exchange::TIMER_INIT_VALUE);
        // SendMessage returns once the handler has run, so the tests can look at the controls
        // right away.
        frame->SendMessage(window::WM_INIT_VALUE, 0, 0);
    }
    std::string Help() const { return Find("HelpRichEdit")->GetText(); }

    // Two folders are in play: Help.txt is read from this one, while config.ini is read from the
    // fixture's folder, whose path Open hands to the frame.
    TempFolder here{"k7 current"};

  private:
    std::filesystem::path old_;
};

struct VersionRow {
    const char* name;
    const char* skin;
    int language;
    const char* config;
    const char* ver;
    const char* verDown;
};

// The row's name in test listings.
void PrintTo(const VersionRow& row, std::ostream* os) {
    *os << row.name;
}

class VersionLine : public InitValue, public ::testing::WithParamInterface<VersionRow> {};

TEST_P(VersionLine, ShowsTheVersionInTheLanguage) {
    const VersionRow& row = GetParam();
    if (row.config != nullptr) folder.Write("config.ini", row.config);
    OpenAndInit(std::string(row.skin), row.language);
    EXPECT_EQ(Find("Ver")->GetText(), row.ver);
    EXPECT_EQ(Find("VerDown")->GetText(), row.verDown);
}

// VersionRow keeps bare pointers, so the strings behind them must live as long as the rows. At
// namespace scope they do, whereas c_str() of a temporary would be left dangling.
const std::string kEn = kEnglishSkin;
const std::string kZh = kChineseSkin;

// A custom text is joined straight to the version in "Ver", with no blank added: "V1.7.5" and
// "-beta 2" give "V1.7.5-beta 2". "VerDown" does not show it.
INSTANTIATE_TEST_SUITE_P(
    Languages, VersionLine,
    ::testing::Values(VersionRow{"English", kEn.c_str(), 0, nullptr, "K7m24ConfigureToolV V1.7.5",
                                 "Veltrani 2019/06/19 V1.7.5"},
                      VersionRow{"Chinese", kZh.c_str(), 1, nullptr, "K7m24配置工具 V1.7.5",
                                 "Veltrani 2019年06月19日 V1.7.5"},
                      // Any language other than 0 is Chinese, whatever the skin.
                      VersionRow{"ChineseTwo", kEn.c_str(), 2, nullptr, "K7m24配置工具 V1.7.5",
                                 "Veltrani 2019年06月19日 V1.7.5"},
                      VersionRow{"CustomText", kEn.c_str(), 0, "[CustomVer]\nCustomVer=-beta 2\n",
                                 "K7m24ConfigureToolV V1.7.5-beta 2", "Veltrani 2019/06/19 V1.7.5"},
                      VersionRow{"CustomTextChinese", kZh.c_str(), 1,
                                 "[CustomVer]\nCustomVer=定制\n", "K7m24配置工具 V1.7.5定制",
                                 "Veltrani 2019年06月19日 V1.7.5"},
                      VersionRow{"GarbageConfig", kEn.c_str(), 0, "\x01\x02[[[\n==\n",
                                 "K7m24ConfigureToolV V1.7.5", "Veltrani 2019/06/19 V1.7.5"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Times(const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

struct CutRow {
    const char* name;
    std::string custom;
    std::string shown;  // after "K7m24ConfigureToolV V1.7.5"
};

// The row's name in test listings.
void PrintTo(const CutRow& row, std::ostream* os) {
    *os << row.name;
}

class CustomTextCut : public InitValue, public ::testing::WithParamInterface<CutRow> {};

// At most 259 bytes; a character that the 259th byte falls inside goes whole.
TEST_P(CustomTextCut, KeepsAtMost259BytesOfWholeCharacters) {
    folder.Write("config.ini", "[CustomVer]\nCustomVer=" + GetParam().custom + "\n");
    OpenAndInit();
    EXPECT_EQ(Find("Ver")->GetText(), "K7m24ConfigureToolV V1.7.5" + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CustomTextCut,
    ::testing::Values(CutRow{"Ascii", std::string(300, 'c'), std::string(259, 'c')},
                      // 100 characters of three bytes: 86 fill 258 bytes, the 87th would end at
                      // byte 261.
                      CutRow{"HundredChineseCharacters", Times("版", 100), Times("版", 86)},
                      CutRow{"EndsExactlyOnTheLimit", "c" + Times("版", 100),
                             "c" + Times("版", 86)},
                      CutRow{"TwoBytesOver", "cc" + Times("版", 100), "cc" + Times("版", 85)},
                      // A four-byte character across the limit.
                      CutRow{"FourByteCharacter", std::string(257, 'c') + "\xF0\x9F\x93\xB6" + "c",
                             std::string(257, 'c')},
                      CutRow{"ShortChinese", Times("版", 10), Times("版", 10)}),
    [](const auto& info) { return std::string(info.param.name); });

struct HelpRow {
    const char* name;
    std::string file;
    std::string shown;
};

// The row's name in test listings.
void PrintTo(const HelpRow& row, std::ostream* os) {
    *os << row.name;
}

class HelpFile : public InitValue, public ::testing::WithParamInterface<HelpRow> {};

TEST_P(HelpFile, IsShownAsText) {
    here.Write("Help.txt", GetParam().file);
    OpenAndInit();
    const std::string help = Help();
    // The size is compared first and the text through EXPECT_TRUE, so that a failure prints two
    // numbers and 80 bytes instead of some ten thousand.
    EXPECT_EQ(help.size(), GetParam().shown.size());
    EXPECT_TRUE(help == GetParam().shown) << help.substr(0, 80);
}

// The shown text has at most 9999 bytes. For the lines, 999 pieces of 10 bytes make 9990 and nine
// digits fill the rest. For the cut character, "a" and 3332 characters of 3 bytes make 9997, and
// one more would reach 10000. Only "\r\n" becomes "\n": in "c\r\r\n" the first return stays. A
// zero byte ends the text.
INSTANTIATE_TEST_SUITE_P(
    Files, HelpFile,
    ::testing::Values(HelpRow{"Plain", "Help\r\nline two\r\n", "Help\nline two\n"},
                      HelpRow{"LoneReturnsAndFeeds", "a\rb\nc\r\r\n", "a\rb\nc\r\n"},
                      HelpRow{"TwelveThousandBytes", std::string(12000, 'h'),
                              std::string(9999, 'h')},
                      // The limit counts what is shown, after the line ends are turned.
                      HelpRow{"TwelveThousandBytesOfLines", Times("123456789\r\n", 1100),
                              Times("123456789\n", 999) + "123456789"},
                      HelpRow{"ZeroByte", std::string("before") + '\0' + "after", "before"},
                      HelpRow{"Empty", "", ""},
                      // The limit falls inside a character: it goes whole.
                      HelpRow{"CutCharacter", "a" + Times("中", 3334), "a" + Times("中", 3332)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InitValue, WithoutHelpTxtTheFallbackTextIsShown) {
    OpenAndInit();
    // The fallback keeps its "\r\n", unlike text read from Help.txt.
    EXPECT_EQ(Help(), "Help.txt was not found in the working folder.\r\n");
}

class HelpNotAFile : public InitValue,
                     public ::testing::WithParamInterface<testsupport::OddFile> {};

// Counts as missing, without waiting on it: the fallback text is shown.
TEST_P(HelpNotAFile, GivesTheFallbackText) {
    ASSERT_TRUE(testsupport::MakeOddFile(GetParam(), here.Path("Help.txt")));
    OpenAndInit();
    EXPECT_EQ(Help(), "Help.txt was not found in the working folder.\r\n");
}

INSTANTIATE_TEST_SUITE_P(Files, HelpNotAFile, ::testing::ValuesIn(testsupport::OddFiles()),
                         [](const auto& info) {
                             return std::string(testsupport::OddFileName(info.param));
                         });

// Language.ini that is no file gives empty texts, as a missing one does.
TEST_F(InitValue, LanguageIniAsAFifoGivesJustALineEnd) {
    const std::string skin = folder.CopySkin(kEnglishSkin, "skin");
    std::filesystem::remove(skin + "/Language.ini");
    ASSERT_TRUE(testsupport::MakeOddFile(testsupport::OddFile::kFifo, skin + "/Language.ini"));
    OpenAndInit(skin);
    EXPECT_EQ(Help(), "\r\n");
}

TEST_F(InitValue, WithoutLanguageIniTheFallbackIsJustALineEnd) {
    // The copy lets the test delete Language.ini without harming the skin that other tests use.
    const std::string skin = folder.CopySkin(kEnglishSkin, "skin");
    std::filesystem::remove(skin + "/Language.ini");
    OpenAndInit(skin);
    EXPECT_EQ(Help(), "\r\n");
}

TEST_F(InitValue, EachRunAddsTheHelpAgainAndRewritesTheVersion) {
    here.Write("Help.txt", "Help\r\n");
    OpenAndInit();
    Find("Ver")->SetText("changed");
    frame->SendMessage(window::WM_INIT_VALUE, 0, 0);
    // The help is appended and the version replaced. The count of 2 below also shows that the
    // killed timer added no run of its own.
    EXPECT_EQ(Help(), "Help\nHelp\n");
    EXPECT_EQ(Find("Ver")->GetText(), "K7m24ConfigureToolV V1.7.5");
    EXPECT_EQ(frame->InitValueRuns(), 2);
}

TEST_F(InitValue, MissingControlsSkipOnlyTheirStep) {
    // Neither "HelpRichEdit" nor "Ver" exists in this skin, and "VerDown" must still get its text.
    folder.Write("skin.xml", R"(<Window size="400,300"><Label name="VerDown"/></Window>)");
    OpenAndInit(folder.Path(""));
    EXPECT_EQ(Find("VerDown")->GetText(), "Veltrani 2019/06/19 V1.7.5");
}

}  // namespace
}  // namespace windowtest
