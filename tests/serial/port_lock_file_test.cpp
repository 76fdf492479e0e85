// The shared lock files of the serial lines: their name and text, a line that another process
// holds through one or through flock, stale files, and lock folders that cannot be written.
#include "serial/port_lock_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "serial/comm_device.h"
#include "tests/serial/serial_fixture.h"
#include "tests/support/foreign_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_names.h"

namespace serial {
namespace {

using testsupport::ForeignProcess;
using testsupport::LockFileText;

struct NamedDevice {
    const char* device;
    const char* lockName;
};

class LockFileName : public ::testing::TestWithParam<NamedDevice> {};

TEST_P(LockFileName, FollowsTheDevicePathBelowDev) {
    EXPECT_EQ(PortLockFile::FileName(GetParam().device), GetParam().lockName);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LockFileName,
    ::testing::Values(NamedDevice{"/dev/ttyUSB0", "LCK..ttyUSB0"},
                      NamedDevice{"/dev/pts/3", "LCK..pts_3"},
                      NamedDevice{"/dev/k7/by-id/port0", "LCK..k7_by-id_port0"},
                      NamedDevice{"/tmp/k7-lines/ttyV0", "LCK..ttyV0"}),
    [](const auto& info) { return testsupport::RowName(info.param.lockName); });

class LineLock : public ::testing::Test {
  protected:
    LineLock() { device.SetLockFolder(folder.Path()); }

    std::string LockPath() const {
        const std::string name = pty.SlavePath().substr(std::strlen("/dev/"));
        std::string file = "LCK.." + name;
        for (char& c : file) c = c == '/' ? '_' : c;
        return folder.Path(file);
    }
    bool LockExists() const { return std::filesystem::exists(LockPath()); }

