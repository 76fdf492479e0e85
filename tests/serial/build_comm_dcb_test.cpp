// Reading the definition text into line settings.
#include "serial/build_comm_dcb.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace serial {
namespace {

// Runs BuildCommDCB over definition texts and compares the control block it fills. Good rows state
// the text and the settings expected from it, while the refused rows are bare strings that must
// fail with EINVAL and leave the block alone. The single tests cover what a row cannot show:
// fields the text does not name, values carried over from an earlier call, and null arguments.
struct Good {
    const char* definition;
    DWORD baud;
    BYTE size;
    BYTE parity;
    BYTE stop;
};

class BuildCommDCBReads : public ::testing::TestWithParam<Good> {};

TEST_P(BuildCommDCBReads, EachKey) {
    const Good& c = GetParam();
    DCB dcb;
    ASSERT_TRUE(BuildCommDCB(c.definition, &dcb)) << c.definition;
    EXPECT_EQ(dcb.BaudRate, c.baud);
    EXPECT_EQ(dcb.ByteSize, c.size);
    EXPECT_EQ(dcb.Parity, c.parity);
    EXPECT_EQ(dcb.StopBits, c.stop);
    // fParity has no key of its own: it must follow the parity letter, off for N and on for the
    // other four.
    EXPECT_EQ(dcb.fParity, c.parity != NOPARITY);
}

// Keys match in any case and order, and blanks or tabs may surround them. 4294967295 is the
// largest rate a DWORD holds; one more is among the refused texts.
INSTANTIATE_TEST_SUITE_P(
    Definitions, BuildCommDCBReads,
    ::testing::Values(
        Good{"baud=9600 parity=N data=8 stop=1", 9600, 8, NOPARITY, ONESTOPBIT},
        Good{"baud=115200 parity=E data=7 stop=2", 115200, 7, EVENPARITY, TWOSTOPBITS},
        Good{"baud=1200 parity=o data=6 stop=1", 1200, 6, ODDPARITY, ONESTOPBIT},
        Good{"baud=250000 parity=M data=8 stop=1", 250000, 8, MARKPARITY, ONESTOPBIT},
        Good{"baud=921600 parity=s data=5 stop=1.5", 921600, 5, SPACEPARITY, ONE5STOPBITS},
        // The mode command's two-digit short forms.
        Good{"baud=96 parity=N data=8 stop=1", 9600, 8, NOPARITY, ONESTOPBIT},
        Good{"baud=19 parity=N data=8 stop=1", 19200, 8, NOPARITY, ONESTOPBIT},
        Good{"BAUD=4294967295 Parity=N DATA=8 stop=1", 4294967295u, 8, NOPARITY, ONESTOPBIT},
        // Rate 0 is read; the line refuses it later.
        Good{"baud=0 parity=N data=8 stop=1", 0, 8, NOPARITY, ONESTOPBIT},
        Good{"  stop=2   data=7 baud=2400\tparity=E ", 2400, 7, EVENPARITY, TWOSTOPBITS}));

TEST(BuildCommDCB, SwitchesFlowControlOffAndRaisesRtsAndDtr) {
    DCB dcb;
    // Each field starts at the opposite of what is expected, so a call that left it untouched
    // would fail.
    dcb.fOutxCtsFlow = true;
    dcb.fOutX = true;
    dcb.fInX = true;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    ASSERT_TRUE(BuildCommDCB("baud=9600 parity=N data=8 stop=1", &dcb));
    EXPECT_FALSE(dcb.fOutxCtsFlow);
    EXPECT_FALSE(dcb.fOutX);
    EXPECT_FALSE(dcb.fInX);
    EXPECT_EQ(dcb.fRtsControl, RTS_CONTROL_ENABLE);
    EXPECT_EQ(dcb.fDtrControl, DTR_CONTROL_ENABLE);
}

TEST(BuildCommDCB, KeysLeftOutKeepTheirValuesAnd110BaudTakesTwoStopBits) {
    DCB dcb;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    // With no stop key, 110 baud alone brings two stop bits, while size and parity stay as set
    // above.
    ASSERT_TRUE(BuildCommDCB("baud=110", &dcb));
    EXPECT_EQ(dcb.BaudRate, 110u);
    EXPECT_EQ(dcb.ByteSize, 7);
    EXPECT_EQ(dcb.Parity, EVENPARITY);
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
    // The block still holds two stop bits from the call before, so one stop bit can come only from
    // the text: a written stop key beats the 110 baud rule.
    ASSERT_TRUE(BuildCommDCB("baud=110 stop=1", &dcb));
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
}

class BuildCommDCBRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(BuildCommDCBRefuses, AndLeavesTheBlockAsItWas) {
    DCB dcb;
    // Most refused texts begin with a valid baud=9600. Storing values while still reading would
    // leave 9600 here, so the whole text has to be checked before the block changes.
    dcb.BaudRate = 4800;
    dcb.ByteSize = 7;
    errno = 0;
    EXPECT_FALSE(BuildCommDCB(GetParam(), &dcb)) << GetParam();
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(dcb.BaudRate, 4800u);
    EXPECT_EQ(dcb.ByteSize, 7);
}

// 4294967296 is 2^32 and would wrap to 0 in a DWORD, a rate that is otherwise accepted, so the
// range check must come before the narrowing. Text with no key at all is refused as well.
INSTANTIATE_TEST_SUITE_P(
    BadText, BuildCommDCBRefuses,
    ::testing::Values(
        // A frame code with letters where digits belong ('x' - '0' is 72).
        "baud=9600 parity=N data=72 stop=1", "baud=9600 parity=N data=x stop=1",
        "baud=9600 parity=N data=8 stop=b", "baud=96OO parity=N data=8 stop=1",
        // Out of range or unknown.
        "baud=9600 parity=N data=4 stop=1", "baud=9600 parity=N data=9 stop=1",
        "baud=9600 parity=N data=8 stop=0", "baud=9600 parity=N data=8 stop=3",
        "baud=9600 parity=X data=8 stop=1", "baud=9600 parity=NN data=8 stop=1",
        "baud=-9600 parity=N data=8 stop=1", "baud=4294967296 parity=N data=8 stop=1",
        "baud=99999999999 parity=N data=8 stop=1", "baud=9600 parity=N data=8 stop=1 flow=x",
        // Malformed.
        "baud=9600 parity= data=8 stop=1", "baud= parity=N data=8 stop=1", "", "   ", "baud 9600"));

TEST(BuildCommDCB, ReadsTheTextOnlyUpToAZeroParityLetter) {
    // "%c" with a zero parity byte ends the text right after "parity=".
    const char text[] = "baud=9600 parity=\0 data=8 stop=1";
    // The array goes on after the zero, but as a C string it ends there: parity has no value, and
    // data and stop are never seen.
    DCB dcb;
    EXPECT_FALSE(BuildCommDCB(text, &dcb));
}

TEST(BuildCommDCB, RefusesNullArguments) {
    DCB dcb;
    EXPECT_FALSE(BuildCommDCB(nullptr, &dcb));
    EXPECT_FALSE(BuildCommDCB("baud=9600", nullptr));
}

}  // namespace
}  // namespace serial
