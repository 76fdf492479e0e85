// Start-up and tear-down in this process, headless: the language and skin chosen from
// config.ini, the window and its work thread, and the program ending cleanly with bad files.
#include <gtest/gtest.h>

#include "tests/window/window_fixture.h"
#include "toolkit/paint_manager.h"
#include "window/lang_text.h"
#include "window/win_main.h"

namespace windowtest {
namespace {

// What the window looked like once it was up, just before the message loop ran.
struct Seen {
    // The starting values are ones that a window which came up would not leave: language -1 is in
    // no row of the tests, so a callback that never ran shows up as a failure.
    bool shown = false;
    int language = -1;
    std::string languageIni;
    std::string resources;
    std::string title;
    platform::RECT client{};
    bool workThread = false;
    bool hasRoot = false;
    std::string openText;
    std::string deviceState;
};

// Lays out a program folder as the program expects it, with both skins below "skin", and runs the
// real start-up on it. The folder name holds blanks, so paths with blanks are covered in all these
// tests. A test changes the files first and then calls Run once.
class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.Path("skin"));
        english = folder.CopySkin(kEnglishSkin, "skin/ConifgENRes");
        chinese = folder.CopySkin(kChineseSkin, "skin/ConifgRes");
    }
    // Runs the program's start-up on this thread; the window closes itself once shown.
    Seen Run() {
        // The callback writes into this local by reference. That holds because WinMain returns
        // only after the window has closed, while Run is still active.
        Seen seen;
        window::StartOptions options;
        // The slash at the end is needed: the skin folder is formed by appending "skin/..."
        // straight to this text.
        options.programFolder = folder.Path() + "/";
        options.windowShown = [&seen](window::CK7M24FrameWnd& frame) {
            Pump();  // the start-up state's posted group change
            seen.shown = frame.IsShown();
            seen.language = frame.language;
            seen.languageIni = window::LanguageIniPath;
            seen.resources = toolkit::CPaintManagerUI::GetResourcePath();
            seen.title = frame.GetTitle();
            seen.client = frame.GetClientRect();
            seen.workThread = frame.HasWorkThread();
            seen.hasRoot = frame.paintManager.GetRoot() != nullptr;
            // With a broken skin there are no controls to find, so both lookups may give null and
            // the texts then stay empty.
            if (auto* open = frame.paintManager.FindControl("Open"))
                seen.openText = open->GetText();
            if (auto* state = frame.paintManager.FindControl("DeviceState")) {
                seen.deviceState = state->GetText();
            }
            // The close request is posted, so it waits in the queue until the message loop takes
            // it. Without it the loop would go on waiting and the test would never end.
            frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
        };
        EXPECT_EQ(window::WinMain(nullptr, nullptr, "", 0, options), 0);
        // The global pointer must be null again, or the next start-up in this same process would
        // begin with the window of the last one.
        EXPECT_EQ(window::MainWindowInstance, nullptr);
        return seen;
    }

    TempFolder folder{"k7 start up"};
    std::string english;
    std::string chinese;
};

// One config.ini and the language number that start-up must make of it.
struct ConfigRow {
    const char* name;
    const char* config;  // nullptr: no config.ini
    int language;
};

// The row's name in test listings.
void PrintTo(const ConfigRow& row, std::ostream* os) {
    *os << row.name;
}

class StartupLanguage : public Startup, public ::testing::WithParamInterface<ConfigRow> {};

// The same number must decide the resource folder, the Language.ini path and the button text. With
// "Language= 1" the language is 1, so the resources are the ConifgRes copy and the button reads as
// in the Chinese skin.
TEST_P(StartupLanguage, TakesTheSkinOfTheLanguageSetting) {
    if (GetParam().config != nullptr) folder.Write("config.ini", GetParam().config);
    const Seen seen = Run();
    const bool chineseSkin = GetParam().language != 0;
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.language, GetParam().language);
    // The resource path is given back with a slash at its end, which the folder made in SetUp does
    // not have.
    EXPECT_EQ(seen.resources, (chineseSkin ? chinese : english) + "/");
    EXPECT_EQ(seen.languageIni, (chineseSkin ? chinese : english) + "/Language.ini");
    EXPECT_EQ(seen.openText, chineseSkin ? "打开串口" : "Open port");
    EXPECT_EQ(seen.title, "K7m24");
    EXPECT_EQ(seen.client.right, 1400);
    EXPECT_EQ(seen.client.bottom, 800);
    EXPECT_TRUE(seen.workThread);
}

