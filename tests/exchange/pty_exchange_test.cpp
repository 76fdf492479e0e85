// The exchange with the real serial port object against the simulated terminal on a
// pseudo-terminal: the handshake, "Login", a listing read, quitting, and a terminal that
// misbehaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "exchange/commands.h"
#include "exchange/serial_port_link.h"
#include "fake_window.h"
#include "serial/serial_port.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/terminal/terminal.h"

namespace exchangetest {
namespace {

using namespace exchange;
using std::chrono::milliseconds;

constexpr std::size_t kMostHeld = 15999;           // bytes of text the receive buffer keeps
constexpr platform::UINT kPollMs = 300;            // the poll's "s" after the port opened
constexpr platform::UINT kBootPromptPollMs = 500;  // and after the boot prompt
using testterminal::Mode;

constexpr GroupChange kSettingOn{true, GROUP_SETTING_MODE};
constexpr GroupChange kSettingOff{false, GROUP_SETTING_MODE};
constexpr GroupChange kIdle{true, GROUP_QUEUE_IDLE};
constexpr ExchangeTimings kPtyTimings{1500, 700};
constexpr int kPort = 200;

testterminal::Options Quiet() {
    testterminal::Options options;
    options.bootOnStart = false;  // in normal work: only "+++" is answered
    options.rebootOnQuit = false;
    return options;
}

class OverPty : public ::testing::Test {
  protected:
    explicit OverPty(testterminal::Options options = Quiet())
        : terminal(options), window(kPtyTimings, &link) {}

    void SetUp() override {
        ASSERT_TRUE(terminal.Ok()) << terminal.Error();
        MapPortTo(terminal.SlavePath());
        ChoosePort(window, "COM" + std::to_string(kPort), "115200", "N81");
    }
    void TearDown() override {
        window.StopWorker();
        if (port.PortOpen()) port.ClosePort();
        std::remove(configPath.c_str());
    }

    // The "Ports" map that sends the port number to the terminal's pty.
    void MapPortTo(const std::string& device) {
        std::ofstream(configPath) << "[Ports]\nCOM" << kPort << "=" << device << "\n";
        port.SetConfigPath(configPath);
    }

