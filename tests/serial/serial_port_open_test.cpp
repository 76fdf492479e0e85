// Opening, configuring and closing the port.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "serial/serial_messages.h"
#include "tests/serial/port_test_base.h"
#include "tests/support/test_names.h"

namespace serialtest {
namespace {

using serial::CSerialPort;

// The test waits for MonitorRunning after StartMonitorThread instead of relying on the start's
// result alone, then checks both directions: what the far end sends arrives at the owner, and what
// WriteBytes takes arrives at the far end.
TEST_F(PortTest, TwoDigitPortOpensWithoutBoxAndCarriesBytesBothWays) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(port.PortOpen());
    ASSERT_TRUE(port.StartMonitorThread());
    ASSERT_TRUE(PumpUntil([&] { return port.MonitorRunning(); }));
    pty.Send("AT+LIST\r\n");
    EXPECT_TRUE(ReceiveAll("AT+LIST\r\n"));
    EXPECT_EQ(port.WriteBytes("+++", 3), 3);
    EXPECT_EQ(pty.Receive(3, std::chrono::seconds(10)), "+++");
    EXPECT_EQ(boxes.CallCount(), 0u);
}

// One row per way an open can fail. The table is built before any fixture exists, so "<config>"
// and "<folder>" are placeholders that the test body replaces with the fixture's real paths.
struct Unopenable {
    const char* why;
    int portNumber;
    std::string mappedPath;  // for the port number; empty: not mapped
};

class PortDoesNotOpen : public PortTest, public ::testing::WithParamInterface<Unopenable> {};

TEST_P(PortDoesNotOpen, WithoutBoxAndTheSameObjectThenOpensAGoodPort) {
    const Unopenable& c = GetParam();
    std::string path = c.mappedPath;
    if (path == "<config>") path = config.Path();
    if (path == "<folder>") path = config.Folder();
    // Rows with an empty path reach OpenPort with no mapping made here, so they fail on the port
    // number alone.
    if (!path.empty()) config.Map(c.portNumber, path);
    EXPECT_FALSE(port.OpenPort(owner.Hwnd(), c.portNumber, 9600, 'N', 8, 1, kWindowMask)) << c.why;
    EXPECT_FALSE(port.PortOpen());
    // A write on a port that did not open reports 0 bytes, not a negative error code.
    EXPECT_EQ(port.WriteBytes("x", 1), 0);
    EXPECT_EQ(boxes.CallCount(), 0u) << c.why;

    // The failed open must leave nothing behind in the object that would block a later good one.
    OpenAndMonitor();
    pty.Send("ok");
    EXPECT_TRUE(ReceiveAll("ok")) << c.why;
    EXPECT_EQ(boxes.CallCount(), 0u);
}

// The descriptions contain spaces, which test names may not, so RowName turns each into a usable
// suffix. The mapped rows can all use number 3 because each test gets a fixture of its own.
INSTANTIATE_TEST_SUITE_P(
    BadPorts, PortDoesNotOpen,
    ::testing::Values(Unopenable{"port 0", 0, ""}, Unopenable{"negative port", -12, ""},
                      Unopenable{"fixed number without its device", 200, ""},
                      Unopenable{"mapped to a path that does not exist", 3, "/nonexistent/tty"},
                      Unopenable{"mapped to a device that is no terminal", 3, "/dev/null"},
                      Unopenable{"mapped to a plain file", 3, "<config>"},
                      Unopenable{"mapped to a folder", 3, "<folder>"}),
    [](const auto& info) { return testsupport::RowName(info.param.why); });

// One row per setting that the configuration refuses, with the arguments for Open and the call
// that must be blamed.
struct BadSetting {
    const char* call;  // the call the box names
    std::uint32_t mask;
    int baud;
    char parity;
    int data;
    int stop;
};

class PortConfigurationFails : public PortTest, public ::testing::WithParamInterface<BadSetting> {};

// Unlike a device that cannot be opened, a refused setting does not fail the open: Open still
// returns true, the user gets one box, and the port stays usable for writing.
TEST_P(PortConfigurationFails, InOneBoxNamingTheCallAndThePortStaysOpen) {
    const BadSetting& c = GetParam();
    ASSERT_TRUE(Open(c.mask, c.baud, c.parity, c.data, c.stop));
    EXPECT_TRUE(port.PortOpen());
    const auto calls = boxes.Calls();
    // This has to be an ASSERT, because calls[0] below would be out of range if no box had been
    // shown.
    ASSERT_EQ(calls.size(), 1u);
    const platform::MessageBoxRequest& box = calls[0].request;
    // The whole text is compared, spaces and line feeds included. Each row expects the EINVAL
    // text, so only the call name varies.
    EXPECT_EQ(box.text, std::string("WARNING:  ") + c.call +
                            " Failed with the following error: \n" + SystemText(EINVAL) +
                            "\nPort: 12\n");
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.icon, platform::BoxIcon::Error);
    EXPECT_EQ(box.owner, nullptr);
    // The box is requested on the thread that called Open, and before Open returns, since the
    // calls are read straight after it.
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    // Still a port: bytes go out.
    EXPECT_EQ(port.WriteBytes("s", 1), 1);
    EXPECT_EQ(pty.Receive(1, std::chrono::seconds(10)), "s");
}

