// The device control block to and from termios2, for frames a pseudo-terminal cannot carry.
#include "serial/line_settings.h"

#include <asm/termbits.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_names.h"

namespace serial {
namespace {

// Tests the conversions between DCB and termios2 on plain structs, with no terminal open, so
// frames such as 7 bits with parity can be checked too. LineFromDcb writes a request into existing
// line settings, DcbFromLine reads settings back into a DCB, and LineTook decides whether the
// settings found afterwards count as the ones asked for. Frames and rates run both ways, against
// expected bits and against the starting values. The last test ties the table of rates to the
// items in the skin files.
struct Frame {
    const char* name;
    BYTE size;
    BYTE parity;
    BYTE stop;
    unsigned cflag;  // the frame bits expected
};

class LineFrames : public ::testing::TestWithParam<Frame> {};

TEST_P(LineFrames, BothWays) {
    const Frame& f = GetParam();
    DCB dcb;
    dcb.ByteSize = f.size;
    dcb.Parity = f.parity;
    dcb.StopBits = f.stop;
    dcb.fParity = f.parity != NOPARITY;
    termios2 line{};
    // N81 must come out as CS8 alone, which works only if the old parity, stop and flow bits are
    // cleared and not just added to.
    line.c_cflag = CS8 | PARENB | CSTOPB | CRTSCTS;  // whatever stood there before
    ASSERT_TRUE(LineFromDcb(dcb, &line));
    EXPECT_EQ(line.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS), f.cflag);
    EXPECT_EQ((line.c_iflag & INPCK) != 0, f.parity != NOPARITY);
    DCB back;
    // The false says that the modem lines are not known; they bear on RTS and DTR, not on the
    // frame.
    DcbFromLine(line, false, 0, &back);
    EXPECT_EQ(back.ByteSize, f.size);
    EXPECT_EQ(back.Parity, f.parity);
    EXPECT_EQ(back.StopBits, f.stop);
    EXPECT_EQ(back.fParity, f.parity != NOPARITY);
}

// With PARENB and CMSPAR set, PARODD makes the parity mark and its absence makes it space. Linux
// has a single stop flag, so its meaning hangs on the size: CS6 with CSTOPB reads back as 2 stop
// bits, CS5 with CSTOPB as 1.5.
INSTANTIATE_TEST_SUITE_P(
    Frames, LineFrames,
    ::testing::Values(Frame{"N81", 8, NOPARITY, ONESTOPBIT, CS8},
                      Frame{"E71", 7, EVENPARITY, ONESTOPBIT, CS7 | PARENB},
                      Frame{"O81", 8, ODDPARITY, ONESTOPBIT, CS8 | PARENB | PARODD},
                      Frame{"M72", 7, MARKPARITY, TWOSTOPBITS,
                            CS7 | PARENB | PARODD | CMSPAR | CSTOPB},
                      Frame{"S81", 8, SPACEPARITY, ONESTOPBIT, CS8 | PARENB | CMSPAR},
                      Frame{"N62", 6, NOPARITY, TWOSTOPBITS, CS6 | CSTOPB},
                      Frame{"N5_1_5", 5, NOPARITY, ONE5STOPBITS, CS5 | CSTOPB}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineFromDcb, RawModeAndFlowControl) {
    termios2 line{};
    line.c_lflag = ECHO | ICANON | ISIG;
    line.c_iflag = ICRNL | IXON | IGNPAR;
    line.c_oflag = OPOST;
    DCB dcb;
    ASSERT_TRUE(LineFromDcb(dcb, &line));
    EXPECT_EQ(line.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(line.c_iflag & (ICRNL | IXON | IGNPAR), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    // CREAD turns the receiver on, and CLOCAL keeps the line usable without a carrier signal.
    EXPECT_EQ(line.c_cflag & (CREAD | CLOCAL), CREAD | CLOCAL);
    // With VMIN at 1 a blocking read returns as soon as one byte is there.
    EXPECT_EQ(line.c_cc[VMIN], 1);

    // The same line is converted again, now to show that the flags just cleared can be switched
    // on.
    dcb.fOutxCtsFlow = true;
    dcb.fOutX = true;
    dcb.fInX = true;
    ASSERT_TRUE(LineFromDcb(dcb, &line));
    EXPECT_NE(line.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), IXON | IXOFF);
    DCB back;
    DcbFromLine(line, true, 0, &back);
    // CRTSCTS covers both directions, so asking for CTS flow alone reads back as an RTS handshake
    // too. It also wins over the modem lines, which are passed as known with RTS down.
    EXPECT_EQ(back.fRtsControl, RTS_CONTROL_HANDSHAKE);
    EXPECT_TRUE(back.fOutX);
    EXPECT_TRUE(back.fInX);
}

TEST(DcbFromLine, ModemLinesGiveRtsAndDtrWhereKnown) {
    termios2 line{};
    line.c_cflag = B9600 | CS8;
    DCB dcb;
    // Known lines with only DTR up: RTS reads as disabled and DTR as enabled.
    DcbFromLine(line, true, TIOCM_DTR, &dcb);
    EXPECT_EQ(dcb.fRtsControl, RTS_CONTROL_DISABLE);
    EXPECT_EQ(dcb.fDtrControl, DTR_CONTROL_ENABLE);
    // Unknown lines read as enabled; the 0 must not be taken for both being down.
    DcbFromLine(line, false, 0, &dcb);
    EXPECT_EQ(dcb.fRtsControl, RTS_CONTROL_ENABLE);
    EXPECT_EQ(dcb.fDtrControl, DTR_CONTROL_ENABLE);
    // The rate comes from the B9600 code, since c_ospeed is zero here.
    EXPECT_EQ(dcb.BaudRate, 9600u);
}

TEST(LineFromDcb, RefusesHandshakesNoLinuxLineHas) {
    DCB dcb;
    termios2 line{};
    dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
    errno = 0;
    EXPECT_FALSE(LineFromDcb(dcb, &line));
    EXPECT_EQ(errno, EINVAL);
    // Put back to a valid value so that the next refusal is due to RTS alone.
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_TOGGLE;
    EXPECT_FALSE(LineFromDcb(dcb, &line));
}

struct Took {
    const char* why;
    unsigned askedCflag;
    unsigned askedRate;
    unsigned takenCflag;
    unsigned takenRate;
    bool took;
};

class LineTookCases : public ::testing::TestWithParam<Took> {};

TEST_P(LineTookCases, ComparesFrameAndRate) {
    const Took& c = GetParam();
    termios2 asked{};
    // BOTHER on both sides makes c_ospeed the place where the rates differ, so they are compared
    // as numbers.
    asked.c_cflag = c.askedCflag | BOTHER;
    asked.c_ospeed = c.askedRate;
    termios2 taken{};
    taken.c_cflag = c.takenCflag | BOTHER;
    taken.c_ospeed = c.takenRate;
    EXPECT_EQ(LineTook(asked, taken), c.took) << c.why;
}

// A driver may round a rate to what its clock can make. 923077 is 1477 above 921600, about 0.16 %,
// and passes; 2000 off 100000 still passes and 3000 does not, so the limit lies between 2 and 3 %.
// Losing CMSPAR turns space parity into even parity, which is why that bit has to be compared as
// well.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTookCases,
    ::testing::Values(Took{"same", CS8, 9600, CS8, 9600, true},
                      Took{"rate rounded by 0.2 %", CS8, 921600, CS8, 923077, true},
                      Took{"rate 2 % off", CS8, 100000, CS8, 102000, true},
                      Took{"rate 3 % off", CS8, 100000, CS8, 103000, false},
                      Took{"rate fell back", CS8, 250000, CS8, 9600, false},
                      Took{"parity dropped", CS7 | PARENB, 9600, CS8, 9600, false},
                      Took{"mark and space dropped", CS8 | PARENB | CMSPAR, 9600, CS8 | PARENB,
                           9600, false},
                      Took{"hardware flow dropped", CS8 | CRTSCTS, 9600, CS8, 9600, false}),
    [](const auto& info) { return testsupport::RowName(info.param.why); });

struct RateRow {
    DWORD rate;
    unsigned code;  // the kernel's code for it
};

// Without this googletest prints a row as raw bytes. It finds the function by argument-dependent
// lookup, so it has to stay in the namespace of RateRow.
void PrintTo(const RateRow& row, std::ostream* os) {
    *os << row.rate;
}

// Every rate that the "BaudRate1" drop-down offers, with its termios code.
const RateRow kOfferedRates[] = {
    {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
    {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

class OfferedRates : public ::testing::TestWithParam<RateRow> {};

TEST_P(OfferedRates, TakeTheirOwnCodeBothWays) {
    const RateRow& row = GetParam();
    DCB dcb;
    dcb.BaudRate = row.rate;
    termios2 line{};
    ASSERT_TRUE(LineFromDcb(dcb, &line));
    EXPECT_EQ(line.c_cflag & CBAUD, row.code);
    EXPECT_EQ(line.c_ospeed, row.rate);
    // The input rate is filled in too, so both directions run at the same speed.
    EXPECT_EQ(line.c_ispeed, row.rate);
    // Read back from the code alone, as a driver reports a standard rate.
    termios2 reported{};
    reported.c_cflag = row.code | CS8;
    DCB back;
    DcbFromLine(reported, false, 0, &back);
    EXPECT_EQ(back.BaudRate, row.rate);
}

INSTANTIATE_TEST_SUITE_P(Rates, OfferedRates, ::testing::ValuesIn(kOfferedRates),
                         [](const auto& info) { return "Baud" + std::to_string(info.param.rate); });

// The rows above are the drop-down's items in both skins, no more and no fewer.
TEST(OfferedRates, AreTheDropDownsItems) {
    std::vector<std::string> expected;
    for (const RateRow& row : kOfferedRates) expected.push_back(std::to_string(row.rate));
    for (const char* skin : {"/skin/ConifgENRes/skin.xml", "/skin/ConifgRes/skin.xml"}) {
        SCOPED_TRACE(skin);
        // A file that cannot be opened leaves the text empty, and the search for the combo below
        // then fails the test.
        std::ifstream file(std::string(K7_SOURCE_DIR) + skin);
        std::stringstream text;
        text << file.rdbuf();
        const std::string xml = text.str();
        const std::size_t start = xml.find("<Combo name=\"BaudRate1\"");
        ASSERT_NE(start, std::string::npos);
        const std::size_t end = xml.find("</Combo>", start);
        ASSERT_NE(end, std::string::npos);
        // Cut down to this one combo so that items of other lists in the skin do not count.
        const std::string combo = xml.substr(start, end - start);
        std::vector<std::string> items;
        const std::string item = "<ListLabelElement text=\"";
        // Each round moves past the tag to the start of the value and searches on from there, so
        // the same item is not found twice.
        for (std::size_t at = combo.find(item); at != std::string::npos;
             at = combo.find(item, at)) {
            at += item.size();
            const std::size_t close = combo.find('"', at);
            ASSERT_NE(close, std::string::npos);
            items.push_back(combo.substr(at, close - at));
        }
        // Compares the order as well as the values, so the table has to list the rates as the
        // drop-down does.
        EXPECT_EQ(items, expected);
    }
}

}  // namespace
}  // namespace serial
