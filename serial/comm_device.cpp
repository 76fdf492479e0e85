#include "serial/comm_device.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/deadline.h"

namespace serial {

CommDevice::~CommDevice() {
    // Named with its class because a virtual call in a destructor cannot reach an override anyway.
    CommDevice::Close();
}

bool CommDevice::Open(const std::string& path) {
    Close();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    // Only character devices: a fifo or a plain file is no serial line.
    if (!S_ISCHR(info.st_mode)) {
        errno = ENOTTY;
        return false;
    }
    // Not shared. The lock file comes first, before the opening raises DTR on a line that
    // another program uses. Where no lock file can be written (no folder, no right to write
    // there) the line opens all the same, guarded by flock and TIOCEXCL alone: refusing every
    // port for that would lock the user out of the tool.
    if (lockFile_.Take(lockFolder_, path) == PortLockFile::Outcome::HeldByOther) {
        errno = EBUSY;
        return false;
    }
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FailOpen(-1, errno);
    if (!isatty(fd)) return FailOpen(fd, ENOTTY);
    // Another program that takes flock, or another open in this one, is refused too; TIOCEXCL
    // keeps out later opens of unprivileged programs that take no lock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return FailOpen(fd, EBUSY);
    (void)ioctl(fd, TIOCEXCL);
    fd_ = fd;
    if (!MakeRaw()) {
        const int error = errno;
        Close();
        errno = error;
        return false;
    }
    std::lock_guard guard(mutex_);
    mask_ = 0;
    timeouts_ = COMMTIMEOUTS{};
    serial_icounter_struct counts{};
    countersKnown_ = ioctl(fd_, TIOCGICOUNT, &counts) == 0;
    if (countersKnown_) {
        counters_ =
            Counters{counts.frame, counts.overrun, counts.parity, counts.brk, counts.buf_overrun};
    }
    return true;
}

bool CommDevice::FailOpen(int fd, int error) {
    if (fd >= 0) close(fd);
    lockFile_.Release();
    errno = error;
    return false;
}

bool CommDevice::CheckOpen() const {
    if (fd_ >= 0) return true;
    errno = EBADF;
    return false;
}

void CommDevice::Close() {
    if (fd_ < 0) return;
    const int error = errno;
    // The exclusive flag outlives this descriptor on a terminal that others keep open.
    (void)ioctl(fd_, TIOCNXCL);
    // A serial driver's close waits up to its closing time (30 s by default) for unsent bytes
    // to drain, which a stalled line never does: they are dropped. Only when there are any, as
    // a pseudo-terminal's flush takes what its far end has not read yet.
    int unsent = 0;
    if (ioctl(fd_, TIOCOUTQ, &unsent) == 0 && unsent > 0) (void)ioctl(fd_, TCFLSH, TCOFLUSH);
    close(fd_);
    fd_ = -1;
    lockFile_.Release();
    errno = error;
}

bool CommDevice::SetCommTimeouts(const COMMTIMEOUTS& timeouts) {
    if (!CheckOpen()) return false;
    // A descriptor closed behind our back fails here too.
    if (fcntl(fd_, F_GETFD) < 0) {
        errno = EBADF;
        return false;
    }
    std::lock_guard guard(mutex_);
    timeouts_ = timeouts;
    return true;
}

bool CommDevice::SetCommMask(DWORD mask) {
    if (!CheckOpen()) return false;
    if ((mask & ~EV_ALL) != 0) {
        errno = EINVAL;
        return false;
    }
    std::lock_guard guard(mutex_);
    mask_ = mask;
    return true;
}

bool CommDevice::GetCommMask(DWORD* mask) const {
    if (!CheckOpen()) return false;
    std::lock_guard guard(mutex_);
    *mask = mask_;
    return true;
}

bool CommDevice::PurgeComm(DWORD flags) {
    if (!CheckOpen()) return false;
    const bool input = (flags & (PURGE_RXABORT | PURGE_RXCLEAR)) != 0;
    const bool output = (flags & (PURGE_TXABORT | PURGE_TXCLEAR)) != 0;
    if (!input && !output) return true;
    const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
    return ioctl(fd_, TCFLSH, which) == 0;
}

// Compares the driver's counters with those of the last call and turns each difference into one
// CE_ bit. If parity went from 3 to 5, CE_RXPARITY is set once; the number of errors is lost. The
// lock spans both reading and storing, so two threads do not report the same change.
bool CommDevice::ReadCounters(DWORD* errors) {
    *errors = 0;
    std::lock_guard guard(mutex_);
    if (!countersKnown_) return true;
    serial_icounter_struct counts{};
    if (ioctl(fd_, TIOCGICOUNT, &counts) != 0) return false;
    const Counters now{counts.frame, counts.overrun, counts.parity, counts.brk, counts.buf_overrun};
    if (now.frame != counters_.frame) *errors |= CE_FRAME;
    if (now.overrun != counters_.overrun) *errors |= CE_OVERRUN;
    if (now.parity != counters_.parity) *errors |= CE_RXPARITY;
    if (now.brk != counters_.brk) *errors |= CE_BREAK;
    if (now.bufOverrun != counters_.bufOverrun) *errors |= CE_RXOVER;
    counters_ = now;
    return true;
}

bool CommDevice::ClearCommError(DWORD* errors, COMSTAT* stat) {
    DWORD found = 0;
    COMSTAT status;
    if (!CheckOpen()) return false;
    // The queue sizes only for a caller that wants them: the monitor clears errors at each
    // event without looking at the status.
    if (stat != nullptr) {
        int waiting = 0;
        if (ioctl(fd_, FIONREAD, &waiting) != 0) return false;
        int unsent = 0;
        if (ioctl(fd_, TIOCOUTQ, &unsent) != 0) unsent = 0;
        status.cbInQue = waiting > 0 ? static_cast<DWORD>(waiting) : 0;
        status.cbOutQue = unsent > 0 ? static_cast<DWORD>(unsent) : 0;
    }
    if (!ReadCounters(&found)) return false;
    if (errors != nullptr) *errors = found;
    if (stat != nullptr) *stat = status;
    return true;
}

bool CommDevice::WaitCommEvent(const platform::Event& shutdown, Wake* wake) {
    *wake = Wake::Nothing;
    DWORD mask = 0;
    {
        std::lock_guard guard(mutex_);
        mask = mask_;
    }
    // Shutdown first, so it wins when both are there.
    pollfd fds[2] = {{shutdown.Fd(), POLLIN, 0},
                     {fd_, static_cast<short>((mask & EV_RXCHAR) != 0 ? POLLIN : 0), 0}};
    const int ready = poll(fds, 2, -1);
    if (ready < 0) {
        // A signal ends the wait with Wake::Nothing and success, so the caller has to be ready to
        // call again.
        if (errno == EINTR) return true;
        return false;
    }
    if ((fds[0].revents & POLLIN) != 0 || shutdown.IsSet()) {
        *wake = Wake::Shutdown;
        return true;
    }
    if ((fds[1].revents & POLLNVAL) != 0) {
        errno = EBADF;
        return false;
    }
    // Tested before POLLIN, so a hang-up is reported as a failure even if bytes arrived with it.
    if ((fds[1].revents & (POLLHUP | POLLERR)) != 0) {
        errno = EIO;
        return false;
    }
    if ((fds[1].revents & POLLIN) != 0) *wake = Wake::PortEvent;
    return true;
}

bool CommDevice::ReadFile(char* buffer, DWORD size, DWORD* read) {
    *read = 0;
    if (!CheckOpen()) return false;
    if (size == 0) return true;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, size);
        if (got > 0) {
            *read = static_cast<DWORD>(got);
            return true;
        }
        if (got == 0) {
            // End of file on a terminal: the line has hung up.
            errno = EIO;
            return false;
        }
        if (errno == EINTR) continue;
        // Taken by a purge since they were counted: nothing to read now.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        return false;
    }
}

