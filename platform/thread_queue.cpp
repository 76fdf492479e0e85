#include "platform/thread_queue.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <new>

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
    const bool work = !posted.empty() || !sent.empty() || quit;
    if (work && !wakeSet) {
        WriteCounter(wakeFd);
        wakeSet = true;
    } else if (!work && wakeSet) {
        ReadCounter(wakeFd);
        wakeSet = false;
    }
}

void ThreadQueue::ArmTimerLocked() {
    itimerspec deadline{};
    bool any = false;
    Clock::time_point earliest{};
    for (const auto& [key, timer] : timers) {
        if (runningTimers.count(key) != 0) continue;
        if (!any || timer.due < earliest) earliest = timer.due;
        any = true;
    }
    if (any) {
        // steady_clock is CLOCK_MONOTONIC here, so its epoch count is the absolute time.
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(earliest.time_since_epoch())
                .count();
        deadline.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
        deadline.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
        if (deadline.it_value.tv_sec == 0 && deadline.it_value.tv_nsec == 0)
            deadline.it_value.tv_nsec = 1;
    }
    // Setting the time also clears expirations already counted, so the descriptor polls
    // readable only for the deadline set here.
    timerfd_settime(timerFd, TFD_TIMER_ABSTIME, &deadline, nullptr);
}

void ThreadQueue::PulseReply() {
    WriteCounter(replyFd);
}

void ThreadQueue::DrainReply() {
    ReadCounter(replyFd);
}

namespace {

// Ends a queue with its thread: its windows go, and senders still waiting on it get 0.
void EndQueue(const std::shared_ptr<ThreadQueue>& queue) {
    DropWindowsOf(queue.get());
    std::deque<std::shared_ptr<SentMessage>> orphans;
    {
        std::lock_guard lock(queue->mutex);
        queue->alive = false;
        orphans.swap(queue->sent);
        for (auto& sent : orphans) {
            sent->state = SentMessage::State::Done;
            sent->result = 0;
        }
        queue->posted.clear();
        queue->timers.clear();
        queue->UpdateWakeLocked();
    }
    for (auto& sent : orphans) sent->sender->PulseReply();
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
