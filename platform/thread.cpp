#include "platform/thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

struct Thread::Impl {
    std::mutex mutex;
    std::condition_variable ended;
    bool started = false;
    bool done = false;
    unsigned exitCode = 0;
    std::mutex joinMutex;  // one joiner at a time reaps the std::thread
    std::thread thread;
    std::thread::id id;
};

namespace {

// "Highest" is two steps above the normal level, as the system the program was designed
// against counts it. Lowering the nice value needs privilege; without it the hint is dropped.
void ApplyPriority(ThreadPriority priority) {
    if (priority != ThreadPriority::Highest) return;
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0) return;
    (void)setpriority(PRIO_PROCESS, tid, current - 2);
}

}  // namespace

Thread::Thread() : impl_(std::make_unique<Impl>()) {}

Thread::~Thread() {
    Join(-1);
}

bool Thread::Start(std::function<unsigned()> body, ThreadPriority priority) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->started || !body) return false;
    Impl* impl = impl_.get();
    try {
        impl->thread = std::thread([impl, priority, body = std::move(body)] {
            ApplyPriority(priority);
            const unsigned code = body();
            std::lock_guard doneLock(impl->mutex);
            impl->exitCode = code;
            impl->done = true;
            impl->ended.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    impl->id = impl->thread.get_id();
    impl->started = true;
    return true;
}

bool Thread::Started() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->started;
}

bool Thread::Running() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->started && !impl_->done;
}

bool Thread::Join(int timeoutMs) {
    {
        std::unique_lock lock(impl_->mutex);
        if (!impl_->started) return false;
        if (impl_->id == std::this_thread::get_id()) return false;  // own end
        auto isDone = [this] { return impl_->done; };
        if (timeoutMs < 0) {
            impl_->ended.wait(lock, isDone);
        } else if (!impl_->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), isDone)) {
            return false;
        }
    }
    // The body has returned; reaping the thread takes no time.
    std::lock_guard joinLock(impl_->joinMutex);
    if (impl_->thread.joinable()) impl_->thread.join();
    return true;
}

unsigned Thread::ExitCode() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->exitCode;
}

}  // namespace platform