bool CommDevice::WriteFile(const char* bytes, DWORD count, DWORD* written,
                           const platform::Event* giveUp) {
    *written = 0;
    if (!CheckOpen()) return false;
    COMMTIMEOUTS timeouts;
    {
        std::lock_guard guard(mutex_);
        timeouts = timeouts_;
    }
    // Both factors are 32 bits wide: the sum fits 64 unsigned bits, not always 63.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(timeouts.WriteTotalTimeoutMultiplier) * count +
        timeouts.WriteTotalTimeoutConstant;
    const platform::Deadline deadline =
        limit == 0 ? platform::Deadline::Never()
                   : platform::Deadline::After(
                         static_cast<std::int64_t>(std::min<std::uint64_t>(limit, INT64_MAX)));
    while (*written < count) {
        const WriteStep step = WriteWhatFits(bytes, count, written);
        if (step == WriteStep::Failed) return false;
        if (step == WriteStep::Done) break;
        // The driver's buffer is full: wait for room, the time limit or the give-up.
        const int waitMs = deadline.MsLeft();
        if (waitMs == 0) break;
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {giveUp != nullptr ? giveUp->Fd() : -1, POLLIN, 0}};
        const int ready = poll(fds, 2, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (ready == 0) break;
        if ((fds[1].revents & POLLIN) != 0) break;
        if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            errno = EIO;
            return false;
        }
    }
    return true;
}

bool CommDevice::WriteFileNow(const char* bytes, DWORD count, DWORD* written) {
    *written = 0;
    if (!CheckOpen()) return false;
    // No room now (a full queue, output stopped): what went out is all.
    return WriteWhatFits(bytes, count, written) != WriteStep::Failed;
}

CommDevice::WriteStep CommDevice::WriteWhatFits(const char* bytes, DWORD count, DWORD* written) {
    while (*written < count) {
        const ssize_t put = ::write(fd_, bytes + *written, count - *written);
        if (put > 0) {
            *written += static_cast<DWORD>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return WriteStep::Failed;
        return WriteStep::Full;
    }
    return WriteStep::Done;
}

}  // namespace serial