    testsupport::TempFolder folder{"k7lock"};
    serialtest::Pty pty;
    CommDevice device;
};

TEST_F(LineLock, AnOpenLineCarriesOurIdInItsLockFileUntilItCloses) {
    ASSERT_TRUE(device.Open(pty.SlavePath())) << std::strerror(errno);
    EXPECT_EQ(testsupport::ReadFile(LockPath()), LockFileText(getpid()));
    device.Close();
    EXPECT_FALSE(LockExists());
    // The line can be had again at once.
    ASSERT_TRUE(device.Open(pty.SlavePath())) << std::strerror(errno);
    EXPECT_TRUE(LockExists());
}

TEST_F(LineLock, ALineReachedThroughALinkSharesTheLockOfItsDevice) {
    const std::string link = folder.Path("k7line");
    ASSERT_EQ(symlink(pty.SlavePath().c_str(), link.c_str()), 0);
    ASSERT_TRUE(device.Open(link)) << std::strerror(errno);
    EXPECT_EQ(testsupport::ReadFile(LockPath()), LockFileText(getpid()));
}

TEST_F(LineLock, ASecondOpeningInThisProcessIsRefused) {
    ASSERT_TRUE(device.Open(pty.SlavePath()));
    CommDevice second;
    second.SetLockFolder(folder.Path());
    EXPECT_FALSE(second.Open(pty.SlavePath()));
    EXPECT_EQ(errno, EBUSY);
    // The refused opening leaves the holder's file alone.
    EXPECT_EQ(testsupport::ReadFile(LockPath()), LockFileText(getpid()));
}

enum class Holder { LockFileText, LockFileBinary, Flock };

struct HeldLine {
    const char* why;
    Holder holder;
};

class LineHeldByAnotherProcess : public LineLock, public ::testing::WithParamInterface<HeldLine> {};

TEST_P(LineHeldByAnotherProcess, IsRefusedAsBusyAndItsLockIsLeftAlone) {
    std::unique_ptr<ForeignProcess> other;
    std::string lockText;
    switch (GetParam().holder) {
        case Holder::LockFileText:
            other = ForeignProcess::Sleeper();
            ASSERT_NE(other, nullptr);
            lockText = LockFileText(other->Pid());
            break;
        case Holder::LockFileBinary: {
            // Older programs wrote the id as a four-byte number.
            other = ForeignProcess::Sleeper();
            ASSERT_NE(other, nullptr);
            const std::int32_t id = other->Pid();
            lockText.assign(reinterpret_cast<const char*>(&id), sizeof id);
            break;
        }
        case Holder::Flock:
            other = ForeignProcess::HoldingFlock(pty.SlavePath());
            ASSERT_NE(other, nullptr);
            break;
    }
    if (!lockText.empty()) testsupport::WriteFile(LockPath(), lockText);

    EXPECT_FALSE(device.Open(pty.SlavePath())) << GetParam().why;
    EXPECT_EQ(errno, EBUSY);
    EXPECT_FALSE(device.IsOpen());
    if (lockText.empty()) {
        EXPECT_FALSE(LockExists()) << "a refused opening keeps no lock file";
    } else {
        EXPECT_EQ(testsupport::ReadFile(LockPath()), lockText);
    }

    // Once the other process has ended, its lock no longer counts.
    other.reset();
    EXPECT_TRUE(device.Open(pty.SlavePath())) << std::strerror(errno);
    EXPECT_EQ(testsupport::ReadFile(LockPath()), LockFileText(getpid()));
}

INSTANTIATE_TEST_SUITE_P(
    Holders, LineHeldByAnotherProcess,
    ::testing::Values(HeldLine{"lock file with the id as text", Holder::LockFileText},
                      HeldLine{"lock file with the id as a number", Holder::LockFileBinary},
                      HeldLine{"flock without lock file", Holder::Flock}),
    [](const auto& info) { return testsupport::RowName(info.param.why); });

struct StaleLock {
    const char* why;
    std::string text;  // "<ended>": the id of a process that has ended
};

class StaleLockFile : public LineLock, public ::testing::WithParamInterface<StaleLock> {};

// A file left from a while ago, not one its maker may still be writing its id into.
void MadeAMinuteAgo(const std::string& path) {
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
}

TEST_P(StaleLockFile, IsRemovedAndTheLineOpens) {
    std::string text = GetParam().text;
    if (text == "<ended>") text = LockFileText(testsupport::EndedProcessId());
    testsupport::WriteFile(LockPath(), text);
    MadeAMinuteAgo(LockPath());
    ASSERT_TRUE(device.Open(pty.SlavePath())) << GetParam().why << ": " << std::strerror(errno);
    EXPECT_EQ(testsupport::ReadFile(LockPath()), LockFileText(getpid()));
    device.Close();
    EXPECT_FALSE(LockExists());
}

INSTANTIATE_TEST_SUITE_P(Files, StaleLockFile,
                         ::testing::Values(StaleLock{"a process that has ended", "<ended>"},
                                           StaleLock{"no id at all", "garbage\n"},
                                           StaleLock{"empty", ""},
                                           StaleLock{"id zero", "         0\n"}),
                         [](const auto& info) { return testsupport::RowName(info.param.why); });

// Programs that create their lock file first and write their id next: a file without an id is
// theirs while it is new, and stale once it has stood a while without one.
TEST_F(LineLock, ALockFileWithoutIdIsHeldWhileNew) {
    for (const std::string text : {"", "garbage\n", "         0\n"}) {
        testsupport::WriteFile(LockPath(), text);
        EXPECT_FALSE(device.Open(pty.SlavePath())) << "\"" << text << "\"";
        EXPECT_EQ(errno, EBUSY);
        EXPECT_EQ(testsupport::ReadFile(LockPath()), text);
        MadeAMinuteAgo(LockPath());
        ASSERT_TRUE(device.Open(pty.SlavePath())) << "\"" << text << "\": " << std::strerror(errno);
        EXPECT_EQ(testsupport::ReadFile(LockPath()), LockFileText(getpid()));
        device.Close();
    }
}

TEST_F(LineLock, ALockFileReplacedByAnotherProgramIsNotRemovedAtClose) {
    ASSERT_TRUE(device.Open(pty.SlavePath()));
    const auto other = ForeignProcess::Sleeper();
    ASSERT_NE(other, nullptr);
    testsupport::WriteFile(LockPath(), LockFileText(other->Pid()));
    device.Close();
    EXPECT_EQ(testsupport::ReadFile(LockPath()), LockFileText(other->Pid()));
}

TEST(LineLockFolder, ThatIsMissingOrNoFolderLeavesTheLineToFlockAlone) {
    serialtest::Pty pty;
    testsupport::TempFolder folder{"k7lock"};
    testsupport::WriteFile(folder.Path("plain"), "x");
    for (const std::string& lockFolder : {folder.Path("missing"), folder.Path("plain")}) {
        CommDevice device;
        device.SetLockFolder(lockFolder);
        ASSERT_TRUE(device.Open(pty.SlavePath())) << lockFolder << ": " << std::strerror(errno);
        // flock still keeps a second opening off.
        CommDevice second;
        second.SetLockFolder(lockFolder);
        EXPECT_FALSE(second.Open(pty.SlavePath())) << lockFolder;
        EXPECT_EQ(errno, EBUSY);
    }
}

// In a folder the user may not write to: the line opens without a lock file of its own, but a
// live process's lock file there is honoured. Run as an unprivileged user, since root writes
// anywhere; the child's exit code is what Open gave (1 opened, 0 refused, 2 set-up failed).
int OpenWithoutWriteRight(const std::string& devicePath, const std::string& lockFolder) {
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
        CommDevice device;
        device.SetLockFolder(lockFolder);
        _exit(device.Open(devicePath) ? 1 : 0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

TEST_F(LineLock, AFolderWithoutWriteRightStillHonoursTheLockFilesInIt) {
    ASSERT_EQ(chmod(pty.SlavePath().c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    EXPECT_EQ(OpenWithoutWriteRight(pty.SlavePath(), folder.Path()), 1);
    EXPECT_FALSE(LockExists());

    const auto other = ForeignProcess::Sleeper();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    testsupport::WriteFile(LockPath(), LockFileText(other->Pid()));
    ASSERT_EQ(chmod(LockPath().c_str(), 0644), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    EXPECT_EQ(OpenWithoutWriteRight(pty.SlavePath(), folder.Path()), 0);
    chmod(folder.Path().c_str(), 0755);
}

TEST(SystemLockFolder, AnOpenLineIsLockedInVarLock) {
    if (access("/var/lock", W_OK) != 0) GTEST_SKIP() << "/var/lock cannot be written here";
    serialtest::Pty pty;
    std::string name = pty.SlavePath().substr(std::strlen("/dev/"));
    for (char& c : name) c = c == '/' ? '_' : c;
    const std::string lock = "/var/lock/LCK.." + name;
    CommDevice device;  // the system's folder
    ASSERT_TRUE(device.Open(pty.SlavePath())) << std::strerror(errno);
    EXPECT_EQ(testsupport::ReadFile(lock), LockFileText(getpid()));
    device.Close();
    EXPECT_FALSE(std::filesystem::exists(lock));
}

}  // namespace
}  // namespace serial
