// The loops: quit codes, nested loops, the wait descriptor and an installed loop driver.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <thread>

#include "platform/event.h"
#include "tests/platform/queue_helpers.h"

namespace platformtest {
namespace {

using namespace platform;

constexpr UINT kMsg = WM_USER + 1;

class MessageLoop : public ::testing::Test {
  protected:
    // The tests share one thread and so one queue. The driver goes first, then whatever a test
    // left behind is drained, so that no message or quit reaches the next test.
    void TearDown() override {
        SetLoopDriver(nullptr);
        DrainQueue();
    }
};

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

// The quit does not take a place among the posted messages: message 2 is posted after it and is
// still delivered before the loop returns 7.
TEST_F(MessageLoop, ReturnsTheQuitCodeAfterTheMessagesPostedBefore) {
    Recorder seen;
    OwnWindow window([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return 0;
    });
    PostMessage(window.hwnd(), kMsg, 1, 0);
    PostQuitMessage(7);
    PostMessage(window.hwnd(), kMsg, 2, 0);
    EXPECT_EQ(RunMessageLoop(), 7);
    EXPECT_EQ(seen.WParams(), (std::vector<WPARAM>{1, 2}));
    EXPECT_EQ(QueueStatus(), 0u) << "WM_QUIT was taken";
}

TEST_F(MessageLoop, DispatchPendingReportsTheQuit) {
    PostQuitMessage(3);
    int code = 0;
    EXPECT_FALSE(DispatchPending(&code));
    EXPECT_EQ(code, 3);
    // The first pass took the quit, so this one returns true; false is the sign of a quit.
    EXPECT_TRUE(DispatchPending(&code)) << "a second pass finds nothing";
}

TEST_F(MessageLoop, NestedLoopServesBothKindsUntilDone) {
    Recorder seen;
    OwnWindow window([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return 0;
    });
    std::thread other([&] {
        PostMessage(window.hwnd(), kMsg, 1, 0);
        // The send returns only after its handler has run, so message 3 is always last. Messages 1
        // and 2 may arrive in either order, as a send can overtake a post, which is why only the
        // last entry is checked.
        SendMessage(window.hwnd(), kMsg, 2, 0);
        PostMessage(window.hwnd(), kMsg, 3, 0);
    });
    RunNestedLoop([&] { return seen.Count() == 3; });
    other.join();
    EXPECT_EQ(seen.Count(), 3u);
    EXPECT_EQ(seen.WParams().back(), 3u);
}

// The nested loop's condition is never true, so only the quit can end it. It must leave the quit
// pending, or the outer loop would not return 4.
TEST_F(MessageLoop, NestedLoopEndsOnQuitAndLeavesItForTheOuterLoop) {
    std::atomic<int> nestedEnded{0};
    OwnWindow window([&](UINT, WPARAM, LPARAM) {
        PostQuitMessage(4);
        RunNestedLoop([] { return false; });
        ++nestedEnded;
        return 0;
    });
    PostMessage(window.hwnd(), kMsg, 0, 0);
    EXPECT_EQ(RunMessageLoop(), 4);
    EXPECT_EQ(nestedEnded.load(), 1);
}

// The other thread changes the flag without posting anything, so a loop that looked at its
// condition only after a message would hang here.
TEST_F(MessageLoop, NestedLoopNoticesDoneTurnedByAnotherThread) {
    std::atomic<bool> done{false};
    std::thread other([&] { done = true; });
    RunNestedLoop([&] { return done.load(); });
    other.join();
    EXPECT_TRUE(done.load());
}

TEST_F(MessageLoop, AHandlerThatKeepsPostingDoesNotHoldAPass) {
    int handled = 0;
    // The handler needs the handle of the window it is being built into, so it reads it from this
    // variable, filled in before the first post.
    HWND self = nullptr;
    OwnWindow window([&](UINT, WPARAM, LPARAM) {
        ++handled;
        PostMessage(self, kMsg, 0, 0);
        return 0;
    });
    self = window.hwnd();
    PostMessage(self, kMsg, 0, 0);
    int code = 0;
    // Each pass handles just what was waiting when it began. Without that limit this call would
    // never return, since each handled message posts another.
    EXPECT_TRUE(DispatchPending(&code));
    EXPECT_EQ(handled, 1) << "the message posted during the pass waits for the next one";
    EXPECT_TRUE(DispatchPending(&code));
    EXPECT_EQ(handled, 2);
}

TEST_F(MessageLoop, WaitDescriptorIsReadableExactlyWhileWorkWaits) {
    OwnWindow window([](UINT, WPARAM, LPARAM) { return 0; });
    const int fd = QueueWaitFd();
    EXPECT_FALSE(Readable(fd));
    PostMessage(window.hwnd(), kMsg, 0, 0);
    EXPECT_TRUE(Readable(fd));
    DrainQueue();
    EXPECT_FALSE(Readable(fd));

    // A post from another thread wakes a poll on it.
    std::thread other([&] { PostMessage(window.hwnd(), kMsg, 0, 0); });
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 10000), 1);
    other.join();
    DrainQueue();
    EXPECT_FALSE(Readable(fd));

