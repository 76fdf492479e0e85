// Time limits of poll-based waits: a deadline on the monotonic clock and the milliseconds left.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

using DeadlineClock = std::chrono::steady_clock;

// The milliseconds from now until deadline, rounded up so that a wait for them never ends before
// it, at most INT_MAX; 0 once it has passed.
int MsLeftUntil(DeadlineClock::time_point deadline, DeadlineClock::time_point now);

class Deadline {
  public:
    // limitMs from now; a negative limit never passes.
    static Deadline After(std::int64_t limitMs);
    static Deadline Never() { return Deadline(); }

    // A poll time-out: -1 for a deadline that never passes, 0 once it has passed, else the
    // milliseconds left.
    int MsLeft() const;

  private:
    Deadline() = default;

    bool never_ = true;
    DeadlineClock::time_point at_{};
};

}  // namespace platform