// In ASCII, 'x' - '0' is 120 - 48 = 72 data bits and 'b' - '0' is 98 - 48 = 50 stop bits. The
// second row is wrong in both mask and frame yet expects only SetCommMask(), which fixes the mask
// as the earlier step.
INSTANTIATE_TEST_SUITE_P(
    Settings, PortConfigurationFails,
    ::testing::Values(
        BadSetting{"SetCommMask()", 0x8000 | kWindowMask, 9600, 'N', 8, 1},
        // The chain stops at the first failure: the bad frame after it is not reported.
        BadSetting{"SetCommMask()", 0x8000, 9600, 'N', 'x' - '0', 1},
        // Letters where digits belong, as a frame code such as "Nx1" gives them.
        BadSetting{"BuildCommDCB()", kWindowMask, 9600, 'N', 'x' - '0', 1},
        BadSetting{"BuildCommDCB()", kWindowMask, 9600, 'N', 8, 'b' - '0'},
        BadSetting{"BuildCommDCB()", kWindowMask, 9600, '8', 8, 1},
        BadSetting{"BuildCommDCB()", kWindowMask, 9600, '\0', 8, 1},
        BadSetting{"BuildCommDCB()", kWindowMask, -1, 'N', 8, 1},
        // Rate 0, and a frame a pseudo-terminal cannot carry.
        BadSetting{"SetCommState()", kWindowMask, 0, 'N', 8, 1},
        BadSetting{"SetCommState()", kWindowMask, 9600, 'E', 7, 1}));

// Open is still on the stack when ClosePort runs: the refused mask brings up a box, the held box
// runs a nested message loop, and that loop delivers kCloseNow to the owner. Open must notice on
// return from the box that the port has gone.
TEST_F(PortTest, PortClosedWhileItsConfigurationBoxIsShownStaysClosed) {
    // The box on the UI thread serves messages; one of them closes the port.
    boxes.Hold(true);
    constexpr platform::UINT kCloseNow = platform::WM_USER + 99;
    owner.onMessage = [&](const Received& m) {
        if (m.msg != kCloseNow) return;
        port.ClosePort();
        // Released only after the close, so Open resumes with the port already closed.
        boxes.Release();
    };
    // Posted before Open, because Open blocks this thread inside the box until the handler
    // releases it.
    ASSERT_TRUE(platform::PostMessage(owner.Hwnd(), kCloseNow, 0, 0));
    // The same kind of bad mask gives true in PortConfigurationFails; here the result is false
    // only because the port was closed meanwhile.
    EXPECT_FALSE(Open(0x8000 | kWindowMask));
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(boxes.CallCount(), 1u);
    EXPECT_EQ(port.WriteBytes("x", 1), 0);
}

