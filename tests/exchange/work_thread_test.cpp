// The work thread against a port double: pacing, reply waits, result steps, the idle notice and
// the hand-overs to the UI thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "exchange/commands.h"
#include "fake_window.h"

namespace exchangetest {
namespace {

using namespace exchange;
using std::chrono::milliseconds;

constexpr GroupChange kBusy{false, GROUP_QUEUE_IDLE};
constexpr GroupChange kIdle{true, GROUP_QUEUE_IDLE};

// Short reply waits, so the tests that run into a time-out stay quick.
constexpr ExchangeTimings kShort{1000, 500};

std::string SendLine(const std::string& command) {
    return Lang("ComSend", "send", "") + ":" + command;
}

// A listing reply of exactly length bytes.
std::string ListingOf(std::size_t length) {
    const std::string head = "\r\nAccess Point Name:cmnet\r\n";
    const std::string tail = "OK\r\n";
    return head + std::string(length - head.size() - tail.size(), 'x') + tail;
}

class WorkThread : public ::testing::Test {
  protected:
    explicit WorkThread(ExchangeTimings timings = kShort) : window(timings) {
        window.link().open = true;
    }

    // Logs the terminal in and waits for the first idle notice, so every later notice marks
    // the end of a job's result step.
    void LogInAndIdle() {
        ex.SetDeviceLoggedIn(true);
        window.StartWorker();
        ASSERT_TRUE(window.Pump([&] { return window.GroupCount(kIdle) == 1; }));
    }
    void RunToIdle(std::size_t notices) {
        ASSERT_TRUE(window.Pump([&] { return window.GroupCount(kIdle) == notices; }));
    }

    FakeWindow window;
    CommandExchange& ex = window.exchange();
};

TEST_F(WorkThread, PacingAndOrder) {
    window.link().SetAnswer(
        [](const std::string& w) { return w == "s" ? std::string() : std::string("OK\r\n"); }, 50);
    window.StartWorker();
    const auto queued = Clock::now();
    ex.AddJob(MakeJob(JOB_VERSION));
    ASSERT_TRUE(window.Pump([&] { return window.link().Commands().size() == 1; }));
    // Jobs added while the first waits for its reply follow in the order added.
    ex.AddJob(MakeJob(JOB_PIN));
    ex.AddJob(MakeJob(JOB_SIGNAL));
    ASSERT_TRUE(window.Pump([&] { return window.link().Commands().size() == 3; }));

    const auto writes = window.link().Writes();
    EXPECT_EQ(window.link().Commands(),
              (std::vector<std::string>{"At+VER\r\n", "At+CPIN?\r\n", "At+CSQ\r\n"}));
    // Taken within the 200 ms stop test (and a little for the hand-overs).
    EXPECT_LT(writes[0].at - queued, milliseconds(kStopPollMs + 150));
    for (std::size_t i = 1; i < writes.size(); ++i) {
        // The reply's 50 ms, then at least the full stop test.
        EXPECT_GE(writes[i].at - writes[i - 1].at, milliseconds(50 + kStopPollMs));
    }
    ASSERT_TRUE(window.Pump([&] { return window.LogCount("OK\r\n") == 3; }));
    EXPECT_EQ(window.LogCount(SendLine("At+VER\r\n")), 1u);
    EXPECT_EQ(window.LogCount(SendLine("At+CSQ\r\n")), 1u);
}

TEST_F(WorkThread, ListingIsParsedOnlyAbove3000Bytes) {
    std::size_t length = 0;
    window.link().SetAnswer([&length](const std::string&) { return ListingOf(length); });
    LogInAndIdle();
    length = 3000;
    ex.AddJob(MakeJob(JOB_READ_ALL));
    RunToIdle(2);
    EXPECT_TRUE(window.listingsRead.empty());
    length = 3001;
    ex.AddJob(MakeJob(JOB_READ_ALL));
    RunToIdle(3);
    EXPECT_EQ(window.listingsRead, std::vector<std::string>{ListingOf(3001)});
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 0u);
}

struct WriteRow {
    const char* reply;
    bool stored;
    const char* line;  // the result line, nullptr for none
};

TEST_F(WorkThread, WriteResults) {
    const WriteRow rows[] = {
        {"OK\r\n", true, "SaveSuccess"},
        {"ERROR\r\n", false, "SaveError"},
        {"OK\r\nERROR\r\n", true, "SaveError"},
        {"OK", false, nullptr},  // completed, but its line end never came
    };
    std::string reply;
    window.link().SetAnswer([&reply](const std::string&) { return reply; });
    LogInAndIdle();
    std::size_t notices = 1;
    for (const WriteRow& row : rows) {
        SCOPED_TRACE(row.reply);
        reply = row.reply;  // read by the responder only after the job's write
        window.stored.clear();
        window.log.clear();
        ex.AddJob(WriteJob("LORA ID", "AT+LID", "42"));
        RunToIdle(++notices);
        if (row.stored) {
            EXPECT_EQ(window.stored, (std::map<std::string, std::string>{{"LORA ID", "42"}}));
        } else {
            EXPECT_TRUE(window.stored.empty());
        }
        for (const char* key : {"SaveSuccess", "SaveError"}) {
            const bool expected = row.line != nullptr && std::string(row.line) == key;
            EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", key)), expected ? 1u : 0u) << key;
        }
        EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 0u);
    }

