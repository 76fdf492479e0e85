// The line settings calls of the device, over termios2 (serial/line_settings.h).
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "serial/comm_device.h"
#include "serial/line_settings.h"

namespace serial {

namespace {

void SetModemLine(int fd, int line, bool raised) {
    // A pseudo-terminal has no modem lines; that is no failure.
    (void)ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &line);
}

}  // namespace

bool CommDevice::MakeRaw() {
    termios2 line{};
    if (ioctl(fd_, TCGETS2, &line) != 0) return false;
    MakeRawLine(&line);
    return ioctl(fd_, TCSETS2, &line) == 0;
}

bool CommDevice::GetCommState(DCB* dcb) {
    if (!CheckOpen()) return false;
    termios2 line{};
    if (ioctl(fd_, TCGETS2, &line) != 0) return false;
    int modemLines = 0;
    const bool known = ioctl(fd_, TIOCMGET, &modemLines) == 0;
    DcbFromLine(line, known, modemLines, dcb);
    return true;
}

bool CommDevice::SetCommState(const DCB& dcb) {
    if (!CheckOpen()) return false;
    termios2 before{};
    if (ioctl(fd_, TCGETS2, &before) != 0) return false;
    termios2 asked = before;
    if (!LineFromDcb(dcb, &asked)) return false;
    if (ioctl(fd_, TCSETS2, &asked) != 0) return false;
    // A driver takes what it can and keeps quiet about the rest: read back and compare, and
    // leave the line as it was when it did not take it all.
    termios2 taken{};
    if (ioctl(fd_, TCGETS2, &taken) != 0) return false;
    if (!LineTook(asked, taken)) {
        (void)ioctl(fd_, TCSETS2, &before);
        errno = EINVAL;
        return false;
    }
    if ((asked.c_cflag & CRTSCTS) == 0) {
        SetModemLine(fd_, TIOCM_RTS, dcb.fRtsControl == RTS_CONTROL_ENABLE);
    }
    SetModemLine(fd_, TIOCM_DTR, dcb.fDtrControl == DTR_CONTROL_ENABLE);
    return true;
}

}  // namespace serial
