// The platform queue served inside Qt's event loop: posted and sent messages, timers, nested loops
// and WM_QUIT.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "tests/view/qt_helpers.h"
#include "toolkit/view/qt_loop_driver.h"

namespace {

using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WM_USER;
using platform::WPARAM;

// Runs the platform message loop through a QtLoopDriver and checks what a window's handler
// receives. The fixture installs the driver, creates a window handle whose messages go to a
// Recorder, and arms a timer that posts a quit if a loop gets stuck. Tests steer a loop from
// inside through onMessage, start it as a message loop, a nested loop, a dialog's exec() or a
// plain Qt wait, and then compare exit codes and recorded messages. Recorder's fields are
// unlocked, so they rely on messages being handled on the UI thread even when another thread posts
// or sends them.
class Recorder : public platform::MessageHandler {
  public:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        seen.push_back(msg);
        // Once a message is handled on a different thread the flag stays false, because each new
        // result is and-ed with the old one.
        onUiThread = onUiThread && std::this_thread::get_id() == uiThread;
        return onMessage ? onMessage(msg, wParam, lParam) : 0;
    }
    std::vector<UINT> seen;
    bool onUiThread = true;
    // Taken at construction, so the recorder must be built on the thread that will run the loop.
    std::thread::id uiThread = std::this_thread::get_id();
    std::function<LRESULT(UINT, WPARAM, LPARAM)> onMessage;
};

class LoopDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The driver is a member of the fixture, so TearDown has to clear this pointer before the
        // fixture is destroyed.
        platform::SetLoopDriver(&driver);
        hwnd = platform::CreateWindowHandle(&recorder);
        // A hung loop fails the test instead of hanging the program.
        QTimer::singleShot(viewtest::kBoundMs, &guard, [] { platform::PostQuitMessage(-1); });
    }
    void TearDown() override {
        platform::DestroyWindowHandle(hwnd);
        platform::SetLoopDriver(nullptr);
    }

    view::QtLoopDriver driver;
    Recorder recorder;
    platform::HWND hwnd = nullptr;
    QObject guard;
};

TEST_F(LoopDriverTest, ServesPostedAndSentMessagesAndEndsOnQuit) {
    recorder.onMessage = [](UINT msg, WPARAM, LPARAM) -> LRESULT {
        // WM_USER + 9 is posted after SendMessage has returned, so the sent message is already
        // handled when this posts the quit, and 7 becomes the result of RunMessageLoop.
        if (msg == WM_USER + 9) platform::PostQuitMessage(7);
        return msg == WM_USER + 5 ? 42 : 0;
    };
    LRESULT sendResult = 0;
    std::thread other([&] {
        for (UINT i = 1; i <= 3; ++i) platform::PostMessage(hwnd, WM_USER + i, 0, 0);
        // Blocks this thread until the UI thread's handler returns 42. sendResult needs no atomic
        // because it is read only after the join.
        sendResult = platform::SendMessage(hwnd, WM_USER + 5, 0, 0);
        platform::PostMessage(hwnd, WM_USER + 9, 0, 0);
    });
    EXPECT_EQ(platform::RunMessageLoop(), 7);
    other.join();
    EXPECT_EQ(sendResult, 42);
    std::vector<UINT> posted;
    // The sent message is left out because its place among the posted ones is not part of the
    // check; only the order 1, 2, 3, 9 is.
    for (UINT msg : recorder.seen) {
        if (msg != WM_USER + 5) posted.push_back(msg);
    }
    EXPECT_EQ(posted, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 9}));
    EXPECT_TRUE(recorder.onUiThread);
}

