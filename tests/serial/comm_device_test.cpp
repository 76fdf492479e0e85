// The Linux layer beneath the port, on pseudo-terminals: what each call does to the line and
// where it fails.
#include "serial/comm_device.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/serial/serial_fixture.h"
#include "tests/support/test_names.h"

namespace serial {
namespace {

// Drives a CommDevice on the slave side of a pseudo-terminal and checks its calls by what the
// kernel then reports. Tests set the line through the device, read it back with LineOf through the
// descriptor the Pty holds, and send bytes or hang up from the master side. OpenedDevice gives
// most of them a device that is already open; the open and closed cases build their own. Failures
// show as a false result with the reason in errno, so errno is cleared before such a call and read
// before another call can change it.
termios2 LineOf(const serialtest::Pty& pty) {
    termios2 t{};
    EXPECT_EQ(ioctl(pty.SlaveFd(), TCGETS2, &t), 0);
    return t;
}

class OpenedDevice : public ::testing::Test {
  protected:
    // A failed assertion here skips the test body, so the bodies can count on an open device.
    void SetUp() override { ASSERT_TRUE(device.Open(pty.SlavePath())) << std::strerror(errno); }

    serialtest::Pty pty;
    // Declared after pty and so destroyed before it: the device goes while the pseudo-terminal
    // still exists.
    CommDevice device;
};

struct PtyFrame {
    const char* name;
    BYTE size;
    BYTE parity;
    BYTE stop;
    bool taken;
};

class PtyFrames : public OpenedDevice, public ::testing::WithParamInterface<PtyFrame> {};

// A pseudo-terminal carries 8 data bits without parity only: any other frame is one the device
// does not take, and SetCommState says so rather than leaving a line that differs from what
// was asked.
TEST_P(PtyFrames, TakesEightBitsWithoutParityOnly) {
    const PtyFrame& f = GetParam();
    DCB dcb;
    // A known state to fall back to: a refused frame must leave 4800 standing, not the 9600 that
    // is asked for together with it.
    dcb.BaudRate = 4800;
    ASSERT_TRUE(device.SetCommState(dcb));
    const termios2 before = LineOf(pty);
    dcb.BaudRate = 9600;
    dcb.ByteSize = f.size;
    dcb.Parity = f.parity;
    dcb.StopBits = f.stop;
    dcb.fParity = f.parity != NOPARITY;
    errno = 0;
    EXPECT_EQ(device.SetCommState(dcb), f.taken);
    // Saved at once, since the calls below may change errno.
    const int error = errno;
    DCB back;
    ASSERT_TRUE(device.GetCommState(&back));
    if (f.taken) {
        EXPECT_EQ(back.BaudRate, 9600u);
        EXPECT_EQ(back.StopBits, f.stop);
    } else {
        EXPECT_EQ(error, EINVAL);
        // The kernel's pseudo-terminal driver forces 8 bits without parity and still reports
        // success, so the ioctl result alone does not show a refusal. By then the line may already
        // have changed, and the old settings have to be back in full.
        EXPECT_EQ(LineOf(pty).c_cflag, before.c_cflag);
        EXPECT_EQ(back.BaudRate, 4800u);
    }
}

// N82 is taken because the second stop bit is kept as a flag on the line. E71 differs in size and
// parity, O81 and S81 in parity alone, and N71 in size alone, so neither check can hide behind the
// other.
INSTANTIATE_TEST_SUITE_P(Frames, PtyFrames,
                         ::testing::Values(PtyFrame{"N81", 8, NOPARITY, ONESTOPBIT, true},
                                           PtyFrame{"N82", 8, NOPARITY, TWOSTOPBITS, true},
                                           PtyFrame{"E71", 7, EVENPARITY, ONESTOPBIT, false},
                                           PtyFrame{"O81", 8, ODDPARITY, ONESTOPBIT, false},
                                           PtyFrame{"S81", 8, SPACEPARITY, ONESTOPBIT, false},
                                           PtyFrame{"N71", 7, NOPARITY, ONESTOPBIT, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Rate {
    DWORD rate;
    unsigned code;  // what stands in the line's rate bits
};

class LineRates : public OpenedDevice, public ::testing::WithParamInterface<Rate> {};

TEST_P(LineRates, StandardRatesByCodeOthersByNumber) {
    DCB dcb;
    dcb.BaudRate = GetParam().rate;
    ASSERT_TRUE(device.SetCommState(dcb)) << std::strerror(errno);
    const termios2 t = LineOf(pty);
    // A rate with a B code of its own must be stored under that code. Others, such as 250000, get
    // BOTHER, and then only c_ospeed tells the rate.
    EXPECT_EQ(t.c_cflag & CBAUD, GetParam().code);
    EXPECT_EQ(t.c_ospeed, GetParam().rate);
    EXPECT_EQ(t.c_cflag & (CBAUD << IBSHIFT), 0u);  // input at the output rate
    DCB back;
    ASSERT_TRUE(device.GetCommState(&back));
    EXPECT_EQ(back.BaudRate, GetParam().rate);
}

INSTANTIATE_TEST_SUITE_P(Rates, LineRates,
                         ::testing::Values(Rate{1200, B1200}, Rate{9600, B9600},
                                           Rate{115200, B115200}, Rate{921600, B921600},
                                           Rate{250000, BOTHER}, Rate{31250, BOTHER},
                                           Rate{12345678, BOTHER}),
                         [](const auto& info) { return "Baud" + std::to_string(info.param.rate); });

TEST_F(OpenedDevice, OpenPutsTheLineIntoRawModeAndSetCommStateKeepsIt) {
    termios2 t = LineOf(pty);
    // ICANON would hold bytes back until a line end, ECHO would send them back to the far end, and
    // ISIG would turn some control bytes into signals.
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
    EXPECT_NE(t.c_cflag & CREAD, 0u);
    DCB dcb;
    ASSERT_TRUE(device.SetCommState(dcb));
    t = LineOf(pty);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON), 0u);
    // Bytes pass unchanged: a carriage return stays one.
    pty.Send("a\r\n\x11\x13");
    // Waits for all five bytes so that one ReadFile can return them together. 0x11 and 0x13 are
    // XON and XOFF, which IXON would swallow, and ICRNL would turn the carriage return into a line
    // feed.
    ASSERT_TRUE(serialtest::PumpUntil([&] { return pty.SlaveWaiting() == 5; }));
    char buffer[16];
    DWORD got = 0;
    ASSERT_TRUE(device.ReadFile(buffer, sizeof buffer, &got));
    EXPECT_EQ(std::string(buffer, got), "a\r\n\x11\x13");
}

struct Refused {
    const char* why;
    DWORD rate;
    BYTE size;
    BYTE parity;
    BYTE stop;
};

class LineRefuses : public OpenedDevice, public ::testing::WithParamInterface<Refused> {};

TEST_P(LineRefuses, WithInvalidArgumentAndKeepsTheLineAsItWas) {
    DCB good;
    // 4800 differs from the rates asked for below, 0 and 9600, so a setting that was partly
    // applied would show.
    good.BaudRate = 4800;
    ASSERT_TRUE(device.SetCommState(good));
    const termios2 before = LineOf(pty);
    const Refused& r = GetParam();
    DCB dcb;
    dcb.BaudRate = r.rate;
    dcb.ByteSize = r.size;
    dcb.Parity = r.parity;
    dcb.StopBits = r.stop;
    errno = 0;
    EXPECT_FALSE(device.SetCommState(dcb)) << r.why;
    EXPECT_EQ(errno, EINVAL) << r.why;
    const termios2 after = LineOf(pty);
    EXPECT_EQ(after.c_cflag, before.c_cflag) << r.why;
    EXPECT_EQ(after.c_ospeed, 4800u) << r.why;
}

// Five data bits go with 1 or 1.5 stop bits and 1.5 goes with five only, hence the two refused
// pairs. Sizes run from 5 to 8, parity codes from 0 to 4 and stop codes from 0 to 2, so 4, 9, 5
// and 3 are the nearest values outside. Rate 0 is B0, which tells Linux to drop the modem lines.
INSTANTIATE_TEST_SUITE_P(
    Settings, LineRefuses,
    ::testing::Values(Refused{"rate 0 would hang up", 0, 8, NOPARITY, ONESTOPBIT},
                      Refused{"5 bits, 2 stop", 9600, 5, NOPARITY, TWOSTOPBITS},
                      Refused{"8 bits, 1.5 stop", 9600, 8, NOPARITY, ONE5STOPBITS},
                      Refused{"4 bits", 9600, 4, NOPARITY, ONESTOPBIT},
                      Refused{"9 bits", 9600, 9, NOPARITY, ONESTOPBIT},
                      Refused{"parity code 5", 9600, 8, 5, ONESTOPBIT},
                      Refused{"stop code 3", 9600, 8, NOPARITY, 3}),
    [](const auto& info) { return testsupport::RowName(info.param.why); });

TEST(CommDeviceOpen, RefusesWhatIsNoTerminal) {
    serialtest::TempConfig folder;  // a folder and a plain file in it
    folder.WriteText("[Ports]\n");
    // Opening a FIFO can wait for its other end. Nobody opens that here, so the test gets on only
    // if Open does not wait.
    const int fifo = mkfifo((folder.Folder() + "/fifo").c_str(), 0600);
    ASSERT_EQ(fifo, 0);
    struct Case {
        std::string path;
        int error;
    };
    // ENOENT means that nothing stands at the path, ENOTTY that something does but is no terminal.
    // Opening a folder for writing gives EISDIR by itself, so the folder row shows that Open
    // reports ENOTTY there as well.
    const Case cases[] = {
        {"/nonexistent/ttyUSB0", ENOENT},
        {"/dev/null", ENOTTY},
        {folder.Path(), ENOTTY},
        {folder.Folder(), ENOTTY},
        {folder.Folder() + "/fifo", ENOTTY},
    };
    for (const Case& c : cases) {
        CommDevice device;
        errno = 0;
        EXPECT_FALSE(device.Open(c.path)) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
        EXPECT_FALSE(device.IsOpen()) << c.path;
    }
}

TEST(CommDeviceOpen, IsNotSharedUntilClosed) {
    serialtest::Pty pty;
    CommDevice first;
    CommDevice second;
    ASSERT_TRUE(first.Open(pty.SlavePath()));
    // Both devices live in one process, so the refusal must hold between two objects and not just
    // between processes. A lock owned by the process, as fcntl's record locks are, would let the
    // second one in.
    errno = 0;
    EXPECT_FALSE(second.Open(pty.SlavePath()));
    EXPECT_EQ(errno, EBUSY);
    first.Close();
    EXPECT_TRUE(second.Open(pty.SlavePath()));
}

TEST_F(OpenedDevice, MaskTakesOnlyKnownEventBits) {
    EXPECT_TRUE(device.SetCommMask(EV_RXCHAR | EV_CTS));
    DWORD mask = 0;
    ASSERT_TRUE(device.GetCommMask(&mask));
    EXPECT_EQ(mask, EV_RXCHAR | EV_CTS);
    errno = 0;
    // One unknown bit refuses the whole call, and the mask set before stays in force.
    EXPECT_FALSE(device.SetCommMask(0x2000));
    EXPECT_EQ(errno, EINVAL);
    ASSERT_TRUE(device.GetCommMask(&mask));
    EXPECT_EQ(mask, EV_RXCHAR | EV_CTS);
}

TEST_F(OpenedDevice, ClearCommErrorCountsWaitingBytesAndAPtyReportsNoLineErrors) {
    pty.Send("hello");
    ASSERT_TRUE(serialtest::PumpUntil([&] { return pty.SlaveWaiting() == 5; }));
    // Starts at a value the call has to overwrite, so a success that leaves it untouched is
    // caught.
    DWORD errors = 99;
    COMSTAT stat;
    ASSERT_TRUE(device.ClearCommError(&errors, &stat));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(stat.cbInQue, 5u);
    ASSERT_TRUE(device.PurgeComm(PURGE_RXABORT | PURGE_RXCLEAR));
    ASSERT_TRUE(device.ClearCommError(&errors, &stat));
    EXPECT_EQ(stat.cbInQue, 0u);
}

TEST_F(OpenedDevice, ReadOfBytesPurgedSinceTheyWereCountedGivesZero) {
    pty.Send("gone");
    ASSERT_TRUE(serialtest::PumpUntil([&] { return pty.SlaveWaiting() == 4; }));
    // Flushed through the test's own descriptor, so the device does not learn that the counted
    // bytes are gone.
    ASSERT_EQ(ioctl(pty.SlaveFd(), TCFLSH, TCIFLUSH), 0);
    char buffer[8];
    DWORD got = 7;
    // An empty line is a success with zero bytes, not an error. A read that waited for a byte
    // would hang here.
    EXPECT_TRUE(device.ReadFile(buffer, 4, &got));
    EXPECT_EQ(got, 0u);
}

TEST_F(OpenedDevice, WaitGivesShutdownFirstThenPortEventsThenFailsWhenTheLineHangsUp) {
    ASSERT_TRUE(device.SetCommMask(EV_RXCHAR));
    platform::Event shutdown;
    pty.Send("x");
    ASSERT_TRUE(serialtest::PumpUntil([&] { return pty.SlaveWaiting() == 1; }));
    // The byte is already waiting when the event is set, so the result shows which of the two is
    // looked at first.
    shutdown.Set();
    CommDevice::Wake wake = CommDevice::Wake::Nothing;
    ASSERT_TRUE(device.WaitCommEvent(shutdown, &wake));
    EXPECT_EQ(wake, CommDevice::Wake::Shutdown);
    shutdown.Reset();
    // The byte was not read, and the wait that reported the shutdown must not have used up its
    // event.
    ASSERT_TRUE(device.WaitCommEvent(shutdown, &wake));
    EXPECT_EQ(wake, CommDevice::Wake::PortEvent);
    pty.CloseMaster();
    errno = 0;
    // The byte is still unread as far as the device knows, yet the hang-up has to come out as a
    // failure so that a waiting loop can end.
    EXPECT_FALSE(device.WaitCommEvent(shutdown, &wake));
    EXPECT_EQ(errno, EIO);
    char buffer[4];
    DWORD got = 0;
    EXPECT_FALSE(device.ReadFile(buffer, sizeof buffer, &got));
    DWORD written = 0;
    EXPECT_FALSE(device.WriteFile("abc", 3, &written, nullptr));
}

TEST_F(OpenedDevice, WriteToALineThatTakesNothingStopsAtItsTimeLimitOrWhenGivenUp) {
    // The far end reads nothing, so the line fills up.
    const std::string big(1 << 20, 'w');
    COMMTIMEOUTS timeouts;
    timeouts.WriteTotalTimeoutConstant = 50;
    ASSERT_TRUE(device.SetCommTimeouts(timeouts));
    DWORD written = 0;
    // Running into the 50 ms limit is still a success; the short count is what tells the caller
    // that bytes are left over.
    EXPECT_TRUE(device.WriteFile(big.data(), static_cast<DWORD>(big.size()), &written, nullptr));
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, big.size());

    timeouts.WriteTotalTimeoutConstant = 0;  // no limit: only the give-up ends it
    ASSERT_TRUE(device.SetCommTimeouts(timeouts));
    platform::Event giveUp;
    // Set before the call, while the line is still full from the first write. Without a time limit
    // the write would otherwise wait for a reader that never comes.
    giveUp.Set();
    EXPECT_TRUE(device.WriteFile(big.data(), static_cast<DWORD>(big.size()), &written, &giveUp));
    EXPECT_LT(written, big.size());
}

TEST(CommDeviceClosed, EveryCallFailsWithBadDescriptor) {
    CommDevice device;
    DCB dcb;
    DWORD value = 0;
    COMSTAT stat;
    char buffer[2];
    // The device was never opened. The calls must fail on their own and report EBADF, whatever the
    // arguments are.
    errno = 0;
    EXPECT_FALSE(device.SetCommTimeouts(COMMTIMEOUTS{}));
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(device.SetCommMask(EV_RXCHAR));
    EXPECT_FALSE(device.GetCommState(&dcb));
    EXPECT_FALSE(device.SetCommState(dcb));
    EXPECT_FALSE(device.PurgeComm(PURGE_RXCLEAR));
    EXPECT_FALSE(device.ClearCommError(&value, &stat));
    EXPECT_FALSE(device.ReadFile(buffer, 1, &value));
    EXPECT_FALSE(device.WriteFile("a", 1, &value, nullptr));
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace serial