    // So does a send from another thread; once it is served nothing is left to poll for.
    std::thread sender([&] { SendMessage(window.hwnd(), kMsg, 0, 0); });
    ASSERT_EQ(poll(&p, 1, 10000), 1);
    MustHappen([] { return (QueueStatus() & QS_SENDMESSAGE) != 0; }, "send queued");
    // The drain must come before the join: the sender stays blocked in SendMessage until this
    // thread serves it.
    DrainQueue();
    sender.join();
    EXPECT_FALSE(Readable(fd));

    // A pending quit counts as waiting work too, until DispatchPending takes it.
    PostQuitMessage(0);
    EXPECT_TRUE(Readable(fd));
    int code = 1;
    EXPECT_FALSE(DispatchPending(&code));
    EXPECT_FALSE(Readable(fd));
}

TEST_F(MessageLoop, WaitDescriptorIsReadableWhenATimerIsDue) {
    OwnWindow window([](UINT, WPARAM, LPARAM) { return 0; });
    // The timer callback is a plain function pointer, so its lambda cannot capture and needs a
    // static counter. The reset below keeps the count right if the test is repeated in one
    // process.
    static std::atomic<int> fired{0};
    fired = 0;
    ASSERT_TRUE(SetTimer(window.hwnd(), 1, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++fired; }));
    pollfd p{QueueWaitFd(), POLLIN, 0};
    // Nothing was posted or sent, so only the due timer can have made the descriptor readable.
    ASSERT_EQ(poll(&p, 1, 10000), 1);
    EXPECT_NE(QueueStatus() & QS_TIMER, 0u);
    int code = 0;
    DispatchPending(&code);
    EXPECT_EQ(fired.load(), 1);
    EXPECT_FALSE(Readable(QueueWaitFd())) << "until the next period is over";
    ASSERT_EQ(poll(&p, 1, 10000), 1);  // due again
    // The timer is due but not yet dispatched at this point, so killing it must also withdraw the
    // waiting tick.
    KillTimer(window.hwnd(), 1);
    EXPECT_FALSE(Readable(QueueWaitFd())) << "a killed timer leaves nothing to poll for";
}

// The driver's Run returns 11 without touching the queue, so that result shows the call was passed
// on. RunNested asks the condition once and returns, where a real driver would loop.
TEST_F(MessageLoop, AnInstalledDriverRunsTheLoops) {
    struct Driver : LoopDriver {
        int runs = 0;
        int nested = 0;
        int Run() override {
            ++runs;
            return 11;
        }
        void RunNested(const std::function<bool()>& done) override {
            ++nested;
            done();
        }
    } driver;
    SetLoopDriver(&driver);
    EXPECT_EQ(RunMessageLoop(), 11);
    RunNestedLoop([] { return true; });
    EXPECT_EQ(driver.runs, 1);
    EXPECT_EQ(driver.nested, 1);

    // The driver belongs to its thread only.
    std::thread other([] {
        // This thread has no driver, so its loop must take its own quit code 2; with the driver it
        // would return 11.
        PostQuitMessage(2);
        EXPECT_EQ(RunMessageLoop(), 2);
    });
    other.join();
}

}  // namespace
}  // namespace platformtest
