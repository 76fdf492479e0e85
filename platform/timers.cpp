// Timers of window handles, fired by the owning thread's loop.
#include <time.h>

#include <algorithm>
#include <vector>

#include "platform/thread_queue.h"

namespace platform {

using detail::Clock;

namespace {

// The shortest period the system the program was designed against allows.
constexpr UINT kMinimumElapseMs = 10;

}  // namespace

// The period is raised to at least 10 ms, so a request for 3 ms runs every 10. Setting an id that
// exists replaces its timer with a fresh deadline and a new place in the tie order.
bool SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    detail::WindowInfo window;
    if (!detail::LookUpWindow(hwnd, &window)) return false;
    detail::ThreadQueue& owner = *window.owner;
    std::lock_guard lock(owner.mutex);
    // The owner may have ended between the lookup and this lock. The shared pointer in window
    // keeps the queue's memory valid, and this check keeps a timer out of a queue that no thread
    // serves.
    if (!owner.alive) return false;
    const UINT period = std::max(elapseMs, kMinimumElapseMs);
    owner.timers[{hwnd, id}] = detail::Timer{
        period, proc, Clock::now() + std::chrono::milliseconds(period), owner.timerOrder++};
    owner.ArmTimerLocked();
    return true;
}

bool KillTimer(HWND hwnd, UINT_PTR id) {
    detail::WindowInfo window;
    if (!detail::LookUpWindow(hwnd, &window)) return false;
    detail::ThreadQueue& owner = *window.owner;
    std::lock_guard lock(owner.mutex);
    if (owner.timers.erase({hwnd, id}) == 0) return false;
    owner.ArmTimerLocked();
    return true;
}

namespace detail {

// Works in two steps: collect the due timers under the lock, then take each one up again and call
// it with the lock released, so a procedure may itself set or kill timers.
void FireDueTimers(ThreadQueue& queue) {
    struct Due {
        TimerKey key;
        Clock::time_point due;
        std::uint64_t order;
    };
    std::vector<Due> due;
    const auto now = Clock::now();
    {
        std::lock_guard lock(queue.mutex);
        for (const auto& [key, timer] : queue.timers) {
            if (timer.due <= now && queue.runningTimers.count(key) == 0) {
                due.push_back({key, timer.due, timer.order});
            }
        }
        if (due.empty()) {
            // Should the descriptor's deadline have passed with nothing due, set it anew so that
            // it stops polling readable.
            const auto nowNs =
                std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch())
                    .count();
            if (queue.armedNs != 0 && queue.armedNs <= nowNs) {
                // No real target is negative, so -1 gets ArmTimerLocked past its "already set"
                // test.
                queue.armedNs = -1;
                queue.ArmTimerLocked();
            }
            return;
        }
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Due& entry : due) {
        TIMERPROC proc = nullptr;
        {
            std::lock_guard lock(queue.mutex);
            // An earlier procedure may have killed or replaced this timer.
            auto it = queue.timers.find(entry.key);
            // A replaced timer fails the test against now, which was read before the pass began;
            // that also keeps a timer to one call per pass. The last test matters when a procedure
            // runs a nested pass.
            if (it == queue.timers.end() || it->second.due > now ||
                queue.runningTimers.count(entry.key) != 0) {
                continue;
            }
            proc = it->second.proc;
            // Counted from the present, not from the old deadline, so missed periods are not made
            // up: a 10 ms timer served 35 ms late fires once, then is due 10 ms later.
            it->second.due = Clock::now() + std::chrono::milliseconds(it->second.elapseMs);
            // While the key is in this set, nested passes skip the timer and ArmTimerLocked leaves
            // it out, so a slow procedure is not entered again.
            queue.runningTimers.insert(entry.key);
            queue.ArmTimerLocked();
        }
        const HWND hwnd = entry.key.first;
        const UINT_PTR id = entry.key.second;
        if (proc != nullptr) {
            proc(hwnd, WM_TIMER, id, TickCount());
        } else {
            Deliver({hwnd, WM_TIMER, id, 0});
        }
        std::lock_guard lock(queue.mutex);
        // The key goes even if the timer was killed meanwhile. If the call outlasted the period,
        // the deadline is already past and arming makes the descriptor readable at once.
        queue.runningTimers.erase(entry.key);
        queue.ArmTimerLocked();
    }
}

}  // namespace detail

// The count wraps to 0 after about 49.7 days, so compare two values by unsigned subtraction.
DWORD TickCount() {
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
}

void Sleep(unsigned ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal ends nanosleep early with the rest of the time in left, so the loop sleeps only
    // what remains.
    while (nanosleep(&left, &left) != 0) {
    }
}

}  // namespace platform