    // The clock job names no parameter: success is logged, nothing stored.
    reply = "OK\r\n";
    window.log.clear();
    std::tm time{};
    time.tm_year = 120;
    time.tm_mday = 1;
    ex.AddJob(ClockJob(time));
    RunToIdle(++notices);
    EXPECT_TRUE(window.stored.empty());
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveSuccess")), 1u);
}

TEST_F(WorkThread, FactoryFollowUpGoesBehindWaitingJobs) {
    window.link().SetAnswer(
        [](const std::string& w) {
            if (w == "\r\nAT+SHOW\r\n") return ListingOf(3500);
            return std::string("OK\r\n");
        },
        100);
    LogInAndIdle();
    ex.AddJob(MakeJob(JOB_FACTORY));
    ex.AddJob(MakeJob(JOB_VERSION));
    ex.AddJob(MakeJob(JOB_PIN));
    ASSERT_TRUE(window.Pump([&] { return window.listingsRead.size() == 1; }));
    EXPECT_EQ(window.link().Commands(),
              (std::vector<std::string>{"AT+FACTORY\r\n", "At+VER\r\n", "At+CPIN?\r\n",
                                        "\r\nAT+SHOW\r\n"}));
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "FactorySuccess")), 1u);
}

TEST_F(WorkThread, FactoryResults) {
    struct Row {
        const char* reply;
        const char* line;  // the result line
    };
    // The error test stands on its own: a reply with both logs the error, though the matcher
    // took it as confirmed and the listing read follows.
    const Row rows[] = {{"OK\r\n", "FactorySuccess"}, {"OK\r\nERROR\r\n", "FactoryError"}};
    std::string reply;
    window.link().SetAnswer([&reply](const std::string& w) {
        return w == "\r\nAT+SHOW\r\n" ? ListingOf(3100) : reply;
    });
    LogInAndIdle();
    std::size_t notices = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        reply = row.reply;
        window.log.clear();
        window.listingsRead.clear();
        ex.AddJob(MakeJob(JOB_FACTORY));
        // The follow-up runs before the queue is empty again.
        RunToIdle(++notices);
        for (const char* key : {"FactorySuccess", "FactoryError", "SaveSuccess", "SaveError"}) {
            const bool expected = std::string(row.line) == key;
            EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", key)), expected ? 1u : 0u) << key;
        }
        EXPECT_EQ(window.listingsRead.size(), 1u);
        EXPECT_TRUE(window.stored.empty());
    }
}

TEST_F(WorkThread, SignalErrorIsRetriedExactlyOnce) {
    window.link().SetAnswer([](const std::string&) { return std::string("ERROR\r\n"); });
    LogInAndIdle();
    ex.AddJob(MakeJob(JOB_SIGNAL));
    RunToIdle(2);
    EXPECT_EQ(window.link().Commands(), (std::vector<std::string>{"At+CSQ\r\n", "At+CSQ\r\n"}));
    EXPECT_EQ(ex.QueuedJobs(), 0u);
}

TEST_F(WorkThread, QuitLeavesSettingMode) {
    window.link().SetAnswer([](const std::string&) { return std::string("OK\r\n"); });
    LogInAndIdle();
    ex.AddJob(MakeJob(JOB_QUIT));
    // The matcher posts the change and the work thread sends it once the reply is complete.
    ASSERT_TRUE(window.Pump([&] { return window.GroupCount({false, GROUP_SETTING_MODE}) == 2; }));
    EXPECT_FALSE(ex.DeviceLoggedIn());
}

TEST_F(WorkThread, NetModeIsShownFromShortReplies) {
    const std::pair<std::string, std::string> rows[] = {
        {"AT+FINDNETMODE\r\n+FINDNETMODE: LTE\r\nOK\r\n", " LTE"},
        // 100 bytes are still read; 101 bytes are too long to be a network-mode answer.
        {"+FINDNETMODE: LTE\r\n" + std::string(77, 'x') + "OK\r\n", " LTE"},
        {"+FINDNETMODE: LTE\r\n" + std::string(78, 'x') + "OK\r\n", "unchanged"},
        {"+FINDNETMODE: LTE OK", "unchanged"},  // no line end after the value
    };
    std::string reply;
    window.link().SetAnswer([&reply](const std::string&) { return reply; });
    LogInAndIdle();
    std::size_t notices = 1;
    for (const auto& [text, shown] : rows) {
        SCOPED_TRACE(text);
        reply = text;
        window.controls["FINDNETMODE"] = "unchanged";
        ex.AddJob(MakeJob(JOB_FIND_NET_MODE));
        RunToIdle(++notices);
        EXPECT_EQ(window.controls["FINDNETMODE"], shown);
    }
    EXPECT_EQ(rows[1].first.size(), 100u);
    EXPECT_EQ(rows[2].first.size(), 101u);
}

