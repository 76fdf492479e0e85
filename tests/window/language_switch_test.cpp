// The language switch: the choice goes to config.ini and the program restarts itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>

#include "platform/process.h"
#include "platform/profile.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/scripted_process_starter.h"
#include "tests/support/unprivileged.h"
#include "tests/support/wait.h"
#include "tests/window/program_runner.h"
#include "tests/window/restart_probe.h"
#include "tests/window/window_fixture.h"
#include "toolkit/combo.h"
#include "toolkit/edit.h"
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

// A text that the tool has in its Language.ini, read here from the skin itself.
std::string SkinText(const std::string& skin, const char* key) {
    const std::string text =
        platform::ReadProfileString("ChangeLanguage", key, "", 200, skin + "/Language.ini");
    EXPECT_FALSE(text.empty()) << key;
    return text;
}

TEST_F(LanguageSwitch, AFailedStartKeepsTheWindowInItsLanguageAndSaysSo) {
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService shown(&boxes);
    starter.QueueResult(false);
    folder.Write("config.ini", "[Set]\nLanguage=0\n");
    Open(kEnglishSkin, 0);
    FindAs<toolkit::CEditUI>("LORA ID")->SetText("typed");
    Choose(1);
    EXPECT_EQ(starter.Paths(), std::vector<std::string>{platform::ProgramFile()});
    ASSERT_EQ(boxes.CallCount(), 1u);
    EXPECT_EQ(boxes.Calls()[0].request.text,
              SkinText(kEnglishSkin, "StartError") + "\n" + platform::ProgramFile());
    // This instance goes on in English, and so does the next start.
    EXPECT_EQ(Written(), "0");
    EXPECT_EQ(FindAs<toolkit::CComboUI>("Language")->GetCurSel(), 0);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(TakeQuit());
    EXPECT_EQ(FindAs<toolkit::CEditUI>("LORA ID")->GetText(), "typed");
}

// config.ini cannot take the choice: the window stays as it is and says so.
class LanguageNotStored : public LanguageSwitch, public ::testing::WithParamInterface<const char*> {
  protected:
    ~LanguageNotStored() override {
        // The folder can only be removed once the file may change again.
        if (immutable_) SetImmutable(false);
    }
    // Sets or clears the file's immutable flag; false where the file system or the rights
    // here do not allow it.
    bool SetImmutable(bool on) {
        const int fd = open(folder.Path("config.ini").c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) close(fd);
        immutable_ = on && done;
        return done;
    }

  private:
    bool immutable_ = false;
};

TEST_P(LanguageNotStored, TheWindowStaysAsItIsAndSaysSo) {
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService shown(&boxes);
    const std::string before = "[Set]\nLanguage=1\n[CustomVer]\nCustomVer=-x\n";
    const std::string config = folder.Path("config.ini");
    folder.Write("config.ini", before);
    const bool readOnly = std::string(GetParam()) == "ReadOnlyForTheUser";
    std::optional<testsupport::ScopedUnprivilegedFiles> asTheUser;
    uid_t owner = 0;
    if (readOnly) {
        if (!testsupport::IsSuperuser()) GTEST_SKIP() << "the case hands files to other users";
        // Another user's read-only file in the user's own folder, where a new file could take
        // its place.
        owner = 1;
        ASSERT_TRUE(testsupport::Own(folder.Path(), testsupport::kUnprivilegedUser,
                                     testsupport::kUnprivilegedGroup, 0755));
        ASSERT_TRUE(testsupport::Own(config, owner, owner, 0444));
    } else if (!SetImmutable(true)) {
        GTEST_SKIP() << "no immutable flag here: " << std::strerror(errno);
    }
    Open(kChineseSkin, 1);
    FindAs<toolkit::CEditUI>("LORA ID")->SetText("typed");
    if (readOnly) asTheUser.emplace();
    Choose(0);
    asTheUser.reset();

    ASSERT_EQ(boxes.CallCount(), 1u);
    EXPECT_EQ(boxes.Calls()[0].request.text, SkinText(kChineseSkin, "StoreError") + "\n" + config);
    EXPECT_EQ(ReadFile(config), before);
    struct stat info {};
    ASSERT_EQ(stat(config.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_TRUE(starter.Paths().empty());
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(TakeQuit());
    EXPECT_EQ(FindAs<toolkit::CComboUI>("Language")->GetCurSel(), 1);
    EXPECT_EQ(FindAs<toolkit::CEditUI>("LORA ID")->GetText(), "typed");
}

INSTANTIATE_TEST_SUITE_P(ConfigIni, LanguageNotStored,
                         ::testing::Values("ReadOnlyForTheUser", "Immutable"),
                         [](const auto& info) { return std::string(info.param); });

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

struct RestartCase {
    const char* name;
    const char* folderStem;
    bool replaced;  // the program file is replaced (an update) while the first copy runs
};
void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

class RealRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RealRestart, StartsTheProgramFileAtTheProgramsPath) {
    TempFolder folder(GetParam().folderStem);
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
    std::vector<std::string> environment{std::string(kRestartProbeVariable) + "=" + result};
    if (GetParam().replaced)
        environment.push_back(std::string(kRestartProbeReplaceVariable) + "=1");
    const ProgramRun run = RunProgram(program, folder.Path(), environment);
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

INSTANTIATE_TEST_SUITE_P(
    Programs, RealRestart,
    ::testing::Values(RestartCase{"FromAFolderWithBlanks", "k7 restart probe", false},
                      RestartCase{"ReplacedWhileRunningInAFolderOfBlanksAndChinese", "k7 程序 更新",
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace windowtest