    void OpenAndLogIn() {
        ex.OnStartCom(window.ChosenPort());
        ASSERT_TRUE(port.PortOpen());
        // The user presses "Login" once the line is up: the first poll has reached the
        // terminal (the monitor thread empties the line when it starts).
        ASSERT_TRUE(window.Pump([&] { return TerminalCount("s") >= 1; }));
        ex.Login();
        ASSERT_TRUE(window.Pump([&] { return window.GroupCount(kSettingOn) == 1; }));
        ASSERT_EQ(terminal.GetMode(), Mode::kSetting);
    }
    std::size_t Idles() const { return window.GroupCount(kIdle); }
    void RunToIdle(std::size_t notices) {
        ASSERT_TRUE(window.Pump([&] { return Idles() == notices; }));
    }
    std::size_t TerminalCount(const std::string& unit) const {
        std::size_t count = 0;
        for (const std::string& c : terminal.Commands()) count += c == unit ? 1 : 0;
        return count;
    }

    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService boxService{&boxes};
    testterminal::Terminal terminal;
    std::string configPath =
        ::testing::TempDir() + "exchange_ports_" + std::to_string(getpid()) + ".ini";
    serial::CSerialPort port;
    SerialPortLink link{port};
    FakeWindow window;
    CommandExchange& ex = window.exchange();
};

TEST_F(OverPty, BootPromptPollReachesSettingMode) {
    window.StartWorker();
    ex.OnStartCom(window.ChosenPort());
    ASSERT_TRUE(port.PortOpen());
    EXPECT_EQ(window.log, std::vector<std::string>{Lang("OnStartCom", "OpenNotice")});
    // The poll at 300 ms goes out while the terminal is in normal work and ignores it.
    ASSERT_TRUE(window.Pump([&] { return TerminalCount("s") >= 2; }));
    terminal.Reboot();
    ASSERT_TRUE(window.Pump([&] { return window.GroupCount(kSettingOn) == 1; }));
    EXPECT_EQ(terminal.GetMode(), Mode::kSetting);
    EXPECT_EQ(window.timerStarts,
              (std::vector<std::pair<platform::UINT_PTR, platform::UINT>>{
                  {TIMER_S_KEY_POLL, kPollMs}, {TIMER_S_KEY_POLL, kBootPromptPollMs}}));
    EXPECT_FALSE(window.TimerRunning(TIMER_S_KEY_POLL));
    EXPECT_EQ(ex.CurrentJobType(), JOB_NONE);
    // The groups: port open, then setting mode; the idle work thread follows.
    RunToIdle(1);
    EXPECT_EQ(window.groups,
              (std::vector<GroupChange>{{true, GROUP_PORT_OPEN}, kSettingOn, kIdle}));
    EXPECT_TRUE(ex.DeviceLoggedIn());
    // The command list reached the log through the echo.
    bool listed = false;
    for (const std::string& line : window.log) listed |= line.find("AT+LIST") != std::string::npos;
    EXPECT_TRUE(listed);
}

TEST_F(OverPty, LoginLoadAndQuit) {
    window.StartWorker();
    OpenAndLogIn();
    EXPECT_EQ(TerminalCount("+++"), 1u);
    EXPECT_EQ(window.LogCount(Lang("ComSend", "send", "") + ":+++\r\n"), 1u);
    EXPECT_FALSE(window.TimerRunning(TIMER_S_KEY_POLL));
    const std::size_t polls = TerminalCount("s");
    RunToIdle(1);

    const auto queued = Clock::now();
    ex.AddJob(MakeJob(JOB_READ_ALL));
    ASSERT_TRUE(window.Pump([&] { return window.listingsRead.size() == 1; }));
    const std::string& listing = window.listingsRead[0];
    EXPECT_GT(listing.size(), 3000u);
    EXPECT_NE(listing.find("Access Point Name:"), std::string::npos);
    EXPECT_EQ(listing.substr(listing.size() - 4), "OK\r\n");
    EXPECT_NE(listing.find(terminal.Listing()), std::string::npos);
    EXPECT_LT(Clock::now() - queued, milliseconds(kPtyTimings.longReplyMs));
    RunToIdle(2);

    ex.AddJob(MakeJob(JOB_QUIT));
    ASSERT_TRUE(window.Pump([&] { return window.GroupCount(kSettingOff) == 2; }));
    EXPECT_FALSE(ex.DeviceLoggedIn());
    EXPECT_TRUE(terminal.WaitForMode(Mode::kData, milliseconds(2000)));
    // No poll went out after "Login".
    EXPECT_EQ(TerminalCount("s"), polls);
    EXPECT_EQ(TerminalCount("AT+SHOW\r\n"), 1u);
    EXPECT_EQ(TerminalCount("at+quit\r\n"), 1u);
}

TEST_F(OverPty, WritesAndRefusals) {
    window.StartWorker();
    OpenAndLogIn();
    RunToIdle(1);
    ex.AddJob(WriteJob("LORA ID", "AT+LID", "4242"));
    RunToIdle(2);
    EXPECT_EQ(window.stored["LORA ID"], "4242");
    EXPECT_EQ(terminal.Value("AT+LID"), "4242");
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveSuccess")), 1u);

    terminal.RefuseNext(2);
    ex.AddJob(WriteJob("LORA ID", "AT+LID", "99"));
    ex.AddJob(MakeJob(JOB_SIGNAL));  // refused, then retried once (and refused again)
    RunToIdle(3);
    EXPECT_EQ(window.stored["LORA ID"], "4242");
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveError")), 1u);
    EXPECT_EQ(TerminalCount("At+CSQ\r\n"), 2u);
}

TEST_F(OverPty, ValuesHoldingOkNeitherEndAListingNorConfirmAWrite) {
    terminal.SetValue("AT+APN", "CMOKNET");
    terminal.SetValue("AT+IPAD", "OK.EXAMPLE.NET");
    terminal.SetValue("AT+PASSWORD", "XYOK");
    // The echo and the answers arrive in small blocks, split anywhere.
    terminal.SetSplit(61, milliseconds(1));
    window.StartWorker();
    OpenAndLogIn();
    RunToIdle(1);
    ex.AddJob(MakeJob(JOB_READ_ALL));
    RunToIdle(2);
    ASSERT_EQ(window.listingsRead.size(), 1u);
    // The whole listing, up to its own "OK".
    EXPECT_EQ(window.listingsRead[0], std::string(kReadAllCommand) + terminal.Listing());

    // A refused write of a value holding "OK": its echo is no confirmation.
    terminal.SetWriteRule([](const std::string&, const std::string& value) {
        return value.find("OK") == std::string::npos;
    });
    ex.AddJob(WriteJob("Access Point Name", "AT+APN", "TOKYO"));
    RunToIdle(3);
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveError")), 1u);
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveSuccess")), 0u);
    EXPECT_EQ(window.stored.count("Access Point Name"), 0u);
    EXPECT_EQ(terminal.Value("AT+APN"), "CMOKNET");
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 0u);
}

TEST_F(OverPty, AnOkWhoseLineEndComesLaterStillConfirmsTheWrite) {
    window.StartWorker();
    OpenAndLogIn();
    RunToIdle(1);
    // Every answer in two-byte blocks with a pause between: "OK" completes the reply well before
    // its line end is in.
    terminal.SetSplit(2, milliseconds(60));
    ex.AddJob(WriteJob("LORA ID", "AT+LID", "77"));
    RunToIdle(2);
    EXPECT_EQ(terminal.Value("AT+LID"), "77");
    EXPECT_EQ(window.stored["LORA ID"], "77");
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "SaveSuccess")), 1u);
}

