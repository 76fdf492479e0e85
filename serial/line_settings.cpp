/*
 * Translates between the device control block and termios2, and judges whether a driver accepted
 * what it was given. LineFromDcb checks the block, puts the line into raw mode and then adds rate,
 * frame and flow control; DcbFromLine reads the same bits back. LineTook compares the asked line
 * with the one read back, exactly for frame and flow bits and with a tolerance for the rate. These
 * functions only change the structures passed to them, so applying a line to a device is left to
 * the caller.
 */
#include "serial/line_settings.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdint>

namespace serial {

namespace {

struct StandardRate {
    DWORD rate;
    unsigned code;
};

constexpr StandardRate kStandardRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// Bits that LineFromDcb clears before setting its own and that LineTook compares exactly. The rate
// bits are left out because a rate may come back slightly different or under another code. A new
// frame or flow bit has to be added here too, or an old setting would survive and a refusal go
// unnoticed.
constexpr unsigned kFrameBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
constexpr unsigned kInputBits = IXON | IXOFF | INPCK;

// The rate in bits per second, whichever way the line states it: a standard code is looked up in
// the table, while BOTHER or a code missing from it falls back to c_ospeed.
DWORD RateOf(const termios2& t) {
    const unsigned code = t.c_cflag & CBAUD;
    if (code == BOTHER) return t.c_ospeed;
    for (const auto& standard : kStandardRates) {
        if (standard.code == code) return standard.rate;
    }
    return t.c_ospeed;
}

void SetRate(termios2* t, DWORD rate) {
    // Zero in the input rate bits is B0, which there means the same rate as the output.
    t->c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));  // input rate follows the output rate
    // BOTHER stays for a rate outside the table, such as 250000, and tells the kernel to take the
    // number from c_ospeed.
    unsigned code = BOTHER;
    for (const auto& standard : kStandardRates) {
        if (standard.rate == rate) code = standard.code;
    }
    t->c_cflag |= code;
    t->c_ospeed = rate;
    t->c_ispeed = rate;
}

}  // namespace

void MakeRawLine(termios2* t) {
    t->c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                    IXANY | IMAXBEL | IUCLC | IGNPAR);
    t->c_oflag &= ~OPOST;
    t->c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT | ECHOKE | ICANON | ISIG |
                    IEXTEN | XCASE);
    // CREAD turns the receiver on; CLOCAL ignores the carrier line, so a device that does not
    // raise it can still be used.
    t->c_cflag |= CREAD | CLOCAL;
    t->c_cc[VMIN] = 1;
    t->c_cc[VTIME] = 0;
}

bool LineFromDcb(const DCB& dcb, termios2* t) {
    const bool fiveBits = dcb.ByteSize == 5;
    // Everything is checked before the line is touched, so a refused block leaves *t unchanged.
    // The size check also keeps the index into kSizes within 0 to 3.
    if (dcb.BaudRate == 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY ||
        dcb.StopBits > TWOSTOPBITS || (fiveBits && dcb.StopBits == TWOSTOPBITS) ||
        (!fiveBits && dcb.StopBits == ONE5STOPBITS) || dcb.fDtrControl > DTR_CONTROL_ENABLE ||
        dcb.fRtsControl > RTS_CONTROL_HANDSHAKE) {
        errno = EINVAL;
        return false;
    }
    // Must come before the flow bits are set below, since it clears IXON and IXOFF.
    MakeRawLine(t);
    SetRate(t, dcb.BaudRate);
    static constexpr unsigned kSizes[] = {CS5, CS6, CS7, CS8};
    t->c_cflag &= ~kFrameBits;
    // The table starts at 5 data bits: a ByteSize of 7 gives index 2, CS7.
    t->c_cflag |= kSizes[dcb.ByteSize - 5];
    switch (dcb.Parity) {
        case ODDPARITY:
            t->c_cflag |= PARENB | PARODD;
            break;
        case EVENPARITY:
            t->c_cflag |= PARENB;
            break;
        case MARKPARITY:
            // With CMSPAR the parity bit is constant and PARODD selects its value: set for mark,
            // clear for space.
            t->c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case SPACEPARITY:
            t->c_cflag |= PARENB | CMSPAR;
            break;
        default:
            break;
    }
    // 1.5 stop bits are what a UART sends for "two" with 5 data bits.
    if (dcb.StopBits != ONESTOPBIT) t->c_cflag |= CSTOPB;
    // CRTSCTS covers both directions in one bit, so asking for either side turns on both. A block
    // with fOutxCtsFlow and RTS_CONTROL_ENABLE therefore reads back with RTS_CONTROL_HANDSHAKE.
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) t->c_cflag |= CRTSCTS;
    t->c_iflag &= ~kInputBits;
    if (dcb.fParity && dcb.Parity != NOPARITY) t->c_iflag |= INPCK;
    if (dcb.fOutX) t->c_iflag |= IXON;
    if (dcb.fInX) t->c_iflag |= IXOFF;
    return true;
}

