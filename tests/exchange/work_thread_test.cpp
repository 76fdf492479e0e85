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

// The work thread's stop test between jobs, which paces the queue.
constexpr int kPacingMs = 200;
// The poll's period after the terminal's boot prompt.
constexpr platform::UINT kBootPromptPollMs = 500;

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
    const std::string tail = "\r\nOK\r\n";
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
    EXPECT_LT(writes[0].at - queued, milliseconds(kPacingMs + 150));
    for (std::size_t i = 1; i < writes.size(); ++i) {
        // The reply's 50 ms, then at least the full stop test.
        EXPECT_GE(writes[i].at - writes[i - 1].at, milliseconds(50 + kPacingMs));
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
    const char* value;  // the value written to "LORA ID"
    const char* reply;
    bool echoed;  // the terminal echoes the command in a block of its own first
    bool stored;
    const char* line;  // the result line, nullptr for none
};

TEST_F(WorkThread, WriteResults) {
    const WriteRow rows[] = {
        {"42", "OK\r\n", false, true, "SaveSuccess"},
        {"42", "ERROR\r\n", false, false, "SaveError"},
        {"42", "OK\r\nERROR\r\n", false, true, "SaveError"},
        {"42", "OK", false, false, nullptr},  // completed, but its line end never came
        // Values holding the answers: the echo of the command decides nothing.
        {"TOKYO", "OK\r\n", true, true, "SaveSuccess"},
        {"TOKYO", "ERROR\r\n", true, false, "SaveError"},
        {"XYOK", "ERROR\r\n", true, false, "SaveError"},
        {"OK", "ERROR\r\n", true, false, "SaveError"},
        {"ERROR", "OK\r\n", true, true, "SaveSuccess"},
        {"X\r\nERROR", "OK\r\n", false, true, "SaveSuccess"},
    };
    std::string reply;
    const auto answer = [&reply](const std::string&) { return reply; };
    window.link().SetAnswer(answer);
    LogInAndIdle();
    std::size_t notices = 1;
    for (const WriteRow& row : rows) {
        SCOPED_TRACE(std::string(row.value) + " / " + row.reply);
        reply = row.reply;  // read by the responder only after the job's write
        if (row.echoed) {
            window.link().SetEchoingAnswer(answer);
        } else {
            window.link().SetAnswer(answer);
        }
        window.stored.clear();
        window.log.clear();
        ex.AddJob(WriteJob("LORA ID", "AT+LID", row.value));
        RunToIdle(++notices);
        if (row.stored) {
            EXPECT_EQ(window.stored, (std::map<std::string, std::string>{{"LORA ID", row.value}}));
        } else {
            EXPECT_TRUE(window.stored.empty());
        }
        for (const char* key : {"SaveSuccess", "SaveError"}) {
            const bool expected = row.line != nullptr && std::string(row.line) == key;
            EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", key)), expected ? 1u : 0u) << key;
        }
        EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 0u);
    }
    window.link().SetAnswer(answer);

    // "OK" and its line end in blocks of their own: the reply completes on the first, and the
    // write still counts as confirmed once the second is in.
    reply = "OK\r\n";
    window.link().SetAnswer(answer, 0, 2);
    window.stored.clear();
    window.log.clear();
    ex.AddJob(WriteJob("LORA ID", "AT+LID", "43"));
    RunToIdle(++notices);
    EXPECT_EQ(window.stored, (std::map<std::string, std::string>{{"LORA ID", "43"}}));
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveSuccess")), 1u);
    window.link().SetAnswer(answer);

    // The clock job names no parameter: success is logged, nothing stored.
    reply = "OK\r\n";
    window.log.clear();
    window.stored.clear();
    std::tm time{};
    time.tm_year = 120;
    time.tm_mday = 1;
    ex.AddJob(ClockJob(time));
    RunToIdle(++notices);
    EXPECT_TRUE(window.stored.empty());
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveSuccess")), 1u);
}

TEST_F(WorkThread, TerminalThatRefusesEveryWriteStoresNothing) {
    window.link().SetEchoingAnswer([](const std::string&) { return std::string("ERROR\r\n"); });
    LogInAndIdle();
    for (const char* value : {"TOKYO", "XYOK", "OK"}) ex.AddJob(WriteJob("APN", "AT+APN", value));
    RunToIdle(2);
    EXPECT_EQ(window.link().Commands(),
              (std::vector<std::string>{"AT+APN=TOKYO\r\n", "AT+APN=XYOK\r\n", "AT+APN=OK\r\n"}));
    EXPECT_TRUE(window.stored.empty());
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveError")), 3u);
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveSuccess")), 0u);
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 0u);
}