TEST_F(PortTest, AnyRateTheLineTakesOpensWithoutBox) {
    for (const int baud : {1200, 115200, 250000, 921600}) {
        ASSERT_TRUE(Open(kWindowMask, baud)) << baud;
        port.ClosePort();
    }
    // Open returns true even when a setting is refused, so the absence of boxes is what shows that
    // each rate was accepted.
    EXPECT_EQ(boxes.CallCount(), 0u);
}

TEST_F(PortTest, BytesThatWaitedBeforeOpeningAreDropped) {
    pty.Send("stale\n");
    // Without this wait the stale bytes could reach the line after the opening and rightly be
    // delivered.
    ASSERT_TRUE(PumpUntil([&] { return pty.SlaveWaiting() > 0; }));
    OpenAndMonitor();
    pty.Send("fresh");
    EXPECT_TRUE(ReceiveAll("fresh"));
}

TEST_F(PortTest, IsNotSharedWithASecondPortObject) {
    ASSERT_TRUE(Open());
    CSerialPort other;
    // Both objects read the same configuration, so kPort leads them to the same device.
    other.SetConfigPath(config.Path());
    EXPECT_FALSE(other.OpenPort(owner.Hwnd(), kPort, 9600, 'N', 8, 1, kWindowMask));
    port.ClosePort();
    // The arguments are those refused above, so the earlier failure came from the first object's
    // hold on the device.
    EXPECT_TRUE(other.OpenPort(owner.Hwnd(), kPort, 9600, 'N', 8, 1, kWindowMask));
}

// No monitor has been started here, so ClosePort must release the device without one. The second
// object opens at once, with no waiting, so the release has to be complete when ClosePort returns.
TEST_F(PortTest, ClosePortRightAfterOpenPortReleasesTheDevice) {
    ASSERT_TRUE(Open());
    port.ClosePort();
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(port.WriteBytes("x", 1), 0);
    CSerialPort other;
    other.SetConfigPath(config.Path());
    EXPECT_TRUE(other.OpenPort(owner.Hwnd(), kPort, 9600, 'N', 8, 1, kWindowMask));
}

TEST_F(PortTest, OpensAndClosesAgainAndAgain) {
    for (int round = 0; round < 3; ++round) {
        OpenAndMonitor();
        const std::string text = "round " + std::to_string(round);
        pty.Send(text);
        // Waits for this round's text before closing, since opening again drops bytes still
        // waiting. It searches with find because DataBytes keeps the text of earlier rounds.
        ASSERT_TRUE(PumpUntil([&] { return owner.DataBytes().find(text) != std::string::npos; }))
            << round;
        port.ClosePort();
        EXPECT_FALSE(port.PortOpen());
    }
    // The exact text shows that no round lost or repeated anything.
    EXPECT_EQ(owner.DataBytes(), "round 0round 1round 2");
}

TEST_F(PortTest, OpeningAgainOrRestartingTheMonitorLeavesOneMonitor) {
    OpenAndMonitor();
    ASSERT_TRUE(Open());  // again, without ClosePort: the running monitor ends first
    // Opening again does not restart the monitor; that takes another StartMonitorThread.
    EXPECT_FALSE(port.MonitorRunning());
    ASSERT_TRUE(port.StartMonitorThread());
    ASSERT_TRUE(port.StartMonitorThread());  // replaces the one just started
    ASSERT_TRUE(PumpUntil([&] { return port.MonitorRunning(); }));
    pty.Send("once");
    EXPECT_TRUE(ReceiveAll("once"));
    pty.Send("!");
    EXPECT_TRUE(ReceiveAll("once!"));
    // A second monitor would have sent line events of its own.
    std::size_t cts = 0;
    for (const Received& m : owner.Messages()) cts += m.msg == serial::WM_SERIAL_CTS ? 1 : 0;
    // With one monitor, each data message has one CTS event to match. Comparing the two counts
    // avoids assuming how many messages the five bytes arrive in.
    EXPECT_EQ(cts, owner.DataMessages().size());
}

// ClosePort needs no earlier OpenPort, and the object reads as closed afterwards.
TEST_F(PortTest, ClosePortOnAPortNeverOpenedDoesNothing) {
    port.ClosePort();
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(port.WriteBytes("x", 1), 0);
}

}  // namespace
}  // namespace serialtest
