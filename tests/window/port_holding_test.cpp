// The window's port against other processes and a stalled line: a port that another process
// holds (through a lock file or flock) is refused with the log line, a stale lock file does not
// keep it, and a line that stops taking bytes never keeps the window from answering or closing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "exchange/worker_job.h"
#include "tests/support/foreign_process.h"
#include "tests/window/terminal_window_fixture.h"

namespace windowtest {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testsupport::ForeignProcess;
using testsupport::LockFileText;

constexpr int kPort = 7;
constexpr const char* kRefusedLine = "could not be opened";

// The lock file name of a device below /dev: its path there with '/' as '_'.
std::string LockName(const std::string& devicePath) {
    std::string name = devicePath.substr(std::strlen("/dev/"));
    std::replace(name.begin(), name.end(), '/', '_');
    return "LCK.." + name;
}

class PortHolding : public TerminalWindowTest {
  protected:
    void OpenWindowWithLocksIn(const std::string& lockFolder) {
        ASSERT_NO_FATAL_FAILURE(OpenWindow(kPort));
        frame->comPort.SetLockFolder(lockFolder);
    }
    std::string Log() const { return frame->logEdit->GetText(); }
    // "Open" is refused: the log says so, the port stays closed and nothing reaches the line.
    void ExpectRefused(const std::string& why) {
        Click("Open");
        EXPECT_FALSE(frame->comPort.PortOpen()) << why;
        EXPECT_TRUE(PumpUntil([&] { return Log().find(kRefusedLine) != std::string::npos; }))
            << why << ": " << Log();
        EXPECT_TRUE(Enabled("SerialPort")) << why;
        EXPECT_EQ(terminal.CommandCount(), 0u) << why;
    }

    std::string lockFolder = folder.Path("locks");
};

enum class Holder { LockFile, Flock };

struct HeldPort {
    const char* why;
    Holder holder;
};

class PortHeldElsewhere : public PortHolding, public ::testing::WithParamInterface<HeldPort> {};

TEST_P(PortHeldElsewhere, IsRefusedWithTheLogLineAndOpensOnceItIsFree) {
    std::filesystem::create_directory(lockFolder);
    ASSERT_NO_FATAL_FAILURE(OpenWindowWithLocksIn(lockFolder));
    std::unique_ptr<ForeignProcess> other;
    if (GetParam().holder == Holder::LockFile) {
        other = ForeignProcess::Sleeper();
        ASSERT_NE(other, nullptr);
        WriteFile(lockFolder + "/" + LockName(terminal.SlavePath()), LockFileText(other->Pid()));
    } else {
        other = ForeignProcess::HoldingFlock(terminal.SlavePath());
        ASSERT_NE(other, nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectRefused(GetParam().why));

    other.reset();
    Click("Open");
    EXPECT_TRUE(frame->comPort.PortOpen());
    EXPECT_TRUE(PumpUntil([&] { return Received("s") >= 1; }));
    Click("Open");
}

INSTANTIATE_TEST_SUITE_P(Holders, PortHeldElsewhere,
                         ::testing::Values(HeldPort{"LockFile", Holder::LockFile},
                                           HeldPort{"FlockWithoutLockFile", Holder::Flock}),
                         [](const auto& info) { return std::string(info.param.why); });

TEST_F(PortHolding, AStaleLockFileIsReplacedByOursUntilThePortCloses) {
    std::filesystem::create_directory(lockFolder);
    ASSERT_NO_FATAL_FAILURE(OpenWindowWithLocksIn(lockFolder));
    const std::string lock = lockFolder + "/" + LockName(terminal.SlavePath());
    WriteFile(lock, LockFileText(testsupport::EndedProcessId()));
    Click("Open");
    ASSERT_TRUE(frame->comPort.PortOpen()) << Log();
    EXPECT_EQ(ReadFile(lock), LockFileText(getpid()));
    EXPECT_TRUE(PumpUntil([&] { return Received("s") >= 1; }));
    Click("Open");
    EXPECT_FALSE(frame->comPort.PortOpen());
    EXPECT_FALSE(std::filesystem::exists(lock));
}

// Removes a lock file the test put into the system's folder, however the test ends.
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd() { std::filesystem::remove(path); }
};

TEST_F(PortHolding, TheSystemsLockFolderIsHonouredAndUsed) {
    if (access("/var/lock", W_OK) != 0) GTEST_SKIP() << "/var/lock cannot be written here";
    ASSERT_NO_FATAL_FAILURE(OpenWindow(kPort));  // the window's own lock folder
    const RemovedAtEnd lock{"/var/lock/" + LockName(terminal.SlavePath())};
    {
        const auto other = ForeignProcess::Sleeper();
        ASSERT_NE(other, nullptr);
        WriteFile(lock.path, LockFileText(other->Pid()));
        ASSERT_NO_FATAL_FAILURE(ExpectRefused("lock file in /var/lock"));
    }
    // Its owner has ended: the file is stale now.
    Click("Open");
    ASSERT_TRUE(frame->comPort.PortOpen()) << Log();
    EXPECT_EQ(ReadFile(lock.path), LockFileText(getpid()));
    Click("Open");
    EXPECT_FALSE(std::filesystem::exists(lock.path));
}

// The line stops taking bytes from the tool, as with flow control off or a stuck adapter: the
// test keeps a descriptor of the line's own and suspends its output.
class StalledLine : public PortHolding {
  protected:
    ~StalledLine() override {
        if (line >= 0) {
            tcflow(line, TCOON);
            close(line);
        }
    }
    void HoldTheLine() {
        line = open(terminal.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(line, 0) << std::strerror(errno);
    }
    void Stall() { ASSERT_EQ(tcflow(line, TCOOFF), 0) << std::strerror(errno); }
    void Resume() { ASSERT_EQ(tcflow(line, TCOON), 0) << std::strerror(errno); }

    // Posts a message to the window and serves the queue until the window has handled it: how
    // long a user's input waits for the window.
    milliseconds Answer() {
        const platform::WPARAM probe = ++probes;
        const auto posted = Clock::now();
        frame->PostMessage(kProbe, probe, 0);
        const bool handled = PumpUntil([&] {
            return std::any_of(frame->seen.rbegin(), frame->seen.rend(),
                               [&](const auto& m) { return m.msg == kProbe && m.wParam == probe; });
        });
        if (!handled) return std::chrono::seconds(10);
        return std::chrono::duration_cast<milliseconds>(Clock::now() - posted);
    }
    // The longest Answer over a span in which the poll timer fires several times. One probe
    // follows the other, so every timer tick falls inside one of them.
    milliseconds LongestAnswer(milliseconds span) {
        milliseconds longest{0};
        for (const auto end = Clock::now() + span; Clock::now() < end;) {
            longest = std::max(longest, Answer());
        }
        return longest;
    }
    // "Close" clicked as the user clicks it, through the window's queue: from the click until
    // the port is closed.
    milliseconds CloseThroughTheQueue() {
        const auto clicked = Clock::now();
        (void)Answer();
        Click("Open");
        return std::chrono::duration_cast<milliseconds>(Clock::now() - clicked);
    }

    static constexpr platform::UINT kProbe = platform::WM_USER + 0x3F0;
    int line = -1;
    platform::WPARAM probes = 0;
};

TEST_F(StalledLine, ThePollIsSkippedAndTheWindowAnswersAndClosesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow(kPort));
    ASSERT_NO_FATAL_FAILURE(HoldTheLine());
    Click("Open");
    ASSERT_TRUE(PumpUntil([&] { return Received("s") >= 1; }));
    ASSERT_NO_FATAL_FAILURE(Stall());

