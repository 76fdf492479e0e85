// The real program, started as a process on the offscreen display: it comes up in both
// languages, a picture of each is taken (written to <build>/screenshots), and it ends cleanly,
// also with bad files in its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <functional>
#include <set>

#include "tests/support/odd_files.h"
#include "tests/support/sanitizer_build.h"
#include "tests/window/program_runner.h"
#include "tests/window/window_fixture.h"

namespace windowtest {
namespace {

const std::string kProgram = kProgramDir + "/k7m24";
const std::string kScreenshots = std::filesystem::path(kProgramDir).parent_path() / "screenshots";

// A program folder of its own: the program, config.ini and the skins.
std::string LayOut(const TempFolder& folder, const std::string& config) {
    std::filesystem::copy_file(kProgram, folder.Path("k7m24"));
    std::filesystem::create_directories(folder.Path("skin"));
    folder.CopySkin(kEnglishSkin, "skin/ConifgENRes");
    folder.CopySkin(kChineseSkin, "skin/ConifgRes");
    folder.Write("config.ini", config);
    return folder.Path("k7m24");
}

ProgramRun RunWithPicture(const std::string& program, const std::string& cwd,
                          const std::string& picture) {
    return RunProgram(program, cwd, {"QT_QPA_PLATFORM=offscreen", "K7M24_SCREENSHOT=" + picture});
}

void ExpectCleanEnd(const ProgramRun& run, int language) {
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    FirstFrame frame;
    ASSERT_TRUE(ParseFirstFrame(run.output, &frame)) << run.output << run.errors;
    EXPECT_EQ(frame.language, language);
}

// The window as the skin draws it: the whole window, its dark top bar, many colours.
void ExpectDrawnWindow(const std::string& picture) {
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(picture))) << picture;
    EXPECT_EQ(image.width(), 1400);
    EXPECT_EQ(image.height(), 800);
    EXPECT_EQ(image.pixelColor(700, 4), QColor(0x1F, 0x3A, 0x5F));
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 50u);
}

TEST(Program, ComesUpInEnglishFromItsBuildFolder) {
    std::filesystem::create_directories(kScreenshots);
    const std::string picture = kScreenshots + "/en.png";
    std::filesystem::remove(picture);
    // Started from the repository root, as the README's command does: Help.txt is there.
    ExpectCleanEnd(RunWithPicture(kProgram, kSourceDir, picture), 0);
    ExpectDrawnWindow(picture);
}

TEST(Program, ComesUpInChineseFromAFolderWithBlanks) {
    TempFolder folder("k7 program folder");
    const std::string program = LayOut(folder, "[Set]\nLanguage=1\n");
    std::filesystem::create_directories(kScreenshots);
    const std::string picture = kScreenshots + "/zh.png";
    std::filesystem::remove(picture);
    ExpectCleanEnd(RunWithPicture(program, kSourceDir, picture), 1);
    ExpectDrawnWindow(picture);
}

struct BadInputRow {
    const char* name;
    const char* config;  // nullptr: no config.ini
    const char* file;    // a file of the English skin folder to replace, or nullptr
    const char* text;    // its new content; nullptr: removed
    int language;
};

// The row's name in test listings.
void PrintTo(const BadInputRow& row, std::ostream* os) {
    *os << row.name;
}

class BadInput : public ::testing::TestWithParam<BadInputRow> {};

