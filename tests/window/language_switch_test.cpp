// The language switch: the choice goes to config.ini and the program restarts itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>

#include "platform/process.h"
#include "platform/profile.h"
#include "tests/support/scripted_process_starter.h"
#include "tests/support/wait.h"
#include "tests/window/program_runner.h"
#include "tests/window/restart_probe.h"
#include "tests/window/window_fixture.h"
#include "toolkit/combo.h"
#include "window/window_messages.h"

namespace windowtest {
namespace {

class LanguageSwitch : public FrameTest {
  protected:
    std::string Written() const {
        return platform::ReadProfileString("Set", "Language", "<none>", 20,
                                           folder.Path("config.ini"));
    }
    // The user's choice: the drop-down raises its notification, which posts the switch.
    void Choose(int item) {
        frame->paintManager.UserSelectItem(FindAs<toolkit::CComboUI>("Language"), item);
        Pump();
    }
    testsupport::ScriptedProcessStarter starter;
    testsupport::ScopedProcessStarter installed{&starter};
};

TEST_F(LanguageSwitch, ChoosingTheOtherLanguageStoresItAndRestarts) {
    folder.Write("config.ini", "[Set]\nLanguage=1\n[CustomVer]\nCustomVer=-x\n");
    Open(kChineseSkin, 1);
    Choose(0);
    EXPECT_EQ(Written(), "0");
    EXPECT_EQ(starter.Paths(), std::vector<std::string>{platform::ProgramFile()});
    EXPECT_FALSE(frame->IsShown());
    int code = -1;
    EXPECT_TRUE(TakeQuit(&code));
    EXPECT_EQ(code, 0);
    // The rest of the file stays.
    EXPECT_EQ(
        platform::ReadProfileString("CustomVer", "CustomVer", "", 260, folder.Path("config.ini")),
        "-x");
}

TEST_F(LanguageSwitch, ChoosingTheLanguageInUseDoesNothing) {
    Open(kEnglishSkin, 0);
    // Away and back without the switch running in between: only the last choice counts.
    FindAs<toolkit::CComboUI>("Language")->SelectItem(1);
    Choose(0);
    EXPECT_EQ(Written(), "<none>");
    EXPECT_TRUE(starter.Paths().empty());
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(TakeQuit());
}

TEST_F(LanguageSwitch, ALanguageValueOtherThanOneStillCountsAsChinese) {
    // Started with "Language=2", the Chinese skin shows its Chinese item (1) chosen: a switch
    // message then stores 1 and restarts, as the item's index is what config.ini keeps.
    Open(kChineseSkin, 2);
    ASSERT_EQ(FindAs<toolkit::CComboUI>("Language")->GetCurSel(), 1);
    EXPECT_EQ(frame->ChangeLanguage(), 1);
    EXPECT_EQ(Written(), "1");
    EXPECT_EQ(starter.Paths().size(), 1u);
}

TEST_F(LanguageSwitch, AFailedStartStillEndsThisInstance) {
    starter.QueueResult(false);
    Open(kEnglishSkin, 0);
    Choose(1);
    EXPECT_EQ(Written(), "1");
    EXPECT_FALSE(frame->IsShown());
    EXPECT_TRUE(TakeQuit());
}

TEST_F(LanguageSwitch, WithoutTheDropDownNothingHappens) {
    folder.Write("skin.xml", R"(<Window size="400,300"><Label name="x"/></Window>)");
    Open(folder.Path(""), 0);
    EXPECT_EQ(frame->ChangeLanguage(), 0);
    EXPECT_TRUE(starter.Paths().empty());
}

// --- A real restart ---------------------------------------------------------------------------

// Running: not gone and not a zombie (an orphan's zombie may wait for a reaper that never
// comes in a container).
bool Alive(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

TEST(RealRestart, StartsTheSameProgramFromAFolderWithBlanks) {
    TempFolder folder("k7 restart probe");
    const std::string program = folder.Path("window tests");
    std::filesystem::copy_file(platform::ProgramFile(), program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(folder.Path("skin"));
    folder.CopySkin(kEnglishSkin, "skin/ConifgENRes");
    folder.CopySkin(kChineseSkin, "skin/ConifgRes");
    folder.Write("config.ini", "[Set]\nLanguage=0\n");
    const std::string result = folder.Path("result.txt");

    // The copy runs as the probe: in English it chooses Chinese, which restarts it. The
    // restarted copy shares the output pipes, so the run ends once both have closed them.
    const ProgramRun run =
        RunProgram(program, folder.Path(), {std::string(kRestartProbeVariable) + "=" + result});
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.errors;

    // Both instances wrote their line: the first in English, the restarted one in Chinese.
    std::vector<std::string> lines;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        std::istringstream in(ReadFile(result));
        lines.clear();
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines.size() >= 2;
    })) << ReadFile(result)
        << run.output << run.errors << ReadFile(folder.Path("config.ini"));
    std::istringstream first(lines[0]);
    pid_t firstPid = 0;
    first >> firstPid;
    std::istringstream second(lines[1]);
    pid_t pid = 0;
    int language = -1;
    second >> pid >> language;
    std::string path;
    std::getline(second >> std::ws, path);
    EXPECT_EQ(lines[0], std::to_string(firstPid) + " 0 " + program);
    EXPECT_NE(pid, firstPid);
    EXPECT_EQ(language, 1);
    EXPECT_EQ(path, program);
    EXPECT_EQ(platform::ReadProfileString("Set", "Language", "", 20, folder.Path("config.ini")),
              "1");
    // The restarted copy closes itself; one that does not is stopped here.
    if (!testsupport::WaitUntil([&] { return !Alive(pid); })) {
        kill(pid, SIGKILL);
        ADD_FAILURE() << "the restarted program did not end";
    }
}

}  // namespace
}  // namespace windowtest