void DcbFromLine(const termios2& t, bool modemLinesKnown, int modemLines, DCB* dcb) {
    dcb->BaudRate = RateOf(t);
    switch (t.c_cflag & CSIZE) {
        case CS5:
            dcb->ByteSize = 5;
            break;
        case CS6:
            dcb->ByteSize = 6;
            break;
        case CS7:
            dcb->ByteSize = 7;
            break;
        default:
            dcb->ByteSize = 8;
            break;
    }
    // PARENB is tested first because PARODD and CMSPAR mean nothing while parity is off.
    if ((t.c_cflag & PARENB) == 0) {
        dcb->Parity = NOPARITY;
    } else if ((t.c_cflag & CMSPAR) != 0) {
        dcb->Parity = (t.c_cflag & PARODD) != 0 ? MARKPARITY : SPACEPARITY;
    } else {
        dcb->Parity = (t.c_cflag & PARODD) != 0 ? ODDPARITY : EVENPARITY;
    }
    if ((t.c_cflag & CSTOPB) == 0) {
        dcb->StopBits = ONESTOPBIT;
    } else {
        // One CSTOPB bit stands for both codes, so the data bits decide; ByteSize must already be
        // set above.
        dcb->StopBits = dcb->ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    }
    dcb->fParity = (t.c_iflag & INPCK) != 0;
    dcb->fOutxCtsFlow = (t.c_cflag & CRTSCTS) != 0;
    dcb->fOutX = (t.c_iflag & IXON) != 0;
    dcb->fInX = (t.c_iflag & IXOFF) != 0;
    // A line without modem lines (a pseudo-terminal) counts as having them raised.
    if (dcb->fOutxCtsFlow) {
        dcb->fRtsControl = RTS_CONTROL_HANDSHAKE;
    } else {
        dcb->fRtsControl = !modemLinesKnown || (modemLines & TIOCM_RTS) != 0 ? RTS_CONTROL_ENABLE
                                                                             : RTS_CONTROL_DISABLE;
    }
    dcb->fDtrControl = !modemLinesKnown || (modemLines & TIOCM_DTR) != 0 ? DTR_CONTROL_ENABLE
                                                                         : DTR_CONTROL_DISABLE;
}

bool LineTook(const termios2& asked, const termios2& taken) {
    if ((taken.c_cflag & kFrameBits) != (asked.c_cflag & kFrameBits) ||
        (taken.c_iflag & kInputBits) != (asked.c_iflag & kInputBits)) {
        return false;
    }
    const DWORD want = RateOf(asked);
    const DWORD got = RateOf(taken);
    // Subtracting the smaller from the larger keeps the unsigned result from wrapping, and 64 bits
    // leave room for the multiplication by 50.
    const std::uint64_t difference = want > got ? want - got : got - want;
    // Asked for 9600, a driver may be off by 192, as 192 * 50 = 9600; 193 gives 9650 and is
    // refused.
    return difference * 50 <= want;  // within 2 %, what an asynchronous line tolerates
}

}  // namespace serial