TEST_F(OverPty, SecretValuesNeverReachTheLog) {
    const char* const secrets[][2] = {
        {"AT+PASSWORD", "pppSecret1"}, {"AT+MQTTPASSWORD", "mqttSecret2"},
        {"AT+SMSCPW", "smsSecret3"},   {"AT+SMSDPSWD", "daemonSecret4"},
        {"AT+DONPSWD", "onSecret5"},   {"AT+DOFFPSWD", "offSecret6"},
    };
    for (const auto& secret : secrets) terminal.SetValue(secret[0], secret[1]);
    // Labels and values split anywhere between blocks.
    terminal.SetSplit(5, milliseconds(0));
    window.StartWorker();
    OpenAndLogIn();
    RunToIdle(1);
    ex.AddJob(MakeJob(JOB_READ_ALL));
    ex.AddJob(WriteJob("MQTT Password", "AT+MQTTPASSWORD", "newSecret7"));
    RunToIdle(2);
    ASSERT_EQ(window.listingsRead.size(), 1u);
    EXPECT_EQ(terminal.Value("AT+MQTTPASSWORD"), "newSecret7");
    EXPECT_EQ(window.stored["MQTT Password"], "newSecret7");

    std::string logged;
    for (const std::string& line : window.log) logged += line;
    for (const auto& secret : secrets) {
        // The parser still gets the value; the log never shows it.
        EXPECT_NE(window.listingsRead[0].find(secret[1]), std::string::npos) << secret[0];
        EXPECT_EQ(logged.find(secret[1]), std::string::npos) << secret[0];
    }
    EXPECT_EQ(logged.find("newSecret7"), std::string::npos);
    EXPECT_NE(logged.find("MQTT Password:******\r\n"), std::string::npos);
}

TEST_F(OverPty, SettingTimeoutLeavesSettingMode) {
    window.StartWorker();
    OpenAndLogIn();
    terminal.TimeoutQuit();
    ASSERT_TRUE(window.Pump([&] { return window.GroupCount(kSettingOff) == 1; }));
    EXPECT_FALSE(ex.DeviceLoggedIn());
    EXPECT_FALSE(window.TimerRunning(TIMER_S_KEY_POLL));
    // "Login" brings it back.
    ex.Login();
    ASSERT_TRUE(window.Pump([&] { return window.GroupCount(kSettingOn) == 2; }));
}

// Bad input: the tool keeps running, logs what it should, keeps its queued jobs, and the next
// command works.

TEST_F(OverPty, NoiseAndZeroBytesInReplies) {
    window.StartWorker();
    OpenAndLogIn();
    RunToIdle(1);
    terminal.SetNoise(std::string("\0\x01\xff garbage \0", 13), 3);
    terminal.SetSplit(7, milliseconds(1));
    ex.AddJob(MakeJob(JOB_READ_ALL));
    ex.AddJob(WriteJob("LORA ID", "AT+LID", "7"));
    RunToIdle(2);
    ASSERT_EQ(window.listingsRead.size(), 1u);
    EXPECT_EQ(window.listingsRead[0].find('\0'), std::string::npos);
    EXPECT_EQ(window.stored["LORA ID"], "7");
}

