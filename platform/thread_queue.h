// Internal: the per-thread message queue behind message_queue.h, and the registry of live window
// handles. Handles are tokens, never pointers: a stale handle is only ever looked up, so a
// message to a destroyed window is dropped instead of reaching freed memory.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "platform/message_queue.h"

namespace platform::detail {

using Clock = std::chrono::steady_clock;

struct ThreadQueue;

struct PostedMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A cross-thread send. The record lives on the sender's stack: the sender does not leave before
// the state is Done (or before it has taken a record that is still Queued back out of the queue),
// and whoever sets Done touches the record no more afterwards. Queued to Running happens under
// the receiver's mutex; Done is published after the result, so a sender that looks without
// the lock sees both.
struct SentMessage {
    enum class State { Queued, Running, Done };
    PostedMessage message;
    std::atomic<State> state{State::Queued};
    LRESULT result = 0;
    std::shared_ptr<ThreadQueue> sender;
};

struct Timer {
    UINT elapseMs;
    TIMERPROC proc;
    Clock::time_point due;
    std::uint64_t order;  // ties between equal deadlines go to the timer set first
};
using TimerKey = std::pair<HWND, UINT_PTR>;

struct ThreadQueue {
    ThreadQueue();
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    std::mutex mutex;
    bool alive = true;  // false once the owning thread has ended
    std::deque<PostedMessage> posted;
    std::deque<SentMessage*> sent;
    bool quit = false;
    int quitCode = 0;
    std::map<TimerKey, Timer> timers;
    std::set<TimerKey> runningTimers;
    std::uint64_t timerOrder = 0;

    // wakeFd is readable while messages or WM_QUIT wait (set by whoever adds the first of them,
    // cleared by the owner when a pass leaves nothing behind); timerFd at the earliest deadline;
    // epollFd combines both for QueueWaitFd. replyFd is a pulse for the owner while it waits in a
    // send (replyWaiting): a reply came or a message was sent to it.
    int wakeFd = -1;
    int timerFd = -1;
    int epollFd = -1;
    int replyFd = -1;
    bool wakeSet = false;
    std::int64_t armedNs = 0;  // the deadline timerFd is set to, 0 when disarmed
    // Mirrors of state kept under mutex, for a thread waiting in a send to look at without it.
    std::atomic<bool> sentWaiting{false};
    std::atomic<bool> replyWaiting{false};

    LoopDriver* driver = nullptr;  // touched by the owning thread only

    // Call with mutex held after adding to posted or sent, or setting quit.
    void UpdateWakeLocked();
    // Call with mutex held when the owner has served what waited, or a sender took its message
    // back: clears wakeFd when nothing is left. True when work waits.
    bool SettleWakeLocked();
    // Call with mutex held after any change of timers or runningTimers.
    void ArmTimerLocked();
    // Wakes the owner when it waits in a send; call after the change it should see.
    void PulseReplyIfWaiting();
    void DrainReply();
};

// The calling thread's queue, made on first use and ended with the thread.
ThreadQueue& CurrentQueue();
std::shared_ptr<ThreadQueue> CurrentQueueShared();

// Handle registry.
struct WindowInfo {
    MessageHandler* handler = nullptr;
    std::shared_ptr<ThreadQueue> owner;
};
bool LookUpWindow(HWND hwnd, WindowInfo* info);
// Removes every handle owned by queue (its thread is ending).
void DropWindowsOf(const ThreadQueue* queue);

// Serves the messages sent to the calling thread's queue that wait now; true when there were any.
bool ServeSentMessages(ThreadQueue& queue);
// Fires the calling thread's timers that are due now, each at most once.
void FireDueTimers(ThreadQueue& queue);
// Calls the handler of a live handle; 0 for a handle that is gone.
LRESULT Deliver(const PostedMessage& message);

}  // namespace platform::detail
