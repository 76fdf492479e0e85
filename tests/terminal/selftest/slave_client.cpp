/*
 * Plays the tool's end of a pseudo-terminal through a non-blocking fd, with poll() bounding the
 * waits. The read calls share Fill(), which moves whatever has arrived into buffer_, and take
 * their results from there, so bytes that came too early are kept for the next call. hungUp_ stays
 * set once the far end is gone and makes Fill() fail at once, while timedOut_ is cleared at the
 * start of each read call.
 */
#include "tests/terminal/selftest/slave_client.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace testterminal::selftest {

SlaveClient::SlaveClient(const std::string& path) {
    // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process.
    // O_NONBLOCK is what makes Write() see EAGAIN instead of hanging on a full line.
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
    termios t{};
    if (tcgetattr(fd_, &t) == 0) {
        // Without raw mode the line discipline would echo the terminal's output back to it and
        // translate line ends, and the tests compare exact bytes.
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
}

SlaveClient::~SlaveClient() {
    Close();
}

void SlaveClient::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool SlaveClient::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        // The line is full: wait for room, up to kBound each time. Bytes already written stay
        // written when this gives up.
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            if (poll(&p, 1, static_cast<int>(kBound.count())) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

bool SlaveClient::Fill(std::chrono::steady_clock::time_point deadline) {
    if (hungUp_) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
        timedOut_ = true;
        return false;
    }
    pollfd p{fd_, POLLIN, 0};
    // The cast rounds down, so 1 is added: with 0.4 ms left, poll() would otherwise get 0 and the
    // caller's loop would spin until the deadline.
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - now).count() + 1;
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return true;  // the next round sees the time
    char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    // Both an end of file and EIO count as a hang-up. Another error, such as EAGAIN, only leads to
    // a further round until the deadline.
    if (n > 0) {
        buffer_.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno == EIO) {
        hungUp_ = true;
        return false;
    }
    return true;
}

std::string SlaveClient::ReadUntil(std::string_view marker, milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    timedOut_ = false;
    size_t at;
    // The buffer is searched before anything is read, so a marker left over from an earlier read
    // is found even with a timeout of 0.
    while ((at = buffer_.find(marker)) == std::string::npos) {
        if (!Fill(deadline)) {
            // Set for a hang-up too, so after this call TimedOut() means that the marker did not
            // come. The bytes handed out are gone from the buffer.
            timedOut_ = true;
            return std::exchange(buffer_, std::string());
        }
    }
    std::string got = buffer_.substr(0, at + marker.size());
    buffer_.erase(0, at + marker.size());
    return got;
}

std::string SlaveClient::ReadBytes(size_t n, milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    timedOut_ = false;
    while (buffer_.size() < n && Fill(deadline)) {
    }
    std::string got = buffer_.substr(0, std::min(n, buffer_.size()));
    buffer_.erase(0, got.size());
    return got;
}

bool SlaveClient::WaitHangUp(std::string* got, milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    timedOut_ = false;
    while (Fill(deadline)) {
    }
    if (got) *got = std::exchange(buffer_, std::string());
    return hungUp_;
}

}  // namespace testterminal::selftest