TEST_F(WorkThread, ListingWithValuesHoldingOkIsReadWhole) {
    // Values that hold "OK" in the middle of their lines, within the first 3000 bytes (taken as
    // the end, the short listing would be dropped) or past them (it would be parsed cut short).
    // Only the listing's own last line ends it.
    const std::string okValues = "Server IP:OK.EXAMPLE.NET\r\nPassword:XYOK\r\n";
    const std::string early = "\r\nAccess Point Name:CMOKNET\r\n" + okValues +
                              std::string(3200, 'x') + "\r\nLast:1\r\nOK\r\n";
    const std::string late = "\r\nAccess Point Name:cmnet\r\n" + std::string(3200, 'x') + "\r\n" +
                             okValues + "Last:1\r\nOK\r\n";
    LogInAndIdle();
    std::size_t notices = 1;
    for (const std::string& listing : {early, late}) {
        window.link().SetEchoingAnswer([&listing](const std::string&) { return listing; }, 0, 100);
        window.listingsRead.clear();
        ex.AddJob(MakeJob(JOB_READ_ALL));
        RunToIdle(++notices);
        EXPECT_EQ(window.listingsRead,
                  std::vector<std::string>{std::string(kReadAllCommand) + listing});
        EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 0u);
    }
}

TEST_F(WorkThread, SecretValuesReachTheTerminalButNotTheLog) {
    window.link().SetEchoingAnswer([](const std::string&) { return std::string("OK\r\n"); }, 0, 7);
    LogInAndIdle();
    ex.AddJob(WriteJob("MQTT Password", "AT+MQTTPASSWORD", "s3cretOK"));
    RunToIdle(2);
    EXPECT_EQ(window.link().Commands(), std::vector<std::string>{"AT+MQTTPASSWORD=s3cretOK\r\n"});
    EXPECT_EQ(window.stored["MQTT Password"], "s3cretOK");
    std::string logged;
    for (const std::string& line : window.log) logged += line;
    EXPECT_EQ(logged.find("s3cret"), std::string::npos) << logged;
    // The command line and the terminal's echo show the label, the mask and the line end.
    EXPECT_EQ(window.LogCount(SendLine("AT+MQTTPASSWORD=******\r\n")), 1u);
    EXPECT_NE(logged.find("AT+MQTTPASSWORD=******\r\nOK\r\n"), std::string::npos) << logged;
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveSuccess")), 1u);
}

TEST_F(WorkThread, ASecretEchoCutByATimeOutNeverReachesTheLog) {
    // The terminal echoes the first half of the value, goes quiet until the write has timed out,
    // and sends the rest ahead of its answer to the next command.
    window.link().SetAnswer([](const std::string& written) {
        if (written == "AT+PASSWORD=Zq8Wv5\r\n") return std::string("AT+PASSWORD=Zq8");
        return std::string("Wv5\r\nOK\r\n") + written + "K7m24 V3\r\nOK\r\n";
    });
    LogInAndIdle();
    ex.AddJob(WriteJob("Password", "AT+PASSWORD", "Zq8Wv5"));
    ex.AddJob(MakeJob(JOB_VERSION));
    RunToIdle(2);
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 1u);
    std::string logged;
    for (const std::string& line : window.log) logged += line;
    for (const char* piece : {"Zq8", "Wv5"}) {
        EXPECT_EQ(logged.find(piece), std::string::npos) << piece << " in " << logged;
    }
    EXPECT_NE(logged.find("AT+PASSWORD=******"), std::string::npos) << logged;
    // The echo's line ended: what follows it is shown as it came.
    EXPECT_NE(logged.find("\r\nOK\r\nAt+VER\r\nK7m24 V3\r\nOK\r\n"), std::string::npos) << logged;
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
        {"+FINDNETMODE: LTE\r\n" + std::string(75, 'x') + "\r\nOK\r\n", " LTE"},
        {"+FINDNETMODE: LTE\r\n" + std::string(76, 'x') + "\r\nOK\r\n", "unchanged"},
        {"+FINDNETMODE: LTE\nOK", "unchanged"},  // no "\r\n" after the value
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
        window.Pump([&] { return window.GroupCount(kIdle) > 0; }, milliseconds(3 * kPacingMs)));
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
    EXPECT_EQ(window.timers[TIMER_S_KEY_POLL], kBootPromptPollMs);
}

TEST_F(WorkThread, SlowLineStretchesTheWait) {
    ChoosePort(window, "COM3", "4800", "N81");
    window.link().open = false;
    ex.OnStartCom(window.ChosenPort());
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
    ex.OnStartCom(window.ChosenPort());
    window.StartWorker();
    ex.AddJob(MakeJob(JOB_VERSION));
    ASSERT_TRUE(window.Pump([&] { return window.link().Commands().size() == 1; }));
    ex.AddJob(MakeJob(JOB_PIN));
    ex.AddJob(MakeJob(JOB_SIGNAL));
    ex.AddJob(MakeJob(JOB_READ_LOG));
    ex.OnStartCom(window.ChosenPort());  // close while the first job waits for its reply
    EXPECT_EQ(ex.QueuedJobs(), 0u);
    // The running job ends with its own time-out; nothing queued behind it goes out.
    ASSERT_TRUE(
        window.Pump([&] { return window.LogCount(Lang("WorkerJobThreadProc", "OutTime")) == 1; }));
    EXPECT_FALSE(
        window.Pump([&] { return ex.QueuedJobs() > 0 || window.link().Commands().size() > 1; },
                    milliseconds(2 * kPacingMs)));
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
