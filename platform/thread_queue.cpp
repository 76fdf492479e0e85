#include "platform/thread_queue.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <new>
#include <vector>

namespace platform::detail {

namespace {

void WriteCounter(int fd) {
    const std::uint64_t one = 1;
    while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void ReadCounter(int fd) {
    std::uint64_t count = 0;
    while (read(fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

}  // namespace

ThreadQueue::ThreadQueue() {
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    replyFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    if (wakeFd < 0 || replyFd < 0 || timerFd < 0 || epollFd < 0) throw std::bad_alloc();
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = wakeFd;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &ev);
    ev.data.fd = timerFd;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, timerFd, &ev);
}

ThreadQueue::~ThreadQueue() {
    close(epollFd);
    close(timerFd);
    close(replyFd);
    close(wakeFd);
}

void ThreadQueue::UpdateWakeLocked() {
    sentWaiting.store(!sent.empty());
    if (!wakeSet && (!posted.empty() || !sent.empty() || quit)) {
        WriteCounter(wakeFd);
        wakeSet = true;
    }
}

bool ThreadQueue::SettleWakeLocked() {
    // Cleared only here, once a pass is over, so a message that comes while the owner is still
    // busy finds the descriptor set and costs its sender no write and the owner no wait.
    const bool work = !posted.empty() || !sent.empty() || quit;
    if (!work && wakeSet) {
        ReadCounter(wakeFd);
        wakeSet = false;
    }
    return work;
}

void ThreadQueue::ArmTimerLocked() {
    bool any = false;
    Clock::time_point earliest{};
    for (const auto& [key, timer] : timers) {
        if (runningTimers.count(key) != 0) continue;
        if (!any || timer.due < earliest) earliest = timer.due;
        any = true;
    }
    // steady_clock is CLOCK_MONOTONIC here, so its epoch count is the absolute time.
    std::int64_t target = 0;
    if (any) {
        target = std::chrono::duration_cast<std::chrono::nanoseconds>(earliest.time_since_epoch())
                     .count();
        if (target <= 0) target = 1;
    }
    if (target == armedNs) return;  // already set so: no call for every pass of the loop
    armedNs = target;
    itimerspec deadline{};
    deadline.it_value.tv_sec = static_cast<time_t>(target / 1000000000);
    deadline.it_value.tv_nsec = static_cast<long>(target % 1000000000);
    // Setting the time also clears expirations already counted, so the descriptor polls
    // readable only for the deadline set here.
    timerfd_settime(timerFd, TFD_TIMER_ABSTIME, &deadline, nullptr);
}

void ThreadQueue::PulseReplyIfWaiting() {
    // Pairs with the store of replyWaiting and the look at the state in the waiting send: either
    // the waiter sees the change, or this sees the waiter and wakes it.
    if (replyWaiting.load()) WriteCounter(replyFd);
}

void ThreadQueue::DrainReply() {
    ReadCounter(replyFd);
}

namespace {

// Ends a queue with its thread: its windows go, and senders still waiting on it get 0.
void EndQueue(const std::shared_ptr<ThreadQueue>& queue) {
    DropWindowsOf(queue.get());
    std::vector<std::shared_ptr<ThreadQueue>> senders;
    {
        std::lock_guard lock(queue->mutex);
        queue->alive = false;
        for (SentMessage* sent : queue->sent) {
            senders.push_back(sent->sender);  // the record may go once it is Done
            sent->result = 0;
            sent->state.store(SentMessage::State::Done);
        }
        queue->sent.clear();
        queue->posted.clear();
        queue->timers.clear();
        queue->SettleWakeLocked();
        queue->sentWaiting.store(false);
    }
    for (auto& sender : senders) sender->PulseReplyIfWaiting();
}

struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        if (queue) EndQueue(queue);
    }
};

thread_local QueueHolder holder;

}  // namespace

std::shared_ptr<ThreadQueue> CurrentQueueShared() {
    if (!holder.queue) holder.queue = std::make_shared<ThreadQueue>();
    return holder.queue;
}

ThreadQueue& CurrentQueue() {
    return *CurrentQueueShared();
}

}  // namespace platform::detail
