// Timers: arguments and thread, replacement, order, killing, and no re-entry.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "tests/platform/queue_helpers.h"

namespace platformtest {
namespace {

using namespace platform;

// Timer procedures are plain functions: they report here.
struct Fire {
    HWND hwnd;
    UINT msg;
    UINT_PTR id;
    DWORD time;
    std::thread::id thread;
};
// Held for each access to fires. A procedure run on the wrong thread is then recorded and caught
// by the thread check, with no data race on the vector.
std::mutex firesMutex;
std::vector<Fire> fires;

void Record(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
    std::lock_guard lock(firesMutex);
    fires.push_back({hwnd, msg, id, time, std::this_thread::get_id()});
}

// Hands out a copy made under the lock, so callers can loop over it while more records arrive. The
// mutex is not recursive: nothing that holds it may call this or FiresOf.
std::vector<Fire> Fires() {
    std::lock_guard lock(firesMutex);
    return fires;
}

std::size_t FiresOf(UINT_PTR id) {
    std::size_t n = 0;
    for (const Fire& fire : Fires()) n += fire.id == id ? 1 : 0;
    return n;
}

// Counts records, so only a timer whose procedure calls Record can end the wait. The count may be
// above times on return, which is why tests compare with GE.
void RunUntilFired(UINT_PTR id, std::size_t times) {
    RunNestedLoop([&] { return FiresOf(id) >= times; });
}

class Timers : public ::testing::Test {
  protected:
    // The records are shared by the whole file. Left over from an earlier test, they would satisfy
    // RunUntilFired at once.
    void SetUp() override {
        std::lock_guard lock(firesMutex);
        fires.clear();
    }
    void TearDown() override { DrainQueue(); }
    OwnWindow window{[](UINT, WPARAM, LPARAM) { return 0; }};
};

TEST_F(Timers, FireRepeatedlyOnTheOwningThreadWithTheirArguments) {
    // Set from another thread: the timer still belongs to the window's thread.
    std::thread other([&] { EXPECT_TRUE(SetTimer(window.hwnd(), 5, 10, Record)); });
    // Joined before the loop starts, so the timer is already set and the thread that set it is
    // gone when the first call is due.
    other.join();
    RunUntilFired(5, 3);
    KillTimer(window.hwnd(), 5);
    const auto seen = Fires();
    ASSERT_GE(seen.size(), 3u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].hwnd, window.hwnd());
        EXPECT_EQ(seen[i].msg, WM_TIMER);
        EXPECT_EQ(seen[i].id, 5u);
        EXPECT_EQ(seen[i].thread, std::this_thread::get_id());
        if (i > 0) {
            // Two calls may carry the same tick, so equal times pass.
            EXPECT_GE(seen[i].time, seen[i - 1].time);
        }
    }
}

void NeverCalled(HWND, UINT, UINT_PTR, DWORD) {
    ADD_FAILURE() << "replaced timer fired";
}

TEST_F(Timers, SettingAnIdThatRunsReplacesPeriodAndProcedure) {
    // Ten minutes: the wait below ends soon only if the second call replaces the period too, and
    // NeverCalled fails the test if the old procedure stays.
    ASSERT_TRUE(SetTimer(window.hwnd(), 1, 600000, NeverCalled));
    ASSERT_TRUE(SetTimer(window.hwnd(), 1, 10, Record));
    RunUntilFired(1, 2);
    KillTimer(window.hwnd(), 1);
    EXPECT_GE(FiresOf(1), 2u);
}

TEST_F(Timers, AReplacementCountsFromNowWithItsOwnPeriod) {
    // The poll timer is set again with a longer period: the old, nearer deadline must go too.
    ASSERT_TRUE(SetTimer(window.hwnd(), 1, 10, NeverCalled));
    ASSERT_TRUE(SetTimer(window.hwnd(), 1, 600000, NeverCalled));
    SetTimer(window.hwnd(), 2, 10, Record);
    // Five periods of 10 ms give the old 10 ms deadline of timer 1 ample time to show itself
    // through NeverCalled.
    RunUntilFired(2, 5);
    KillTimer(window.hwnd(), 1);
    KillTimer(window.hwnd(), 2);
    EXPECT_EQ(FiresOf(1), 0u);
}

