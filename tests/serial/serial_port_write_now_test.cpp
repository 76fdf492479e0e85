// The write that never waits, for the UI thread: neither for room on a stalled line nor behind
// another thread's write that waits for room.
#include <sys/ioctl.h>
#include <termios.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/serial/port_test_base.h"
#include "tests/support/wait.h"

namespace serialtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST_F(PortTest, AWriteNowTakesWhatTheLineTakesAndNeverWaits) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(port.WriteBytesNow("+++", 3), 3);
    EXPECT_EQ(pty.Receive(3, 10s), "+++");

    // Output suspended, as by flow control: the write waits neither for room nor for its
    // time-out (2 s for one byte), and the byte is dropped.
    ASSERT_EQ(tcflow(pty.SlaveFd(), TCOOFF), 0);
    auto start = Clock::now();
    EXPECT_EQ(port.WriteBytesNow("s", 1), 0);
    EXPECT_LT(Clock::now() - start, 500ms);
    ASSERT_EQ(tcflow(pty.SlaveFd(), TCOON), 0);
    EXPECT_EQ(port.WriteBytesNow("s", 1), 1);
    EXPECT_EQ(pty.Receive(1, 10s), "s");

    // Another thread's write waits for room (the far end reads nothing): the write now does
    // not wait behind it, and mixes nothing into it.
    const std::string big(1 << 20, 'w');
    std::atomic<int> written{-1};
    std::thread writer(
        [&] { written = port.WriteBytes(big.data(), static_cast<int>(big.size())); });
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        int waiting = 0;
        return ioctl(pty.MasterFd(), FIONREAD, &waiting) == 0 && waiting > 0;
    }));
    start = Clock::now();
    {
        Watchdog watchdog(10s, "a write now behind a write that waits for room");
        EXPECT_EQ(port.WriteBytesNow("s", 1), 0);
    }
    EXPECT_LT(Clock::now() - start, 500ms);
    port.ClosePort();
    writer.join();
    // What went out before the close reaches the far end, the bytes of the one write alone.
    const auto sent = static_cast<std::size_t>(written.load());
    const std::string farEnd = pty.Receive(sent, 10s);
    EXPECT_EQ(farEnd.size(), sent);
    EXPECT_EQ(farEnd.find_first_not_of('w'), std::string::npos);
    EXPECT_EQ(port.WriteBytesNow("s", 1), 0);  // closed
}

}  // namespace
}  // namespace serialtest