TEST_P(BadInput, TheProgramStillComesUpAndEndsCleanly) {
    const BadInputRow& row = GetParam();
    TempFolder folder("k7 bad input");
    const std::string program = LayOut(folder, row.config != nullptr ? row.config : "");
    if (row.config == nullptr) std::filesystem::remove(folder.Path("config.ini"));
    if (row.file != nullptr) {
        const std::string path = folder.Path(std::string("skin/ConifgENRes/") + row.file);
        std::filesystem::remove(path);
        if (row.text != nullptr) WriteFile(path, row.text);
    }
    ExpectCleanEnd(RunWithPicture(program, folder.Path(), ""), row.language);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    ::testing::Values(
        BadInputRow{"NoConfig", nullptr, nullptr, nullptr, 0},
        BadInputRow{"EmptyConfig", "", nullptr, nullptr, 0},
        BadInputRow{"GarbageConfig", "\x7f\x01[Set\nLanguage\n==\n[]\n\xff\xfe", nullptr, nullptr,
                    0},
        BadInputRow{"NoLanguageIni", "", "Language.ini", nullptr, 0},
        BadInputRow{"EmptyLanguageIni", "", "Language.ini", "", 0},
        BadInputRow{"GarbageLanguageIni", "", "Language.ini", "\x01\x02[OnStartCom\n=\n\xc3", 0},
        BadInputRow{"NoSkin", "", "skin.xml", nullptr, 0},
        BadInputRow{"MalformedSkin", "", "skin.xml", "<Window size=\"1400,800\"><VerticalLayout>",
                    0},
        BadInputRow{"SkinWithoutControls", "", "skin.xml", "<Window size=\"1400,800\"/>", 0},
        BadInputRow{"NoPageFile", "", "WorkTab.xml", nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

std::string Binary(std::size_t bytes) {
    std::string text(bytes, '\0');
    unsigned state = 2024;
    for (char& c : text) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return text;
}

constexpr std::size_t kLarge = 40u << 20;

struct LargeFileRow {
    const char* name;
    const char* file;  // under the program folder
    std::function<std::string()> text;
    int language;
};

// The row's name in test listings.
void PrintTo(const LargeFileRow& row, std::ostream* os) {
    *os << row.name;
}

class LargeSettingFile : public ::testing::TestWithParam<LargeFileRow> {};

// The program, its address space bounded to 512 MB, starts with a setting file of 40 MB, comes
// up in the language that config.ini chooses and ends cleanly. A sanitizer's shadow memory does
// not fit such a bound: there the program runs unbounded.
TEST_P(LargeSettingFile, TheProgramComesUpWithin512MegabytesOfAddressSpace) {
    const LargeFileRow& row = GetParam();
    TempFolder folder("k7 大文件 large file");
    LayOut(folder, "[Set]\nLanguage=0\n");
    const std::string path = folder.Path(row.file);
    std::string text = row.text();
    if (std::string(row.file).ends_with("Language.ini")) text = ReadFile(path) + text;
    WriteFile(path, text);
    std::string().swap(text);
    std::string program = folder.Path("k7m24");
    if (!testsupport::kSanitizerBuild) {
        program = folder.Path("bounded.sh");
        folder.Write("bounded.sh", "#!/bin/sh\nulimit -v 524288 || exit 99\nexec \"" +
                                       folder.Path("k7m24") + "\"\n");
        ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    }
    ExpectCleanEnd(RunWithPicture(program, folder.Path(), ""), row.language);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LargeSettingFile,
    ::testing::Values(
        LargeFileRow{"ConfigOfBlankLines", "config.ini",
                     [] { return Repeated("\n", kLarge) + "[Set]\nLanguage=1\n"; }, 1},
        LargeFileRow{"ConfigOfBlankCrLfLines", "config.ini",
                     [] { return Repeated("\r\n", kLarge) + "[Set]\r\nLanguage=1\r\n"; }, 1},
        LargeFileRow{"ConfigOfShortKeys", "config.ini",
                     [] { return "[Set]\n" + Repeated("k=\n", kLarge) + "Language=1\n"; }, 1},
        LargeFileRow{
            "ConfigOfOneLine", "config.ini",
            [] { return "[Set]\nLanguage=1\n[CustomVer]\nCustomVer=" + Repeated("版", kLarge); },
            1},
        LargeFileRow{"ConfigOfBinary", "config.ini", [] { return Binary(kLarge); }, 0},
        LargeFileRow{"ConfigWithByteOrderMark", "config.ini",
                     [] { return std::string("\xEF\xBB\xBF[Set]\r\nLanguage=1\r\n"); }, 1},
        LargeFileRow{"LanguageIniWithBlankLinesAppended", "skin/ConifgENRes/Language.ini",
                     [] { return Repeated("\n", kLarge); }, 0},
        LargeFileRow{"LanguageIniWithOneLineAppended", "skin/ConifgENRes/Language.ini",
                     [] { return "[Big]\nText=" + Repeated("x", kLarge); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Program, ShowsAnOddHelpTxtWithoutTrouble) {
    TempFolder folder("k7 help");
    const std::string program = LayOut(folder, "");
    for (const std::string& help :
         {std::string(12000, 'h'), std::string("zero") + '\0' + std::string(100, 'z')}) {
        folder.Write("Help.txt", help);
        ExpectCleanEnd(RunWithPicture(program, folder.Path(), ""), 0);
    }
    // A Help.txt that is no file (a FIFO that nobody writes, above all) holds nothing up.
    for (const testsupport::OddFile kind : testsupport::OddFiles()) {
        SCOPED_TRACE(testsupport::OddFileName(kind));
        std::filesystem::remove(folder.Path("Help.txt"));
        ASSERT_TRUE(testsupport::MakeOddFile(kind, folder.Path("Help.txt")));
        ExpectCleanEnd(RunWithPicture(program, folder.Path(), ""), 0);
        std::filesystem::remove_all(folder.Path("Help.txt"));
    }
}

}  // namespace
}  // namespace windowtest