// The timer set first has the later deadline (60 ms against 10 ms), so neither the order of the
// calls nor a single firing can pass for the right order.
TEST_F(Timers, TheEarlierDeadlineFiresFirst) {
    SetTimer(window.hwnd(), 2, 60, Record);
    SetTimer(window.hwnd(), 1, 10, Record);
    RunUntilFired(2, 1);
    KillTimer(window.hwnd(), 1);
    KillTimer(window.hwnd(), 2);
    const auto seen = Fires();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().id, 1u);
}

TEST_F(Timers, KilledTimersStopAndKillingTwiceFails) {
    SetTimer(window.hwnd(), 1, 10, Record);
    SetTimer(window.hwnd(), 2, 10, Record);
    EXPECT_TRUE(KillTimer(window.hwnd(), 1));
    // False both for an id already killed and for 3, which was never set.
    EXPECT_FALSE(KillTimer(window.hwnd(), 1));
    EXPECT_FALSE(KillTimer(window.hwnd(), 3));
    RunUntilFired(2, 4);
    KillTimer(window.hwnd(), 2);
    EXPECT_EQ(FiresOf(1), 0u);
}

void KillsItself(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
    // Recorded before the kill, so a call that came after it would raise the count above the one
    // the test expects.
    Record(hwnd, msg, id, time);
    EXPECT_TRUE(KillTimer(hwnd, id));
}

TEST_F(Timers, ATimerCanKillItselfFromItsProcedure) {
    SetTimer(window.hwnd(), 1, 10, KillsItself);
    SetTimer(window.hwnd(), 2, 10, Record);
    RunUntilFired(2, 5);
    KillTimer(window.hwnd(), 2);
    EXPECT_EQ(FiresOf(1), 1u);
}

// Calls of RunsANestedLoop now active, and the most at any moment. SetUp leaves both alone, so the
// test resets them.
int depth = 0;
int deepest = 0;

void RunsANestedLoop(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
    Record(hwnd, msg, id, time);
    ++depth;
    deepest = std::max(deepest, depth);
    // Only the first call nests, as its own record makes the count 1. While timer 2 collects five
    // records, timer 1 falls due several times; entering it again would make deepest 2.
    if (FiresOf(id) == 1) RunUntilFired(2, 5);  // a modal box inside the procedure
    --depth;
}

TEST_F(Timers, AProcedureStillRunningIsNotEnteredAgain) {
    depth = deepest = 0;
    SetTimer(window.hwnd(), 1, 10, RunsANestedLoop);
    SetTimer(window.hwnd(), 2, 10, Record);
    RunUntilFired(1, 2);  // fires again once the first call has returned
    KillTimer(window.hwnd(), 1);
    KillTimer(window.hwnd(), 2);
    EXPECT_GE(FiresOf(2), 5u);
    EXPECT_EQ(deepest, 1);
}

TEST_F(Timers, WithoutAProcedureTheWindowGetsWmTimer) {
    // Declared before the window whose procedure refers to it, so it outlives that window.
    Recorder seen;
    OwnWindow target([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return 0;
    });
    SetTimer(target.hwnd(), 9, 10, nullptr);
    RunNestedLoop([&] { return seen.Count() >= 1; });
    KillTimer(target.hwnd(), 9);
    ASSERT_GE(seen.Count(), 1u);
    EXPECT_EQ(seen.Entries()[0].msg, WM_TIMER);
    EXPECT_EQ(seen.Entries()[0].wParam, 9u);
}

TEST_F(Timers, TimersGoWithTheirWindow) {
    HWND gone = nullptr;
    {
        OwnWindow temporary([](UINT, WPARAM, LPARAM) { return 0; });
        gone = temporary.hwnd();
        SetTimer(gone, 1, 10, Record);
    }
    // The handle outlives the window: the kill finds no timer, and no new one can be set for it.
    EXPECT_FALSE(KillTimer(gone, 1));
    EXPECT_FALSE(SetTimer(gone, 1, 10, Record));
    SetTimer(window.hwnd(), 2, 10, Record);
    RunUntilFired(2, 3);
    KillTimer(window.hwnd(), 2);
    EXPECT_EQ(FiresOf(1), 0u);
}

}  // namespace
}  // namespace platformtest
