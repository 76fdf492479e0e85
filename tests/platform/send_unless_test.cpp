// The send that gives up when an event is set: taken back while it waits, never while it is being
// handled.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/event.h"
#include "tests/platform/queue_helpers.h"

namespace platformtest {
namespace {

using namespace platform;

constexpr UINT kMsg = WM_USER + 1;

class SendUnless : public ::testing::Test {
  protected:
    void TearDown() override { DrainQueue(); }
};

TEST_F(SendUnless, HandledNormallyWhileTheEventStaysClear) {
    LoopThread owner([](UINT, WPARAM w, LPARAM) { return static_cast<LRESULT>(w + 1); });
    Event giveUp;
    LRESULT result = 0;
    EXPECT_TRUE(SendMessageUnless(owner.hwnd(), kMsg, 41, 0, giveUp, &result));
    EXPECT_EQ(result, 42);
}

TEST_F(SendUnless, GivesUpAMessageNotYetBegunAndItIsNeverHandled) {
    // The calling thread owns the window and does not serve it until the sender has given up.
    Recorder seen;
    OwnWindow window([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return 1;
    });
    Event giveUp;
    std::atomic<int> outcome{-1};
    std::thread sender([&] {
        LRESULT result = 7;
        outcome = SendMessageUnless(window.hwnd(), kMsg, 0, 0, giveUp, &result) ? 1 : 0;
        if (result != 0) outcome = 2;
    });
    MustHappen([] { return (QueueStatus() & QS_SENDMESSAGE) != 0; }, "send queued");
    giveUp.Set();
    MustHappen([&] { return outcome.load() != -1; }, "sender gave up");
    sender.join();
    EXPECT_EQ(outcome.load(), 0);
    EXPECT_EQ(QueueStatus() & QS_SENDMESSAGE, 0u) << "the message was taken back";
    pollfd wait{QueueWaitFd(), POLLIN, 0};
    EXPECT_EQ(poll(&wait, 1, 0), 0) << "and nothing is left to wake the owner for";
    DrainQueue();
    EXPECT_EQ(seen.Count(), 0u);
}

TEST_F(SendUnless, AnEventSetBeforeTheCallGivesUpAtOnce) {
    OwnWindow window([](UINT, WPARAM, LPARAM) { return 1; });  // never served meanwhile
    Event giveUp;
    giveUp.Set();
    std::atomic<int> outcome{-1};
    std::thread sender(
        [&] { outcome = SendMessageUnless(window.hwnd(), kMsg, 0, 0, giveUp) ? 1 : 0; });
    MustHappen([&] { return outcome.load() != -1; }, "sender gave up");
    sender.join();
    EXPECT_EQ(outcome.load(), 0);
}

TEST_F(SendUnless, WaitsForAHandlingThatHasBegun) {
    // The handler sets the event itself, then watches whether the sender leaves before it ends.
    Event giveUp;
    std::atomic<bool> senderLeft{false};
    std::atomic<bool> leftDuringHandling{false};
    LoopThread owner([&](UINT, WPARAM, LPARAM) -> LRESULT {
        giveUp.Set();
        leftDuringHandling = testsupport::WaitUntil([&] { return senderLeft.load(); },
                                                    std::chrono::milliseconds(200));
        return 42;
    });
    LRESULT result = 0;
    const bool handled = SendMessageUnless(owner.hwnd(), kMsg, 0, 0, giveUp, &result);
    senderLeft = true;
    EXPECT_TRUE(handled);
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(leftDuringHandling.load());
}

TEST_F(SendUnless, ServesMessagesSentToTheWaitingThread) {
    // The shutdown case: the owner, busy with our message, sends back to us while we wait.
    Recorder seen;
    OwnWindow mine([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return 5;
    });
    Event giveUp;
    LoopThread owner(
        [&](UINT, WPARAM, LPARAM) -> LRESULT { return SendMessage(mine.hwnd(), kMsg, 3, 0) * 2; });
    LRESULT result = 0;
    EXPECT_TRUE(SendMessageUnless(owner.hwnd(), kMsg, 0, 0, giveUp, &result));
    EXPECT_EQ(result, 10);
    ASSERT_EQ(seen.Count(), 1u);
    EXPECT_EQ(seen.Entries()[0].thread, std::this_thread::get_id());
    pollfd wait{QueueWaitFd(), POLLIN, 0};
    EXPECT_EQ(poll(&wait, 1, 0), 0) << "what was served while waiting leaves nothing to poll for";
}

TEST_F(SendUnless, OnTheOwningThreadItIsADirectCall) {
    OwnWindow window([](UINT, WPARAM w, LPARAM) { return static_cast<LRESULT>(w); });
    Event giveUp;
    LRESULT result = 0;
    EXPECT_TRUE(SendMessageUnless(window.hwnd(), kMsg, 8, 0, giveUp, &result));
    EXPECT_EQ(result, 8);
}

}  // namespace
}  // namespace platformtest