// A missing, empty or unreadable setting gives 0 and with it the English skin; none of them keeps
// the window from opening.
INSTANTIATE_TEST_SUITE_P(Configs, StartupLanguage,
                         ::testing::Values(ConfigRow{"English", "[Set]\nLanguage=0\n", 0},
                                           ConfigRow{"Chinese", "[Set]\nLanguage=1\n", 1},
                                           ConfigRow{"LeadingBlank", "[Set]\nLanguage= 1\n", 1},
                                           ConfigRow{"Letters", "[Set]\nLanguage=abc\n", 0},
                                           ConfigRow{"Missing", nullptr, 0},
                                           ConfigRow{"Empty", "", 0},
                                           ConfigRow{"Garbage", "\x01\x02\xff[Set\n=\n", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The controls come from the skin's XML files and only the state text from Language.ini, so the
// window is still built and the text is empty.
TEST_F(Startup, WithoutLanguageIniTheTextsAreEmpty) {
    std::filesystem::remove(english + "/Language.ini");
    const Seen seen = Run();
    EXPECT_TRUE(seen.hasRoot);
    EXPECT_EQ(seen.deviceState, "");
}

// One content of skin.xml from which no control tree can be built.
struct SkinRow {
    const char* name;
    const char* skin;  // nullptr: no skin.xml
};

// The row's name in test listings.
void PrintTo(const SkinRow& row, std::ostream* os) {
    *os << row.name;
}

class BrokenSkin : public Startup, public ::testing::WithParamInterface<SkinRow> {};

// No config.ini is written here, so the language is 0 and the English skin is the one loaded; that
// is why its skin.xml is the file replaced. The window and its work thread must come up even
// without a control tree, and Run checks that the program still ends with 0.
TEST_P(BrokenSkin, ShowsNoControlsAndEndsCleanly) {
    std::filesystem::remove(english + "/skin.xml");
    if (GetParam().skin != nullptr) WriteFile(english + "/skin.xml", GetParam().skin);
    const Seen seen = Run();
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(seen.hasRoot);
    EXPECT_TRUE(seen.workThread);
}

// NoControls differs from the other rows: its XML is well formed, but a font alone gives no root
// control.
INSTANTIATE_TEST_SUITE_P(
    Skins, BrokenSkin,
    ::testing::Values(SkinRow{"Missing", nullptr}, SkinRow{"Empty", ""},
                      SkinRow{"Truncated", "<Window size=\"1400,800\"><VerticalLayout><Button "},
                      SkinRow{"NotXml", "\x01\x02 this is no skin \xff"},
                      SkinRow{"NoControls", "<Window size=\"1400,800\"><Font id=\"0\"/></Window>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs a broken skin.xml with the message it must cause. The reason begins with a colon because
// it is joined directly to the file's path.
struct SkinReasonRow {
    const char* name;
    const char* skin;    // nullptr: no skin.xml
    const char* reason;  // what standard error says after the file's path
};

// The row's name in test listings.
void PrintTo(const SkinReasonRow& row, std::ostream* os) {
    *os << row.name;
}

class BrokenSkinReason : public Startup, public ::testing::WithParamInterface<SkinReasonRow> {};

// Standard error is captured around the whole run and fetched before the checks, which also ends
// the capture; GoogleTest allows just one at a time. The message is searched for within the text,
// so other output does not disturb the test.
TEST_P(BrokenSkinReason, IsToldOnStandardError) {
    std::filesystem::remove(english + "/skin.xml");
    if (GetParam().skin != nullptr) WriteFile(english + "/skin.xml", GetParam().skin);
    ::testing::internal::CaptureStderr();
    const Seen seen = Run();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(seen.hasRoot);
    EXPECT_NE(told.find("k7m24: " + english + "/skin.xml" + GetParam().reason), std::string::npos)
        << told;
}

INSTANTIATE_TEST_SUITE_P(
    Skins, BrokenSkinReason,
    ::testing::Values(SkinReasonRow{"Missing", nullptr, ": missing or unreadable\n"},
                      SkinReasonRow{"Truncated",
                                    "<Window size=\"1400,800\">\n<VerticalLayout>\n<Button ",
                                    ":3: "},
                      SkinReasonRow{"NoControls",
                                    "<Window size=\"1400,800\"><Font id=\"0\"/></Window>",
                                    ": no control\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the broken skins: with the files untouched, standard error must not mention
// skin.xml at all. Other messages are allowed.
TEST_F(Startup, AWholeSkinIsNotComplainedAbout) {
    ::testing::internal::CaptureStderr();
    const Seen seen = Run();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(seen.hasRoot);
    EXPECT_EQ(told.find("skin.xml"), std::string::npos) << told;
}

}  // namespace
}  // namespace windowtest