    // Five poll periods of 300 ms.
    EXPECT_LT(LongestAnswer(milliseconds(1500)), milliseconds(100));

    // The poll ran on: once the line moves again, "s" goes out again.
    const std::size_t polls = Received("s");
    ASSERT_NO_FATAL_FAILURE(Resume());
    EXPECT_TRUE(PumpUntil([&] { return Received("s") > polls; }));

    ASSERT_NO_FATAL_FAILURE(Stall());
    EXPECT_LT(CloseThroughTheQueue(), milliseconds(1000));
    EXPECT_FALSE(frame->comPort.PortOpen());
    EXPECT_TRUE(PumpUntil([&] { return Enabled("SerialPort"); }));
}

TEST_F(StalledLine, APollBehindACommandThatWaitsForTheLineIsSkipped) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow(kPort));
    ASSERT_NO_FATAL_FAILURE(HoldTheLine());
    ASSERT_NO_FATAL_FAILURE(OpenPortAndLogIn());
    ASSERT_NO_FATAL_FAILURE(Stall());
    // The listing read's command waits for room on the line, its write time-out 12 s.
    Click("Load");
    ASSERT_TRUE(PumpUntil(
        [&] { return frame->commandExchange.CurrentJobType() == exchange::JOB_READ_ALL; }));
    // The terminal restarts: its prompt starts the poll again while that write still waits.
    terminal.Reboot();
    ASSERT_TRUE(PumpUntil([&] { return Log().find("to enter setting mode") != std::string::npos; }))
        << Log();

    // Three poll periods of 500 ms.
    EXPECT_LT(LongestAnswer(milliseconds(1500)), milliseconds(100));
    EXPECT_LT(CloseThroughTheQueue(), milliseconds(1000));
    EXPECT_FALSE(frame->comPort.PortOpen());
}

}  // namespace
}  // namespace windowtest
