// Ending the program while the work thread is busy: the window's destructor sets stopEvent and
// waits for the thread without serving messages; that wait must end at once, also while a reply
// is awaited, and nothing queued behind the running job goes out.
#include <gtest/gtest.h>

#include <ostream>

#include "exchange/commands.h"
#include "fake_window.h"
#include "tests/support/wait.h"

namespace exchangetest {
namespace {

using namespace exchange;
using std::chrono::milliseconds;

TEST(Shutdown, WhileWaitingForAReplyEndsAtOnce) {
    FakeWindow window;  // the real 5 s wait
    window.link().open = true;
    window.StartWorker();
    window.exchange().AddJob(MakeJob(JOB_VERSION));
    window.exchange().AddJob(MakeJob(JOB_PIN));
    ASSERT_TRUE(window.Pump([&] { return window.link().Commands().size() == 1; }));
    // The reply wait gives up on the stop: the program does not linger for the time-out.
    EXPECT_LT(window.StopWorker(), milliseconds(1000));
    EXPECT_EQ(window.link().Commands(), std::vector<std::string>{"At+VER\r\n"});
    window.Flush();
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 0u);
}

struct HandOverRow {
    const char* name;
    bool queueJob;  // the busy notice of a job, or the idle notice of an empty queue
};

void PrintTo(const HandOverRow& row, std::ostream* out) {
    *out << row.name;
}

class ShutdownInHandOver : public ::testing::TestWithParam<HandOverRow> {};

TEST_P(ShutdownInHandOver, GivesUpTheSynchronousMessage) {
    FakeWindow window;
    window.link().open = true;
    window.exchange().SetDeviceLoggedIn(true);
    if (GetParam().queueJob) window.exchange().AddJob(MakeJob(JOB_VERSION));
    window.StartWorker();
    // The UI thread serves nothing from here on, as in the window's destructor: the work thread
    // stays inside its send until it gives up.
    ASSERT_TRUE(testsupport::WaitUntil(
        [] { return (platform::QueueStatus() & platform::QS_SENDMESSAGE) != 0; }));
    EXPECT_LT(window.StopWorker(), milliseconds(1000));
    // The job taken at that moment is not written once the program ends.
    EXPECT_TRUE(window.link().Commands().empty());
}

INSTANTIATE_TEST_SUITE_P(Shutdown, ShutdownInHandOver,
                         ::testing::Values(HandOverRow{"BusyNotice", true},
                                           HandOverRow{"IdleNotice", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shutdown, WhileTheUiThreadHandlesAHandOver) {
    // The UI thread is inside WM_PARAMS_READ when the program is told to end: the hand-over
    // finishes, then the thread ends at its next stop test.
    FakeWindow window(ExchangeTimings{1000, 500});
    window.link().open = true;
    window.link().SetAnswer([](const std::string&) {
        return "\r\nAccess Point Name:x\r\n" + std::string(3100, 'y') + "\r\nOK\r\n";
    });
    window.onParamsRead = [&] { window.exchange().stopEvent.Set(); };
    window.StartWorker();
    window.exchange().AddJob(MakeJob(JOB_READ_ALL));
    ASSERT_TRUE(window.Pump([&] { return window.listingsRead.size() == 1; }));
    EXPECT_LT(window.StopWorker(), milliseconds(1000));
}

}  // namespace
}  // namespace exchangetest
