// Serving the calling thread's queue: the plain loop, nested loops and single passes.
#include <sys/epoll.h>

#include <cerrno>

#include "platform/thread_queue.h"

namespace platform {

using detail::ThreadQueue;

namespace {

// How often a nested loop looks at done() when nothing arrives (it may be turned by another
// thread, which has no way to wake this one).
constexpr int kNestedCheckMs = 10;

enum class Pass { Idle, MoreWaiting, QuitWaiting, QuitTaken };

// One pass: sent messages first, then the posted ones that were waiting when the pass began (so
// a handler that posts again cannot keep the pass going), then WM_QUIT once nothing else waits,
// then the timers that are due. Idle when nothing was left at its end, MoreWaiting when messages
// came meanwhile (the caller goes round again without waiting).
Pass ServeOnce(ThreadQueue& queue, bool takeQuit, int* exitCode) {
    detail::ServeSentMessages(queue);
    std::size_t batch = 0;
    {
        std::lock_guard lock(queue.mutex);
        batch = queue.posted.size();
    }
    for (; batch > 0; --batch) {
        detail::PostedMessage message;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.posted.empty()) break;
            message = queue.posted.front();
            queue.posted.pop_front();
        }
        detail::Deliver(message);
        detail::ServeSentMessages(queue);
    }
    {
        std::lock_guard lock(queue.mutex);
        if (queue.quit && queue.posted.empty() && queue.sent.empty()) {
            if (!takeQuit) return Pass::QuitWaiting;
            queue.quit = false;
            if (exitCode != nullptr) *exitCode = queue.quitCode;
            queue.SettleWakeLocked();
            return Pass::QuitTaken;
        }
    }
    detail::FireDueTimers(queue);
    std::lock_guard lock(queue.mutex);
    return queue.SettleWakeLocked() ? Pass::MoreWaiting : Pass::Idle;
}

void WaitForWork(ThreadQueue& queue, int timeoutMs) {
    epoll_event event{};
    epoll_wait(queue.epollFd, &event, 1, timeoutMs);
}

bool QuitWaiting(ThreadQueue& queue) {
    std::lock_guard lock(queue.mutex);
    return queue.quit;
}

}  // namespace

void PostQuitMessage(int exitCode) {
    ThreadQueue& queue = detail::CurrentQueue();
    std::lock_guard lock(queue.mutex);
    queue.quit = true;
    queue.quitCode = exitCode;
    queue.UpdateWakeLocked();
}

bool DispatchPending(int* exitCode) {
    return ServeOnce(detail::CurrentQueue(), true, exitCode) != Pass::QuitTaken;
}

int RunMessageLoop() {
    ThreadQueue& queue = detail::CurrentQueue();
    if (queue.driver != nullptr) return queue.driver->Run();
    for (;;) {
        int exitCode = 0;
        const Pass pass = ServeOnce(queue, true, &exitCode);
        if (pass == Pass::QuitTaken) return exitCode;
        if (pass == Pass::Idle) WaitForWork(queue, -1);
    }
}

void RunNestedLoop(const std::function<bool()>& done) {
    ThreadQueue& queue = detail::CurrentQueue();
    if (queue.driver != nullptr) {
        queue.driver->RunNested(done);
        return;
    }
    while (!done() && !QuitWaiting(queue)) {
        const Pass pass = ServeOnce(queue, false, nullptr);
        if (pass == Pass::QuitWaiting || done()) return;
        if (pass == Pass::Idle) WaitForWork(queue, kNestedCheckMs);
    }
}

UINT QueueStatus() {
    ThreadQueue& queue = detail::CurrentQueue();
    const auto now = detail::Clock::now();
    std::lock_guard lock(queue.mutex);
    UINT status = 0;
    if (!queue.posted.empty() || queue.quit) status |= QS_POSTMESSAGE;
    if (!queue.sent.empty()) status |= QS_SENDMESSAGE;
    for (const auto& [key, timer] : queue.timers) {
        if (timer.due <= now && queue.runningTimers.count(key) == 0) status |= QS_TIMER;
    }
    return status;
}

int QueueWaitFd() {
    return detail::CurrentQueue().epollFd;
}

void SetLoopDriver(LoopDriver* driver) {
    detail::CurrentQueue().driver = driver;
}

}  // namespace platform
