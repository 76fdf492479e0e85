// What the monitor thread hands to the owner, and how it ends.
#include <cerrno>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "serial/serial_messages.h"
#include "tests/serial/port_test_base.h"
#include "tests/support/wait.h"

namespace serialtest {
namespace {

using namespace std::chrono_literals;
using serial::CSerialPort;

// These tests let the far end of a pseudo-terminal send bytes or hang up, and check which messages
// the monitor thread delivers to the owner window. The owner lives on the test's own thread, so
// nothing is recorded until that thread pumps; tests that hold the pump back keep the monitor
// waiting in a send. The later tests close or destroy the port in such states, under a watchdog
// that turns a deadlock into a failure.
struct MaskCase {
    const char* name;
    std::uint32_t mask;
    std::vector<platform::UINT> messages;  // for one port event, in order
};

class MonitorMessages : public PortTest, public ::testing::WithParamInterface<MaskCase> {};

// One byte is one port event, so the recorded list is the whole answer to it. The data message
// comes last in each row, so once "x" has arrived the event messages before it are recorded too.
// CTS is expected although the test never changes that line.
TEST_P(MonitorMessages, EveryConfiguredEventIsReportedAtEachPortEventInTableOrder) {
    OpenAndMonitor(GetParam().mask);
    pty.Send("x");
    ASSERT_TRUE(ReceiveAll("x"));
    std::vector<platform::UINT> got;
    for (const Received& m : owner.Messages()) {
        got.push_back(m.msg);
        if (m.msg != serial::WM_SERIAL_DATA) {
            EXPECT_EQ(m.wParam, 0u);
            // Event messages carry the port number here, whereas data messages carry their byte
            // count.
            EXPECT_EQ(m.lParam, kPort);
        }
    }
    EXPECT_EQ(got, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MonitorMessages,
    ::testing::Values(
        MaskCase{"Window", kWindowMask, {serial::WM_SERIAL_CTS, serial::WM_SERIAL_DATA}},
        MaskCase{"ReceiveOnly", serial::EV_RXCHAR, {serial::WM_SERIAL_DATA}},
        MaskCase{"All",
                 serial::EV_RXCHAR | serial::EV_CTS | serial::EV_RXFLAG | serial::EV_BREAK |
                     serial::EV_ERR | serial::EV_RING,
                 {serial::WM_SERIAL_CTS, serial::WM_SERIAL_RXFLAG, serial::WM_SERIAL_BREAK,
                  serial::WM_SERIAL_ERROR, serial::WM_SERIAL_RING, serial::WM_SERIAL_DATA}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortTest, FiveThousandWaitingBytesArriveAs4095ThenTheRest) {
    OpenAndMonitor();
    std::string sent(5000, '\0');
    // The pattern runs through 61 printable characters, '0' to 'l', so a lost or repeated stretch
    // shows in the comparison. The byte at index 4095, the first of the second block, is '8' (4095
    // % 61 = 8).
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>('0' + i % 61);
    // The monitor wakes at the first bytes and waits in its line-event message while this
    // thread does not serve it; meanwhile the line's input fills.
    pty.Send(sent);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return pty.SlaveWaiting() >= 4095; }));
    ASSERT_TRUE(ReceiveAll(sent));
    const auto data = owner.DataMessages();
    // The first block is exactly 4095 bytes because the input was full before the read. The
    // remaining 905 may come in more than one message, so only a lower bound holds for the count.
    ASSERT_GE(data.size(), 2u);
    EXPECT_EQ(data[0].lParam, 4095);
    for (const Received& m : data) EXPECT_LE(m.lParam, 4095);
}

TEST_F(FaultyPortTest, ReadThatFindsNothingLeftIsDeliveredWithCountZero) {
    ASSERT_TRUE(port.OpenPort(owner.Hwnd(), kPort, 9600, 'N', 8, 1, kWindowMask));
    ASSERT_TRUE(port.StartMonitorThread());
    ASSERT_TRUE(PumpUntil([&] { return port.MonitorRunning(); }));
    // Set once the monitor runs and before the bytes are sent, so the read for "abc" takes it.
    // That read reports zero bytes without touching the line, and "abc" is still there for the
    // next one.
    device->emptyReads = 1;
    pty.Send("abc");
    ASSERT_TRUE(PumpUntil([&] { return owner.DataBytes() == "abc"; }));
    const auto data = owner.DataMessages();
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].lParam, 0);
    EXPECT_EQ(data[1].bytes, "abc");
}