TEST_F(WorkThread, FileJobsHandOverTheirListing) {
    const std::string listing = ListingOf(3200);
    window.link().SetAnswer([&listing](const std::string&) { return listing; });
    LogInAndIdle();
    ex.AddJob(SaveFileJob("/home/user/first.cfg"));
    ex.AddJob(MakeJob(JOB_LOAD_FILE));
    RunToIdle(2);
    {
        std::lock_guard lock(window.savedMutex);
        EXPECT_EQ(window.savedFiles, std::vector<std::string>{listing});
        // The save goes to the path its job was queued with.
        EXPECT_EQ(window.savedPaths, std::vector<std::string>{"/home/user/first.cfg"});
        // The file is written on the work thread.
        EXPECT_NE(window.saveThread, std::this_thread::get_id());
    }
    EXPECT_EQ(window.loadFileReplies, std::vector<std::string>{listing});
    EXPECT_TRUE(window.listingsRead.empty());
}

TEST_F(WorkThread, SaveWhoseListingIsRefusedWritesNoFile) {
    window.link().SetAnswer([](const std::string&) { return std::string("ERROR\r\n"); });
    LogInAndIdle();
    ex.AddJob(SaveFileJob("/home/user/K7m24.cfg"));
    // The error only clears the awaited type: the job waits out its time and saves nothing.
    ASSERT_TRUE(
        window.Pump([&] { return window.LogCount(Lang("WorkerJobThreadProc", "OutTime")) == 1; }));
    RunToIdle(2);
    std::lock_guard lock(window.savedMutex);
    EXPECT_TRUE(window.savedFiles.empty());
}

TEST_F(WorkThread, IdleNoticeOncePerIdleSpellAndOnlyWhenLoggedIn) {
    window.link().SetAnswer([](const std::string&) { return std::string("OK\r\n"); });
    window.StartWorker();
    ex.AddJob(MakeJob(JOB_VERSION));
    ASSERT_TRUE(window.Pump([&] { return window.LogCount("OK\r\n") == 1; }));
    // Logged out: the queue runs empty without a notice (for a few stop tests)...
    EXPECT_FALSE(
        window.Pump([&] { return window.GroupCount(kIdle) > 0; }, milliseconds(3 * kStopPollMs)));
    // ...and it follows the log-in.
    ex.SetDeviceLoggedIn(true);
    RunToIdle(1);
    ex.AddJob(MakeJob(JOB_PIN));
    RunToIdle(2);
    EXPECT_EQ(window.groups, (std::vector<GroupChange>{kBusy, kIdle, kBusy, kIdle}));
}

TEST_F(WorkThread, PollStopsBeforeTheCommand) {
    window.link().SetAnswer(
        [](const std::string& w) { return w == "s" ? std::string() : std::string("OK\r\n"); }, 300);
    window.SetTimer(TIMER_S_KEY_POLL, 10);
    LogInAndIdle();
    ASSERT_TRUE(window.Pump([&] { return window.link().CountWrites("s") >= 2; }));
    ex.AddJob(MakeJob(JOB_VERSION));
    RunToIdle(2);
    const auto writes = window.link().Writes();
    std::size_t command = 0;
    while (writes[command].bytes == "s") ++command;
    EXPECT_EQ(writes[command].bytes, "At+VER\r\n");
    EXPECT_EQ(writes.size(), command + 1) << "a poll went out during the job";
    EXPECT_FALSE(window.TimerRunning(TIMER_S_KEY_POLL));
}

TEST_F(WorkThread, SilentTerminalTimesOutAndTheNextCommandWorks) {
    window.link().SetAnswer([](const std::string& w) {
        return w == "At+CPIN?\r\n" ? std::string("+CPIN: READY\r\nOK\r\n") : std::string();
    });
    LogInAndIdle();
    ex.AddJob(MakeJob(JOB_VERSION));
    RunToIdle(2);
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 1u);
    // The type stays armed: a late answer still completes it.
    EXPECT_EQ(ex.CurrentJobType(), JOB_VERSION);
    window.Feed("OK\r\n");
    EXPECT_EQ(ex.CurrentJobType(), JOB_NONE);
    ex.AddJob(MakeJob(JOB_PIN));
    RunToIdle(3);
    EXPECT_EQ(window.LogCount("+CPIN: READY\r\nOK\r\n"), 1u);
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 1u);
}

