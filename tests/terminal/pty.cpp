/*
 * Creates and closes the pseudo-terminal pair. OpenPty fills the caller's PtyPair only once every
 * step has worked, so a failure leaves it untouched, and ClosePty sets both descriptors to -1, so
 * a second call does nothing.
 */
#include "tests/terminal/pty.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testterminal {
namespace {

// Reads the flags first because F_SETFL and F_SETFD replace the whole set. With 0 only
// close-on-exec is added.
bool AddFlags(int fd, int statusFlags) {
    const int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl | statusFlags) < 0) return false;
    const int fdFlags = fcntl(fd, F_GETFD);
    return fdFlags >= 0 && fcntl(fd, F_SETFD, fdFlags | FD_CLOEXEC) >= 0;
}

}  // namespace

bool OpenPty(PtyPair& pty, std::string& error) {
    termios raw{};
    cfmakeraw(&raw);
    // A blocking read on the slave returns as soon as one byte is there, with no timer.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    cfsetispeed(&raw, B115200);
    cfsetospeed(&raw, B115200);
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
        error = std::string("openpty: ") + std::strerror(errno);
        return false;
    }
    char path[256] = {};
    if (ttyname_r(slave, path, sizeof path) != 0 || !AddFlags(master, O_NONBLOCK) ||
        !AddFlags(slave, 0)) {
        error = std::string("pty set-up: ") + std::strerror(errno);
        close(master);
        close(slave);
        return false;
    }
    pty.master = master;
    pty.slave = slave;
    pty.slavePath = path;
    return true;
}

void ClosePty(PtyPair& pty) {
    if (pty.slave >= 0) close(pty.slave);
    if (pty.master >= 0) close(pty.master);
    pty.slave = -1;
    pty.master = -1;
}

}  // namespace testterminal