TEST_F(FaultyPortTest, LineErrorAtTheReceiveStepDropsTheWaitingBytes) {
    ASSERT_TRUE(port.OpenPort(owner.Hwnd(), kPort, 9600, 'N', 8, 1, kWindowMask));
    ASSERT_TRUE(port.StartMonitorThread());
    ASSERT_TRUE(PumpUntil([&] { return port.MonitorRunning(); }));
    // Starting the monitor may already have purged the input, so the test waits for a rise above
    // this count and not for a fixed number.
    const int purgesBefore = device->inputPurges;
    device->lineError = true;
    pty.Send("garbled");
    ASSERT_TRUE(PumpUntil([&] { return device->inputPurges > purgesBefore; }));
    // Switched off before the next send, since "clean" would otherwise meet the same framing
    // error.
    device->lineError = false;
    pty.Send("clean");
    ASSERT_TRUE(PumpUntil([&] { return owner.DataBytes() == "clean"; }));
    // A dropped block yields no data message at all, not even one with count zero.
    EXPECT_EQ(owner.DataMessages().size(), 1u);
    EXPECT_EQ(pty.SlaveWaiting(), 0);
}

TEST_F(FaultyPortTest, LineErrorReportedOnceStillDropsTheBlock) {
    ASSERT_TRUE(port.OpenPort(owner.Hwnd(), kPort, 9600, 'N', 8, 1, kWindowMask));
    ASSERT_TRUE(port.StartMonitorThread());
    ASSERT_TRUE(PumpUntil([&] { return port.MonitorRunning(); }));
    const int purgesBefore = device->inputPurges;
    // The driver's error counter rose once: only the first status call hears of it.
    device->lineErrorsOnce = 1;
    pty.Send("garbled");
    ASSERT_TRUE(PumpUntil([&] { return device->inputPurges > purgesBefore; }));
    // Zero shows that a status call has consumed the single error, so later calls saw none.
    EXPECT_EQ(device->lineErrorsOnce, 0);
    pty.Send("clean");
    // Waiting for the ending and not for equality lets a leaked block, "garbledclean", end the
    // wait at once and show up in the comparison below.
    ASSERT_TRUE(PumpUntil([&] { return owner.DataBytes().ends_with("clean"); }));
    EXPECT_EQ(owner.DataBytes(), "clean");
}

TEST_F(PortTest, ClosePortWhileTheMonitorWaitsInASendToThisBusyThread) {
    OpenAndMonitor(serial::EV_RXCHAR);
    pty.Send("held");
    // This thread, the owner's, serves nothing: the monitor waits in its data message.
    ASSERT_TRUE(testsupport::WaitUntil(
        [] { return (platform::QueueStatus() & platform::QS_SENDMESSAGE) != 0; }));
    {
        Watchdog watchdog(10s, "ClosePort with the monitor waiting in a send");
        port.ClosePort();
    }
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(port.MonitorRunning());
    // The given-up message is not handled later, when its bytes are gone.
    int exitCode = 0;
    platform::DispatchPending(&exitCode);
    EXPECT_EQ(owner.handled(), 0u);
}

TEST_F(PortTest, DestroyingThePortWhileTheMonitorWaitsInASendEndsTheMonitor) {
    // A port of its own on the heap, so that its destructor runs at the reset, while the watchdog
    // is alive.
    auto doomed = std::make_unique<CSerialPort>();
    doomed->SetConfigPath(config.Path());
    ASSERT_TRUE(doomed->OpenPort(owner.Hwnd(), kPort, 9600, 'N', 8, 1, kWindowMask));
    ASSERT_TRUE(doomed->StartMonitorThread());
    ASSERT_TRUE(PumpUntil([&] { return doomed->MonitorRunning(); }));
    pty.Send("held");
    ASSERT_TRUE(testsupport::WaitUntil(
        [] { return (platform::QueueStatus() & platform::QS_SENDMESSAGE) != 0; }));
    Watchdog watchdog(10s, "the port's destructor with the monitor waiting in a send");
    doomed.reset();
}

