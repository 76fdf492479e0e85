// Internal: the per-thread message queue behind message_queue.h, and the registry of live window
// handles. Handles are tokens, never pointers: a stale handle is only ever looked up, so a
// message to a destroyed window is dropped instead of reaching freed memory.
#pragma once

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

// A cross-thread send. The state is guarded by the receiver's mutex; the sender keeps the record
// (and the receiver a copy while it runs), so whichever side leaves first nothing dangles.
struct SentMessage {
    enum class State { Queued, Running, Done };
    PostedMessage message;
    State state = State::Queued;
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
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    std::map<TimerKey, Timer> timers;
    std::set<TimerKey> runningTimers;
    std::uint64_t timerOrder = 0;

    // wakeFd is readable exactly while messages or WM_QUIT wait; timerFd at the earliest
    // deadline; epollFd combines both for QueueWaitFd. replyFd is a pulse for a thread waiting in
    // a send: a reply came or a message was sent to it.
    int wakeFd = -1;
    int timerFd = -1;
    int epollFd = -1;
    int replyFd = -1;
    bool wakeSet = false;

    LoopDriver* driver = nullptr;  // touched by the owning thread only

    // Call with mutex held after any change of posted, sent or quit.
    void UpdateWakeLocked();
    // Call with mutex held after any change of timers or runningTimers.
    void ArmTimerLocked();
    void PulseReply();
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

// Serves the messages sent to the calling thread's queue that wait now.
void ServeSentMessages(ThreadQueue& queue);
// Fires the calling thread's timers that are due now, each at most once.
void FireDueTimers(ThreadQueue& queue);
// Calls the handler of a live handle; 0 for a handle that is gone.
LRESULT Deliver(const PostedMessage& message);

}  // namespace platform::detail
