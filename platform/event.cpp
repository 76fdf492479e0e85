#include "platform/event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>

#include "platform/deadline.h"

namespace platform {

// The flag under the mutex is the truth; the eventfd mirrors it for poll-based waits.
struct Event::Impl {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool set = false;
    int fd = -1;
};

Event::Event() : impl_(std::make_unique<Impl>()) {
    impl_->fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (impl_->fd < 0) throw std::bad_alloc();
}

Event::~Event() {
    close(impl_->fd);
}

void Event::Set() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->set) return;
    impl_->set = true;
    const std::uint64_t one = 1;
    while (write(impl_->fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    impl_->changed.notify_all();
}

void Event::Reset() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->set) return;
    impl_->set = false;
    std::uint64_t count = 0;
    // One read takes the whole counter back to zero, as the eventfd is not in semaphore mode, and
    // the descriptor stops polling readable.
    while (read(impl_->fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

bool Event::IsSet() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->set;
}

bool Event::Wait(int timeoutMs) const {
    std::unique_lock lock(impl_->mutex);
    if (timeoutMs < 0) {
        // The flag is tested again under the mutex, so a waiter that wakes after a Reset goes back
        // to sleep.
        impl_->changed.wait(lock, [this] { return impl_->set; });
        return true;
    }
    return impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [this] { return impl_->set; });
}

int Event::Fd() const {
    return impl_->fd;
}

int Event::WaitFirst(const Event& first, const Event& second, int timeoutMs) {
    const Deadline deadline = Deadline::After(timeoutMs);
    for (;;) {
        // The flags decide; the descriptors only wake us. A reset between poll and this test
        // simply sends us back to waiting.
        if (first.IsSet()) return 0;
        if (second.IsSet()) return 1;
        const int waitMs = deadline.MsLeft();
        if (waitMs == 0) return -1;
        pollfd fds[2] = {{first.Fd(), POLLIN, 0}, {second.Fd(), POLLIN, 0}};
        if (poll(fds, 2, waitMs) < 0 && errno != EINTR) return -1;
    }
}

}  // namespace platform