TEST_F(PortTest, ClosePortWhileTheMonitorShowsItsErrorBox) {
    // Must come before the hang-up, so that the box is still showing when ClosePort is called.
    boxes.Hold();
    OpenAndMonitor();
    pty.CloseMaster();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return boxes.CallCount() == 1; }));
    {
        Watchdog watchdog(10s, "ClosePort with the monitor in its error box");
        port.ClosePort();
    }
    // The box has returned although Release comes only later: the closing made it give up, not an
    // answer.
    EXPECT_EQ(boxes.ReturnedCount(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].hadGiveUp);
    boxes.Release();
}

// CPU time of the whole process over one second while this thread serves its messages.
std::chrono::milliseconds CpuOverOneSecond() {
    const auto start = ProcessCpuTime();
    // The condition never holds, so this pumps for the full second.
    PumpUntil([] { return false; }, 1s);
    return std::chrono::duration_cast<std::chrono::milliseconds>(ProcessCpuTime() - start);
}

constexpr auto kIdleCpu = 200ms;  // a spinning thread would take about a second

TEST_F(PortTest, FarEndGoingAwayGivesOneBoxThenNoSpinAndThePortOpensAgainLater) {
    OpenAndMonitor();
    pty.Send("before");
    ASSERT_TRUE(ReceiveAll("before"));
    pty.CloseMaster();
    // Waits for the box to have returned, not just to have been shown, so the CPU measurement
    // covers only what the monitor does afterwards.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return boxes.ReturnedCount() == 1; }));
    EXPECT_LT(CpuOverOneSecond(), kIdleCpu);
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request.text,
              "WARNING:  WaitCommEvent() Failed with the following error: \n" + SystemText(EIO) +
                  "\nPort: 12\n");
    EXPECT_EQ(calls[0].request.caption, "Application Error");
    EXPECT_EQ(calls[0].request.icon, platform::BoxIcon::Error);
    // The box was raised off the owner's thread.
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(port.PortOpen());  // until the user closes it
    EXPECT_EQ(port.WriteBytes("lost", 4), 0);

    {
        Watchdog watchdog(10s, "ClosePort after the device went away");
        port.ClosePort();
    }
    // The device is back (here: a new pseudo-terminal under the same number).
    Pty back;
    config.Map(kPort, back.SlavePath());
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitorThread());
    ASSERT_TRUE(PumpUntil([&] { return port.MonitorRunning(); }));
    back.Send("after");
    // The owner keeps its record across the reopening, so the expected bytes include those from
    // the first connection.
    EXPECT_TRUE(ReceiveAll("beforeafter"));
    EXPECT_EQ(port.WriteBytes("s", 1), 1);
    EXPECT_EQ(back.Receive(1, 10s), "s");
    EXPECT_EQ(boxes.CallCount(), 1u);
}

TEST_F(PortTest, WithoutReceivedCharactersInTheMaskArrivingBytesNeitherWakeNorSpin) {
    OpenAndMonitor(serial::EV_CTS);
    pty.Send("ignored");
    EXPECT_LT(CpuOverOneSecond(), kIdleCpu);
    // Messages were served for the whole second, so any that the monitor had sent would be
    // recorded here.
    EXPECT_TRUE(owner.Messages().empty());
    {
        Watchdog watchdog(10s, "ClosePort of a quiet monitor");
        port.ClosePort();
    }
}

// Unlike the other tests, this one does not wait for MonitorRunning, so the close may reach a
// thread that is still starting.
TEST_F(PortTest, ClosePortRightAfterStartMonitorThread) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitorThread());
    Watchdog watchdog(10s, "ClosePort right after StartMonitorThread");
    port.ClosePort();
    EXPECT_FALSE(port.MonitorRunning());
}

// OpenPort is never called: the monitor starts and counts as running without a device, and
// ClosePort must still end it.
TEST_F(PortTest, MonitorWithoutAnOpenPortWaitsForTheClosing) {
    ASSERT_TRUE(port.StartMonitorThread());
    ASSERT_TRUE(PumpUntil([&] { return port.MonitorRunning(); }));
    Watchdog watchdog(10s, "ClosePort of a monitor without port");
    port.ClosePort();
    EXPECT_FALSE(port.MonitorRunning());
}

}  // namespace
}  // namespace serialtest