TEST_F(LoopDriverTest, ServesTheQueueWhileAQtModalDialogRunsItsOwnLoop) {
    QDialog dialog;
    recorder.onMessage = [&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        // Accepting from the handler is what ends exec(), so the Accepted result shows that the
        // dialog's own loop served the queue.
        if (msg == WM_USER + 2) dialog.accept();
        return msg == WM_USER + 1 ? 11 : 0;
    };
    LRESULT sendResult = 0;
    std::thread other([&] {
        sendResult = platform::SendMessage(hwnd, WM_USER + 1, 0, 0);
        platform::PostMessage(hwnd, WM_USER + 2, 0, 0);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    other.join();
    EXPECT_EQ(sendResult, 11);
    // Here the order is fixed: the second message is posted only after the first, a sent one, has
    // been answered.
    EXPECT_EQ(recorder.seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

std::atomic<int> timerFires{0};

void CountingTimer(platform::HWND hwnd, UINT, platform::UINT_PTR id, platform::DWORD) {
    // The pre-increment gives the new count, so the third call stops the timer and quits, and the
    // count stays at 3.
    if (++timerFires == 3) {
        platform::KillTimer(hwnd, id);
        platform::PostQuitMessage(3);
    }
}

TEST_F(LoopDriverTest, FiresPlatformTimersFromTheQtLoop) {
    // The callback is a plain function without captures, so its counter lives outside the test and
    // must be reset for a repeated run.
    timerFires = 0;
    ASSERT_TRUE(platform::SetTimer(hwnd, 1, 5, &CountingTimer));
    EXPECT_EQ(platform::RunMessageLoop(), 3);
    EXPECT_EQ(timerFires.load(), 3);
}

TEST_F(LoopDriverTest, NestedLoopEndsWhenItsConditionTurns) {
    struct Case {
        const char* name;
        // Turns done, or starts what will; may leave a thread behind to join.
        std::function<std::thread(std::atomic<bool>& done, platform::HWND hwnd)> turn;
    };
    const Case cases[] = {
        {"by a message posted from another thread",
         [](std::atomic<bool>&, platform::HWND hwnd) {
             return std::thread([hwnd] { platform::PostMessage(hwnd, WM_USER + 1, 0, 0); });
         }},
        {"by a Qt event with no message",
         [](std::atomic<bool>& done, platform::HWND) {
             // The loop ends by an ordinary Qt timer event. The empty thread returned below is not
             // joinable, which the caller checks before joining.
             QTimer::singleShot(0, [&done] { done = true; });
             return std::thread();
         }},
        // Nothing wakes the loop: it has to look again by itself.
        {"by another thread, once the loop runs, with no message or event",
         [](std::atomic<bool>& done, platform::HWND) {
             // Shared by the timer's lambda and the thread, so the event lives until both are done
             // with it. The zero timer fires only once events are served, which keeps the thread
             // from setting done before the loop runs.
             auto running = std::make_shared<platform::Event>();
             QTimer::singleShot(0, [running] { running->Set(); });
             return std::thread([&done, running] {
                 running->Wait(-1);
                 done = true;
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> done{false};
        recorder.onMessage = [&](UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == WM_USER + 1) done = true;
            return 0;
        };
        std::thread turning = c.turn(done, hwnd);
        platform::RunNestedLoop([&] { return done.load(); });
        if (turning.joinable()) turning.join();
        EXPECT_TRUE(done);
        // A loop ended by its condition leaves no quit behind. This also shows that the fixture's
        // timeout did not end it.
        EXPECT_FALSE(driver.QuitPending());
    }
}

TEST_F(LoopDriverTest, QuitInsideANestedLoopEndsItAndThenTheOuterLoop) {
    bool nestedReturned = false;
    recorder.onMessage = [&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_USER + 1) {
            // Posted before the nested loop starts, so that loop is the one to handle it. Its
            // condition never holds, which leaves the quit as its way out.
            platform::PostMessage(hwnd, WM_USER + 2, 0, 0);
            platform::RunNestedLoop([] { return false; });
            nestedReturned = true;
        } else if (msg == WM_USER + 2) {
            platform::PostQuitMessage(5);
        }
        return 0;
    };
    platform::PostMessage(hwnd, WM_USER + 1, 0, 0);
    EXPECT_EQ(platform::RunMessageLoop(), 5);
    EXPECT_TRUE(nestedReturned);
    // The quit code was handed out once; the queue is served again afterwards.
    EXPECT_FALSE(driver.QuitPending());
    platform::PostMessage(hwnd, WM_USER + 3, 0, 0);
    // No platform loop runs here; the wait serves Qt events and the queue with them. back() is
    // valid because earlier messages were recorded.
    EXPECT_TRUE(viewtest::WaitFor([&] { return recorder.seen.back() == WM_USER + 3; }));
}

TEST_F(LoopDriverTest, QuitTakenByAForeignQtLoopIsKeptForTheNextRun) {
    platform::PostQuitMessage(9);
    // The wait runs a Qt loop that takes the quit from the queue but has no use for the code. The
    // nested loop then leaves it pending, and RunMessageLoop hands out the 9.
    EXPECT_TRUE(viewtest::WaitFor([&] { return driver.QuitPending(); }));
    platform::RunNestedLoop([] { return false; });  // returns at once: a quit is pending
    EXPECT_EQ(platform::RunMessageLoop(), 9);
}

}  // namespace
