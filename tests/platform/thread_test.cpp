// Threads: exit code, timed join, and the start rules.
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/event.h"

namespace platformtest {
namespace {

using platform::Event;
using platform::Thread;
using platform::ThreadPriority;

// An event holds a thread's body at a known point, so a test can look at the thread while it is
// certainly running and then let it finish. The tests check what Join, ExitCode and the destructor
// promise around that point.
TEST(Threads, JoinTimesOutWhileRunningAndThenGivesTheExitCode) {
    // Declared before the thread because the body uses it by reference; it is then destroyed after
    // the thread.
    Event release;
    Thread thread;
    ASSERT_TRUE(thread.Start([&] {
        release.Wait(-1);
        return 100u;
    }));
    EXPECT_TRUE(thread.Started());
    EXPECT_TRUE(thread.Running());
    EXPECT_FALSE(thread.Join(20));
    release.Set();
    EXPECT_TRUE(thread.Join(10000));
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(thread.ExitCode(), 100u);
    EXPECT_TRUE(thread.Join(0)) << "joining again reports the end again";
}

TEST(Threads, HighestPriorityIsOnlyAHint) {
    Thread thread;
    ASSERT_TRUE(thread.Start([] { return 7u; }, ThreadPriority::Highest));
    EXPECT_TRUE(thread.Join(-1));
    EXPECT_EQ(thread.ExitCode(), 7u);
}

TEST(Threads, JoinWithoutStartFailsAndASecondStartIsRefused) {
    Thread thread;
    EXPECT_FALSE(thread.Started());
    EXPECT_FALSE(thread.Join(0));
    // An empty body is refused without using up the one start, as the next call succeeds.
    EXPECT_FALSE(thread.Start(nullptr));
    ASSERT_TRUE(thread.Start([] { return 1u; }));
    EXPECT_FALSE(thread.Start([] { return 2u; }));
    thread.Join(-1);
    // The refused second start must not replace the first body or its exit code.
    EXPECT_EQ(thread.ExitCode(), 1u);
}

TEST(Threads, TwoThreadsMayJoinAtOnce) {
    Event release;
    Thread thread;
    thread.Start([&] {
        release.Wait(-1);
        return 3u;
    });
    std::atomic<int> joined{0};
    Thread other;
    other.Start([&] {
        joined += thread.Join(10000) ? 1 : 0;
        return 0u;
    });
    release.Set();
    joined += thread.Join(10000) ? 1 : 0;
    // Wait for the helper before reading the count, or its own increment might still be missing.
    other.Join(-1);
    EXPECT_EQ(joined.load(), 2);
}

TEST(Threads, TheDestructorWaitsForTheBody) {
    // Sits outside the inner block so that it outlives the thread and can be read after the
    // destructor has returned.
    std::atomic<bool> finished{false};
    {
        Thread thread;
        thread.Start([&] {
            finished = true;
            return 0u;
        });
    }
    EXPECT_TRUE(finished.load());
}

}  // namespace
}  // namespace platformtest
