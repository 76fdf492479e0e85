// Writing: whole writes that never mix, and closing while a write is under way.
#include <sys/ioctl.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/serial/port_test_base.h"
#include "tests/support/wait.h"

namespace serialtest {
namespace {

using namespace std::chrono_literals;

TEST_F(PortTest, WritesFromTwoThreadsArriveWholeAndUnmixed) {
    ASSERT_TRUE(Open());
    constexpr int kWrites = 12;
    constexpr std::size_t kBlock = 20000;  // several times what the line buffers at once
    std::string received;
    std::thread farEnd([&] { received = pty.Receive(2 * kWrites * kBlock, 30s); });
    auto writer = [&](char first, std::atomic<long>* total) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string block(kBlock, static_cast<char>(first + i));
            *total += port.WriteBytes(block.data(), static_cast<int>(block.size()));
        }
    };
    std::atomic<long> writtenA{0};
    std::atomic<long> writtenB{0};
    std::thread a(writer, 'A', &writtenA);
    std::thread b(writer, 'a', &writtenB);
    a.join();
    b.join();
    farEnd.join();
    EXPECT_EQ(writtenA + writtenB, static_cast<long>(2 * kWrites * kBlock));
    ASSERT_EQ(received.size(), 2 * kWrites * kBlock);
    std::string order;
    for (std::size_t at = 0; at < received.size(); at += kBlock) {
        const char letter = received[at];
        ASSERT_EQ(std::string_view(received).substr(at, kBlock).find_first_not_of(letter),
                  std::string_view::npos)
            << "a write was split by another within bytes " << at << " to " << at + kBlock;
        order += letter;
    }
    // Each thread's writes in its own order.
    std::string upper;
    std::string lower;
    for (char c : order) (c >= 'a' ? lower : upper) += c;
    EXPECT_EQ(upper, "ABCDEFGHIJKL");
    EXPECT_EQ(lower, "abcdefghijkl");
}

TEST_F(PortTest, ClosePortWaitsForAWriteInProgressAndCutsItShort) {
    ASSERT_TRUE(Open());
    // The far end reads nothing, so a megabyte cannot go out.
    const std::string big(1 << 20, 'w');
    std::atomic<bool> returned{false};
    std::atomic<int> written{-1};
    std::thread writer([&] {
        written = port.WriteBytes(big.data(), static_cast<int>(big.size()));
        returned = true;
    });
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        int waiting = 0;
        return ioctl(pty.MasterFd(), FIONREAD, &waiting) == 0 && waiting > 0;
    }));
    {
        Watchdog watchdog(10s, "ClosePort during a stalled write");
        port.ClosePort();
    }
    EXPECT_TRUE(returned);
    writer.join();
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<int>(big.size()));
    EXPECT_EQ(port.WriteBytes("late", 4), 0);
}

TEST_F(PortTest, OpenPortOnAnOpenPortCutsShortAWriteInProgressOnTheOldHandle) {
    ASSERT_TRUE(Open());
    // The far end reads nothing: the write would wait for room far longer than any bound.
    const std::string big(1 << 20, 'w');
    std::atomic<int> written{-1};
    std::thread writer(
        [&] { written = port.WriteBytes(big.data(), static_cast<int>(big.size())); });
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        int waiting = 0;
        return ioctl(pty.MasterFd(), FIONREAD, &waiting) == 0 && waiting > 0;
    }));
    {
        Watchdog watchdog(10s, "OpenPort during a stalled write on the old handle");
        ASSERT_TRUE(Open());
    }
    writer.join();
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<int>(big.size()));
    // The new opening is not given up on: its write waits for room and goes out whole, once
    // the far end reads again (what is left of the old write first).
    std::string farEnd;
    std::thread reader([&] {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (farEnd.size() < 5 || farEnd.compare(farEnd.size() - 5, 5, "after") != 0) {
            if (std::chrono::steady_clock::now() >= deadline) break;
            farEnd += pty.Receive(1, 100ms);
        }
    });
    EXPECT_EQ(port.WriteBytes("after", 5), 5);
    reader.join();
    ASSERT_GE(farEnd.size(), 5u);
    EXPECT_EQ(farEnd.substr(farEnd.size() - 5), "after");
}

TEST_F(FaultyPortTest, WriteWithALineErrorPendingWritesNothingAndDropsTheWaitingBytes) {
    ASSERT_TRUE(port.OpenPort(owner.Hwnd(), kPort, 9600, 'N', 8, 1, kWindowMask));
    pty.Send("waiting");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return pty.SlaveWaiting() == 7; }));
    device->lineError = true;
    EXPECT_EQ(port.WriteBytes("cmd", 3), 0);
    EXPECT_EQ(pty.SlaveWaiting(), 0);
    device->lineError = false;
    EXPECT_EQ(port.WriteBytes("ok", 2), 2);
    EXPECT_EQ(pty.Receive(2, 10s), "ok");  // "cmd" never went out
}

TEST_F(PortTest, WritesOfNothingOrToAClosedPortWriteNothing) {
    EXPECT_EQ(port.WriteBytes("x", 1), 0);  // never opened
    ASSERT_TRUE(Open());
    EXPECT_EQ(port.WriteBytes("x", 0), 0);
    EXPECT_EQ(port.WriteBytes(nullptr, 5), 0);
    EXPECT_EQ(port.WriteBytes("x", -1), 0);
    port.ClosePort();
    EXPECT_EQ(port.WriteBytes("x", 1), 0);
    EXPECT_EQ(pty.Receive(1, 0ms), "");
}

}  // namespace
}  // namespace serialtest
