// The milliseconds a poll may wait before a deadline.
#include "platform/deadline.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using platform::Deadline;
using platform::DeadlineClock;
using platform::MsLeftUntil;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// One row pairs the time from now to the deadline, negative once it has passed, with the
// milliseconds expected.
struct LeftCase {
    DeadlineClock::duration ahead;  // of the deadline over now
    int left;
};

TEST(MsLeftUntil, RoundsUpSoAWaitNeverEndsEarly) {
    // A part of a millisecond counts as a whole one: 1500 us gives 2, since a wait of 1 ms would
    // end 500 us too soon.
    const LeftCase cases[] = {
        {milliseconds(250), 250},
        {microseconds(1), 1},
        {microseconds(1500), 2},
        {microseconds(2000), 2},
        {DeadlineClock::duration::zero(), 0},
        {milliseconds(-5), 0},
        {std::chrono::hours(24 * 365), INT_MAX},  // more than a poll can take
    };
    // The current time is passed in, so the results do not depend on the real clock.
    const DeadlineClock::time_point now{std::chrono::hours(1000)};
    for (const LeftCase& c : cases) {
        EXPECT_EQ(MsLeftUntil(now + c.ahead, now), c.left)
            << std::chrono::duration_cast<microseconds>(c.ahead).count() << " us";
    }
}

TEST(Deadline, NeverPassesForNegativeOrHugeLimits) {
    // Poll takes a timeout of -1 as a wait without limit.
    EXPECT_EQ(Deadline::Never().MsLeft(), -1);
    EXPECT_EQ(Deadline::After(-1).MsLeft(), -1);
    EXPECT_EQ(Deadline::After(INT64_MAX).MsLeft(), -1);
}

TEST(Deadline, CountsDownFromItsLimit) {
    EXPECT_EQ(Deadline::After(0).MsLeft(), 0);
    // Time passes between the two calls, so only a range can be checked.
    const int left = Deadline::After(60000).MsLeft();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 60000);
    // This limit, 9223372036 ms, is still a finite deadline, so it gives INT_MAX and not -1.
    EXPECT_EQ(Deadline::After(INT64_MAX / 1000000000).MsLeft(), INT_MAX);
}

}  // namespace