TEST_F(WorkThread, BootPromptDuringAJobEndsItInItsTimeOut) {
    window.link().SetAnswer(
        [](const std::string& w) { return w == "s" ? std::string() : std::string("'s' key"); });
    LogInAndIdle();
    ex.AddJob(MakeJob(JOB_VERSION));
    RunToIdle(2);
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 1u);
    EXPECT_EQ(ex.CurrentJobType(), JOB_HANDSHAKE);
    EXPECT_EQ(window.timers[TIMER_S_KEY_POLL], kBootPromptPollPeriodMs);
}

TEST_F(WorkThread, SlowLineStretchesTheWait) {
    ChoosePort(window, "COM3", "4800", "N81");
    window.link().open = false;
    ex.OnStartCom();
    LogInAndIdle();
    const auto start = Clock::now();
    ex.AddJob(MakeJob(JOB_PIN));  // nobody answers
    RunToIdle(2);
    // Twice the short wait, on top of the pacing.
    EXPECT_GE(Clock::now() - start, milliseconds(2 * kShort.shortReplyMs));
    EXPECT_EQ(ex.ReplyWaitMs(JOB_READ_ALL), 2 * kShort.longReplyMs);
}

TEST_F(WorkThread, ClosingThePortDropsOnlyTheQueuedJobs) {
    ChoosePort(window, "COM3", "9600", "N81");
    window.link().open = false;
    ex.OnStartCom();
    window.StartWorker();
    ex.AddJob(MakeJob(JOB_VERSION));
    ASSERT_TRUE(window.Pump([&] { return window.link().Commands().size() == 1; }));
    ex.AddJob(MakeJob(JOB_PIN));
    ex.AddJob(MakeJob(JOB_SIGNAL));
    ex.AddJob(MakeJob(JOB_READ_LOG));
    ex.OnStartCom();  // close while the first job waits for its reply
    EXPECT_EQ(ex.QueuedJobs(), 0u);
    // The running job ends with its own time-out; nothing queued behind it goes out.
    ASSERT_TRUE(
        window.Pump([&] { return window.LogCount(Lang("WorkerJobThreadProc", "OutTime")) == 1; }));
    EXPECT_FALSE(
        window.Pump([&] { return ex.QueuedJobs() > 0 || window.link().Commands().size() > 1; },
                    milliseconds(2 * kStopPollMs)));
    EXPECT_EQ(window.LogCount(Lang("OnStartCom", "CloseNotice")), 1u);
}

TEST(WorkThreadWithoutWindow, EndsAtOnce) {
    FakeWindow window(kShort);
    window.link().open = true;
    window.windowless = true;
    window.exchange().SetDeviceLoggedIn(true);
    window.exchange().AddJob(MakeJob(JOB_VERSION));
    platform::Thread thread;
    ASSERT_TRUE(thread.Start([&] { return window.exchange().WorkerJobThreadProc(); }));
    const bool ended = thread.Join(10000);
    window.exchange().stopEvent.Set();  // so a thread that did run on ends as well
    ASSERT_TRUE(ended);
    EXPECT_EQ(thread.ExitCode(), 0u);
    EXPECT_TRUE(window.link().Writes().empty());
    EXPECT_EQ(window.exchange().QueuedJobs(), 1u);
}

// Real reply waits for the one test that runs into one.
class RealTimeOuts : public WorkThread {
  protected:
    RealTimeOuts() : WorkThread(ExchangeTimings{}) {}
};

TEST_F(RealTimeOuts, RefusedFactoryResetWaitsOutFiveSeconds) {
    window.link().SetAnswer([](const std::string&) { return std::string("ERROR\r\n"); });
    LogInAndIdle();
    EXPECT_EQ(ex.ReplyWaitMs(JOB_FACTORY), 5000);
    EXPECT_EQ(ex.ReplyWaitMs(JOB_READ_ALL), 24000);
    ex.AddJob(MakeJob(JOB_FACTORY));
    ASSERT_TRUE(window.Pump([&] { return window.link().Commands().size() == 1; }));
    const auto written = window.link().Writes().back().at;
    ASSERT_TRUE(
        window.Pump([&] { return window.LogCount(Lang("WorkerJobThreadProc", "OutTime")) == 1; }));
    const auto waited = Clock::now() - written;
    EXPECT_GE(waited, milliseconds(5000));
    EXPECT_LT(waited, milliseconds(6000));
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "FactoryError")), 0u);
    EXPECT_EQ(ex.QueuedJobs(), 0u);  // no listing read follows a refusal
}

}  // namespace
}  // namespace exchangetest