TEST_F(OverPty, MegabyteBurstWhileAwaitingAReply) {
    window.StartWorker();
    OpenAndLogIn();
    RunToIdle(1);
    terminal.SetSilent(true);
    const std::size_t heard = terminal.CommandCount();
    ex.AddJob(MakeJob(JOB_VERSION));
    ASSERT_TRUE(window.Pump([&] { return terminal.CommandCount() > heard; }));
    std::mt19937 random(7);
    std::string burst(1 << 20, '\0');
    for (char& c : burst) c = static_cast<char>(random() % 200 + 1);  // no "OK" by chance...
    for (std::size_t i = 0; i + 1 < burst.size(); ++i) {
        if (burst[i] == 'O' && burst[i + 1] == 'K') burst[i] = 'o';
        if (burst[i] == 'E') burst[i] = 'e';
    }
    terminal.Send(burst);
    // The UI thread keeps serving the monitor thread's messages meanwhile.
    ASSERT_TRUE(window.Pump([&] { return terminal.WaitSent(milliseconds(0)); }));
    RunToIdle(2);
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 1u);
    EXPECT_EQ(window.Received().size(), kMostHeld);
    terminal.SetSilent(false);
    ex.AddJob(MakeJob(JOB_PIN));
    RunToIdle(3);
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 1u);
    EXPECT_NE(window.Received().find("+CPIN: READY"), std::string::npos);
}

TEST_F(OverPty, ListingCutOffKeepsTheJobsBehindIt) {
    window.StartWorker();
    OpenAndLogIn();
    RunToIdle(1);
    terminal.CutNextListing(1500);
    ex.AddJob(MakeJob(JOB_READ_ALL));
    ex.AddJob(MakeJob(JOB_VERSION));
    RunToIdle(2);
    EXPECT_TRUE(window.listingsRead.empty());
    EXPECT_EQ(window.LogCount(Lang("WorkerJobThreadProc", "OutTime")), 1u);
    EXPECT_EQ(TerminalCount("At+VER\r\n"), 1u);
    ex.AddJob(MakeJob(JOB_READ_ALL));
    RunToIdle(3);
    EXPECT_EQ(window.listingsRead.size(), 1u);
}

TEST_F(OverPty, TerminalGoingAwayMidReply) {
    window.StartWorker();
    OpenAndLogIn();
    RunToIdle(1);
    terminal.GoAwayAfter(1200);
    ex.AddJob(MakeJob(JOB_READ_ALL));
    ex.AddJob(MakeJob(JOB_VERSION));
    // The listing stops; its wait runs out; the job behind it is still sent (into a dead line)
    // and times out in turn.
    ASSERT_TRUE(
        window.Pump([&] { return window.LogCount(Lang("WorkerJobThreadProc", "OutTime")) == 2; },
                    milliseconds(15000)));
    EXPECT_TRUE(window.listingsRead.empty());
    EXPECT_EQ(ex.QueuedJobs(), 0u);
    EXPECT_EQ(boxes.CallCount(), 1u);  // the serial port's one "WaitCommEvent()" box

    // The cable is plugged in again (a new terminal on a new pty): close, open, log in, and the
    // next command works.
    testterminal::Terminal second(Quiet());
    ASSERT_TRUE(second.Ok());
    ex.OnStartCom(window.ChosenPort());
    ASSERT_FALSE(port.PortOpen());
    MapPortTo(second.SlavePath());
    ex.OnStartCom(window.ChosenPort());
    ASSERT_TRUE(port.PortOpen());
    ASSERT_TRUE(window.Pump([&] {
        for (const std::string& c : second.Commands()) {
            if (c == "s") return true;
        }
        return false;
    }));
    ex.Login();
    ASSERT_TRUE(window.Pump([&] { return window.GroupCount(kSettingOn) == 2; }));
    const std::size_t idles = Idles();
    ex.AddJob(MakeJob(JOB_READ_ALL));
    RunToIdle(idles + 1);
    EXPECT_EQ(window.listingsRead.size(), 1u);
    ex.OnStartCom(window.ChosenPort());
}

}  // namespace
}  // namespace exchangetest
