#include "platform/deadline.h"

#include <climits>

namespace platform {

int MsLeftUntil(DeadlineClock::time_point deadline, DeadlineClock::time_point now) {
    if (deadline <= now) return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

Deadline Deadline::After(std::int64_t limitMs) {
    Deadline deadline;
    if (limitMs < 0) return deadline;
    deadline.never_ = false;
    const DeadlineClock::time_point now = DeadlineClock::now();
    // Past the clock's range counts as never.
    const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(
                          DeadlineClock::time_point::max() - now)
                          .count();
    if (limitMs >= room) {
        deadline.never_ = true;
        return deadline;
    }
    deadline.at_ = now + std::chrono::milliseconds(limitMs);
    return deadline;
}

int Deadline::MsLeft() const {
    if (never_) return -1;
    return MsLeftUntil(at_, DeadlineClock::now());
}

}  // namespace platform
