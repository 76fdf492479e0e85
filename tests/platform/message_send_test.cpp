// Posting and sending: order, the owning thread, cross-thread sends that must not deadlock, and
// handles that are gone.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "tests/platform/queue_helpers.h"

namespace platformtest {
namespace {

using namespace platform;

constexpr UINT kMsg = WM_USER + 1;
// A second number lets a handler tell a forwarded or modal message from the first one.
constexpr UINT kOther = WM_USER + 2;

class MessageSend : public ::testing::Test {
  protected:
    void TearDown() override { DrainQueue(); }
};

TEST_F(MessageSend, PostedMessagesWaitForTheLoopAndArriveInOrder) {
    Recorder seen;
    OwnWindow window([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return 0;
    });
    for (WPARAM i = 1; i <= 5; ++i) ASSERT_TRUE(PostMessage(window.hwnd(), kMsg, i, 0));
    // Even on the owning thread a post only queues, so nothing may be recorded before the drain.
    EXPECT_EQ(seen.Count(), 0u) << "PostMessage must not call the handler";
    DrainQueue();
    EXPECT_EQ(seen.WParams(), (std::vector<WPARAM>{1, 2, 3, 4, 5}));
}

TEST_F(MessageSend, SendOnTheOwningThreadCallsTheHandlerAtOnce) {
    Recorder seen;
    OwnWindow window([&](UINT msg, WPARAM w, LPARAM l) {
        seen.Add(msg, w);
        return static_cast<LRESULT>(w) + l;
    });
    PostMessage(window.hwnd(), kOther, 9, 0);
    // The handler returns the sum of both parameters, 40 + 2 = 42, which shows that both arrive
    // and that the result comes back.
    EXPECT_EQ(SendMessage(window.hwnd(), kMsg, 40, 2), 42);
    // The posted message is still waiting: the send went around the queue.
    ASSERT_EQ(seen.Count(), 1u);
    EXPECT_EQ(seen.Entries()[0].msg, kMsg);
}

// The handler doubles 21 to 42, and the recorded thread shows that it ran on the window's owner
// and not on the sender.
TEST_F(MessageSend, CrossThreadSendRunsOnTheOwnerAndReturnsItsResult) {
    Recorder seen;
    LoopThread owner([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return static_cast<LRESULT>(w * 2);
    });
    EXPECT_EQ(SendMessage(owner.hwnd(), kMsg, 21, 0), 42);
    ASSERT_EQ(seen.Count(), 1u);
    EXPECT_EQ(seen.Entries()[0].thread, owner.id());
}

TEST_F(MessageSend, CrossThreadSendIsServedWhileTheOwnerRunsANestedLoop) {
    Event release;
    std::atomic<bool> inNested{false};
    LoopThread owner([&](UINT msg, WPARAM w, LPARAM) -> LRESULT {
        // This message keeps the owner inside a handler until release is set, so any later message
        // can only be served by the nested loop.
        if (msg == kOther) {  // a modal box
            inNested = true;
            RunNestedLoop([&] { return release.IsSet(); });
            inNested = false;
            return 0;
        }
        return static_cast<LRESULT>(w + 1);
    });
    PostMessage(owner.hwnd(), kOther, 0, 0);
    MustHappen([&] { return inNested.load(); }, "nested loop entered");
    EXPECT_EQ(SendMessage(owner.hwnd(), kMsg, 6, 0), 7);
    // Still true after the answer, so the send was served inside the nested loop and not after it
    // ended.
    EXPECT_TRUE(inNested.load());
    // Without this the owner would stay in its nested loop.
    release.Set();
}

TEST_F(MessageSend, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    // Each thread's handler sends back to the other one while the other waits in its own send.
    std::atomic<HWND> first{nullptr};
    std::atomic<HWND> second{nullptr};
    LoopThread a([&](UINT msg, WPARAM w, LPARAM) -> LRESULT {
        // The message is passed on as kOther, which the partner answers without sending again, so
        // each exchange ends after one hop.
        if (msg == kMsg) return SendMessage(second.load(), kOther, w, 0) + 1;
        return static_cast<LRESULT>(w * 10);
    });
    LoopThread b([&](UINT msg, WPARAM w, LPARAM) -> LRESULT {
        if (msg == kMsg) return SendMessage(first.load(), kOther, w, 0) + 2;
        return static_cast<LRESULT>(w * 100);
    });
    // The handlers read both handles, so these must be stored before the first send starts.
    first = a.hwnd();
    second = b.hwnd();

    // Both start their sends at about the same time, from two more threads, many times over.
    constexpr int kRounds = 200;
    std::atomic<int> wrong{0};
    std::atomic<int> finished{0};
    // Mismatches are counted here and checked on the test thread after the joins.
    auto run = [&](HWND target, LRESULT expected) {
        for (int i = 0; i < kRounds; ++i) {
            if (SendMessage(target, kMsg, 1, 0) != expected) ++wrong;
        }
        ++finished;
    };
    std::thread x(run, a.hwnd(), 101);  // a asks b: 1 * 100, plus 1
    std::thread y(run, b.hwnd(), 12);   // b asks a: 1 * 10, plus 2
    MustHappen([&] { return finished.load() == 2; }, "crossing sends finished");
    x.join();
    y.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(MessageSend, ManySendersAtOnceEachGetTheirOwnResult) {
    // Every sender waits for its own answer while the others' come and go: none may be lost
    // (the sender would hang) or reach the wrong sender.
    LoopThread owner([](UINT, WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) * 2 + l; });
    constexpr int kSenders = 4;
    constexpr int kRounds = 500;
    std::atomic<int> wrong{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        // The sender number is captured by value, because the loop variable changes while the
        // threads run.
        senders.emplace_back([&, s] {
            for (int i = 0; i < kRounds; ++i) {
                // Each sender and round gets its own value, as the rounds stay below 100000.
                // Sender 2 in round 7 sends 200007 and must get 400016, so an answer that went to
                // the wrong sender shows up.
                const WPARAM w = static_cast<WPARAM>(s * 100000 + i);
                if (SendMessage(owner.hwnd(), kMsg, w, s) != static_cast<LRESULT>(w) * 2 + s) {
                    ++wrong;
                }
            }
            ++finished;
        });
    }
    MustHappen([&] { return finished.load() == kSenders; }, "every sender answered");
    for (std::thread& sender : senders) sender.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(MessageSend, ThreadsWaitingInDirectCrossingSendsServeEachOther) {
    // a's handler sends to b, whose handler sends to a: a is waiting in its send and must serve.
    std::atomic<HWND> second{nullptr};
    std::atomic<HWND> first{nullptr};
    // The chain runs caller to a, a to b, and b back to a. While waiting for b, a answers 5; b
    // makes that 50 and a adds 1, giving 51.
    LoopThread a([&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        return msg == kMsg ? SendMessage(second.load(), kMsg, 0, 0) + 1 : 5;
    });
    LoopThread b([&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        return msg == kMsg ? SendMessage(first.load(), kOther, 0, 0) * 10 : 0;
    });
    first = a.hwnd();
    second = b.hwnd();
    // 0 stands for no answer yet, which works because the right answer is 51.
    std::atomic<LRESULT> result{0};
    std::thread caller([&] { result = SendMessage(a.hwnd(), kMsg, 0, 0); });
    MustHappen([&] { return result.load() != 0; }, "chained send answered");
    caller.join();
    EXPECT_EQ(result.load(), 51);
}

TEST_F(MessageSend, SentMessagesAreServedBeforePostedOnes) {
    Recorder seen;
    OwnWindow window([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return 0;
    });
    PostMessage(window.hwnd(), kMsg, 1, 0);
    PostMessage(window.hwnd(), kMsg, 2, 0);
    // The send has to come from another thread; on this one it would call the handler directly and
    // never enter the queue.
    std::thread sender([&] { SendMessage(window.hwnd(), kOther, 3, 0); });
    // The send must be queued before the drain starts, so that all three messages wait together
    // and the order 3, 1, 2 reflects priority, not timing.
    MustHappen([] { return (QueueStatus() & QS_SENDMESSAGE) != 0; }, "send queued");
    DrainQueue();
    sender.join();
    EXPECT_EQ(seen.WParams(), (std::vector<WPARAM>{3, 1, 2}));
}

TEST_F(MessageSend, ADestroyedHandleTakesNoMessages) {
    Recorder seen;
    // The handler returns 1, so a result of 0 below means that it was not called.
    FunctionHandler handler([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return 1;
    });
    HWND hwnd = CreateWindowHandle(&handler);
    EXPECT_TRUE(IsWindow(hwnd));
    PostMessage(hwnd, kMsg, 1, 0);  // queued before the end: dropped too
    DestroyWindowHandle(hwnd);

    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(PostMessage(hwnd, kMsg, 2, 0));
    EXPECT_EQ(SendMessage(hwnd, kMsg, 3, 0), 0);
    // Starts at 99 to show that a failed send still writes 0 to the result.
    LRESULT result = 99;
    // This event is never set, so the false return can only come from the destroyed handle.
    Event never;
    EXPECT_FALSE(SendMessageUnless(hwnd, kMsg, 4, 0, never, &result));
    EXPECT_EQ(result, 0);
    DrainQueue();
    EXPECT_EQ(seen.Count(), 0u);

    // A handle made afterwards is a different one.
    HWND next = CreateWindowHandle(&handler);
    // If the value were reused at once, a stale handle would reach the new window.
    EXPECT_NE(next, hwnd);
    DestroyWindowHandle(next);
    EXPECT_FALSE(IsWindow(nullptr));
}

// The handle is valid when the send is queued and gone before it is served. The sender must still
// be released, with 0 instead of the handler's 1.
TEST_F(MessageSend, ASendQueuedForAHandleDestroyedMeanwhileReturnsZero) {
    Recorder seen;
    FunctionHandler handler([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return 1;
    });
    HWND hwnd = CreateWindowHandle(&handler);
    // -1 marks a send that has not returned, as both 0 and 1 are possible results.
    std::atomic<LRESULT> result{-1};
    std::thread sender([&] { result = SendMessage(hwnd, kMsg, 0, 0); });
    MustHappen([] { return (QueueStatus() & QS_SENDMESSAGE) != 0; }, "send queued");
    // No loop has run on this thread yet, so the queued send is certain to be unserved when its
    // window goes.
    DestroyWindowHandle(hwnd);
    DrainQueue();
    MustHappen([&] { return result.load() != -1; }, "sender released");
    sender.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(seen.Count(), 0u);
}

TEST_F(MessageSend, TheWindowsOfAnEndedThreadAreGone) {
    FunctionHandler handler([](UINT, WPARAM, LPARAM) { return 1; });
    HWND hwnd = nullptr;
    // The handle can be a plain variable, since it is read only after the join.
    std::thread owner([&] { hwnd = CreateWindowHandle(&handler); });
    owner.join();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(PostMessage(hwnd, kMsg, 0, 0));
    EXPECT_EQ(SendMessage(hwnd, kMsg, 0, 0), 0);
}

TEST_F(MessageSend, ASenderWaitingOnAThreadThatEndsIsReleased) {
    FunctionHandler handler([](UINT, WPARAM, LPARAM) { return 1; });
    std::atomic<HWND> hwnd{nullptr};
    std::thread owner([&] {
        hwnd = CreateWindowHandle(&handler);
        // QueueStatus looks at the calling thread's queue, so the owner itself must watch for the
        // send. It then ends without running a loop, which leaves the send unserved.
        MustHappen([] { return (QueueStatus() & QS_SENDMESSAGE) != 0; }, "send queued");
        // Ends without serving it.
    });
    // The handle is null until the owner has made its window, and the send must go to the real
    // one.
    MustHappen([&] { return hwnd.load() != nullptr; }, "window made");
    // 0 shows that the end of the thread released the sender; the handler would have given 1.
    EXPECT_EQ(SendMessage(hwnd.load(), kMsg, 0, 0), 0);
    owner.join();
}

}  // namespace
}  // namespace platformtest
