/*
 * Gives the serial tests a real line to work on: a pseudo-terminal whose master the test drives,
 * while the port opens the slave through the path that config.ini maps to its number. What the
 * port sends to its window ends in Owner::HandleMessage, which copies the bytes into a record the
 * tests read back. PumpUntil serves the thread's messages until a condition holds, so a test that
 * waits without it keeps a sender stuck in its send. Watchdog covers calls that could then block
 * for good by ending the process.
 */
#include "tests/serial/serial_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "platform/profile.h"
#include "serial/serial_messages.h"

namespace serialtest {

Pty::Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("no slave name");
    slavePath_ = name;
    // This second opening keeps the slave side in use when the port closes its own, so the master
    // is not hung up between two openings. O_NOCTTY keeps the line from becoming the process's
    // controlling terminal.
    slave_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("slave does not open");
}

Pty::~Pty() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

void Pty::Send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write may take only part of the bytes, so the loop goes on from what was taken. An
        // interrupted write is tried again.
        const ssize_t put = write(master_, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno != EINTR) {
            throw std::runtime_error("far end cannot send");
        }
    }
}

std::string Pty::Receive(std::size_t count, std::chrono::milliseconds timeout) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    while (got.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{master_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, which alone decides
        // when to give up.
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        // Takes whatever one read gives, so the result can be longer than count.
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

int Pty::SlaveWaiting() const {
    int waiting = 0;
    if (ioctl(slave_, FIONREAD, &waiting) != 0) return -1;
    return waiting;
}

void Pty::CloseMaster() {
    if (master_ >= 0) close(master_);
    // Marks the descriptor as gone, so the destructor does not close a number that may by then
    // belong to another file.
    master_ = -1;
}

TempConfig::TempConfig() : folder_("serial-test"), path_(folder_.Path("config.ini")) {}

void TempConfig::Map(int portNumber, const std::string& devicePath) {
    if (!platform::WritePrivateProfileString("Ports", "COM" + std::to_string(portNumber),
                                             devicePath, path_)) {
        throw std::runtime_error("config.ini cannot be written");
    }
}

void TempConfig::WriteText(const std::string& text) {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("config.ini cannot be written");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

Owner::Owner() : hwnd_(platform::CreateWindowHandle(this)) {}

Owner::~Owner() {
    platform::DestroyWindowHandle(hwnd_);
}

platform::LRESULT Owner::HandleMessage(platform::UINT msg, platform::WPARAM wParam,
                                       platform::LPARAM lParam) {
    Received record{msg, wParam, lParam, {}};
    if (msg == serial::WM_SERIAL_DATA) {
        char* bytes = reinterpret_cast<char*>(wParam);
        // Copied here because the record must outlive the sender's buffer. The zero goes to index
        // lParam, so the sender has to provide one byte more than it counts: 4095 bytes need a
        // buffer of 4096.
        record.bytes.assign(bytes, static_cast<std::size_t>(lParam));
        bytes[lParam] = '\0';
    }
    if (onMessage) onMessage(record);
    messages_.push_back(std::move(record));
    ++handled_;
    return 0;
}

std::vector<Received> Owner::DataMessages() const {
    std::vector<Received> data;
    for (const Received& m : messages_) {
        if (m.msg == serial::WM_SERIAL_DATA) data.push_back(m);
    }
    return data;
}

std::string Owner::DataBytes() const {
    std::string bytes;
    for (const Received& m : messages_) {
        if (m.msg == serial::WM_SERIAL_DATA) bytes += m.bytes;
    }
    return bytes;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool met = done();
    if (!met) {
        platform::RunNestedLoop([&] {
            // The condition is looked at before the clock, so one that comes true at the last
            // check still counts as met.
            met = done();
            return met || std::chrono::steady_clock::now() >= deadline;
        });
    }
    return met;
}

struct Watchdog::State {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread thread;
};

Watchdog::Watchdog(std::chrono::milliseconds bound, std::string what)
    : state_(std::make_unique<State>()) {
    State* state = state_.get();
    state->thread = std::thread([state, bound, what = std::move(what)] {
        std::unique_lock lock(state->mutex);
        // The predicate makes a call that returned before this thread began to wait end the wait
        // at once.
        if (!state->finished.wait_for(lock, bound, [state] { return state->done; })) {
            std::fprintf(stderr, "FAILED: %s did not return within %lld ms\n", what.c_str(),
                         static_cast<long long>(bound.count()));
            std::fflush(stderr);
            // Leaves without running destructors, since one of them could wait for the very call
            // that is stuck.
            std::_Exit(1);
        }
    });
}

Watchdog::~Watchdog() {
    {
        // Setting the flag under the mutex means the thread cannot miss it between its check and
        // its sleep. The join must come before state_ is freed, because the thread uses it.
        std::lock_guard lock(state_->mutex);
        state_->done = true;
    }
    state_->finished.notify_all();
    state_->thread.join();
}

std::chrono::nanoseconds ProcessCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::string SystemText(int error) {
    char buffer[256] = {};
    // GNU flavour returns the text; the XSI one fills the buffer.
    const auto result = strerror_r(error, buffer, sizeof buffer);
    if constexpr (std::is_same_v<decltype(result), const int>) {
        return buffer;
    } else {
        return result;
    }
}

}  // namespace serialtest
