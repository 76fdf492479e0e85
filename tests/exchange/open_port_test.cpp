// The "Open" button: reading the port choices, opening, failing and closing.
#include <gtest/gtest.h>

#include "exchange/commands.h"
#include "fake_window.h"

namespace exchangetest {
namespace {

using namespace exchange;

constexpr platform::UINT kPollMs = 300;  // the poll's "s" after the port opened

// The suffix is empty because captions carry no line end; the log texts use Lang's default, which
// adds "\r\n".
const std::string kOpenCaption = Lang("OnStartCom", "Open", "");
const std::string kCloseCaption = Lang("OnStartCom", "Close", "");

class OpenPort : public ::testing::Test {
  protected:
    OpenPort() { ChoosePort(window, "COM12", "115200", "N81"); }

    // Declared before ex and link, which refer to parts of it and are initialised in this order.
    FakeWindow window;
    CommandExchange& ex = window.exchange();
    FakeLink& link = window.link();
};

TEST_F(OpenPort, OpensAndStartsTheHandshake) {
    window.controls["Open"] = kOpenCaption;
    ex.OnStartCom(window.ChosenPort());
    window.Flush();
    ASSERT_EQ(link.openCalls.size(), 1u);
    const FakeLink::OpenCall& call = link.openCalls[0];
    EXPECT_EQ(call.owner, window.Window());
    EXPECT_EQ(call.portNumber, 12);
    EXPECT_EQ(call.baudRate, 115200);
    EXPECT_EQ(call.parity, 'N');
    EXPECT_EQ(call.dataBits, 8);
    EXPECT_EQ(call.stopBits, 1);
    EXPECT_EQ(call.eventMask, 9u);
    EXPECT_EQ(link.monitorStarts, 1);
    EXPECT_EQ(window.log, std::vector<std::string>{Lang("OnStartCom", "OpenNotice")});
    EXPECT_EQ(window.controls["Open"], kCloseCaption);
    EXPECT_EQ(window.timers[TIMER_S_KEY_POLL], kPollMs);
    EXPECT_EQ(window.groups, (std::vector<GroupChange>{{true, GROUP_PORT_OPEN}}));
    EXPECT_EQ(ex.CurrentJobType(), JOB_HANDSHAKE);
    // The poll itself, at its period.
    ASSERT_TRUE(window.Pump([&] { return link.CountWrites("s") >= 2; }));
}

TEST_F(OpenPort, ChoicesAsTheDropDownsGiveThem) {
    struct Row {
        const char* port;
        const char* baud;
        const char* frame;
        int portNumber;
        char parity;
        int dataBits;
        int stopBits;
        int factor;
    };
    const Row rows[] = {
        {"COM3", "9600", "E71", 3, 'E', 7, 1, 1},
        {"COM33 (ttyUSB0, FT232R USB UART)", "4800", "O82", 33, 'O', 8, 2, 2},
        {"COMx", "1200", "N81", 0, 'N', 8, 1, 8},
        {"COM", "57600", "N81", 0, 'N', 8, 1, 1},
        {"COM99999999999999", "19200", "N81", 2147483647, 'N', 8, 1, 1},
        {"COM1", "2400", "E", 1, 'E', 8, 1, 4},  // a frame code cut short keeps 8N1's rest
        {"COM1", "9600", "", 1, 'N', 8, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.port) + " " + row.baud + " " + row.frame);
        FakeWindow w;
        ChoosePort(w, row.port, row.baud, row.frame);
        w.exchange().OnStartCom(w.ChosenPort());
        ASSERT_EQ(w.link().openCalls.size(), 1u);
        const FakeLink::OpenCall& call = w.link().openCalls[0];
        EXPECT_EQ(call.portNumber, row.portNumber);
        EXPECT_EQ(call.parity, row.parity);
        EXPECT_EQ(call.dataBits, row.dataBits);
        EXPECT_EQ(call.stopBits, row.stopBits);
        EXPECT_EQ(w.exchange().TimeoutFactor(), row.factor);
        w.exchange().OnStartCom(w.ChosenPort());  // closes again, so the timers stop
    }
}

TEST_F(OpenPort, FactoryIsComputedAfreshAtEveryOpening) {
    window.controls["BaudRate1"] = "4800";
    ex.OnStartCom(window.ChosenPort());
    EXPECT_EQ(ex.TimeoutFactor(), 2);
    EXPECT_EQ(ex.ReplyWaitMs(JOB_READ_ALL), 48000);
    ex.OnStartCom(window.ChosenPort());
    window.controls["BaudRate1"] = "9600";
    ex.OnStartCom(window.ChosenPort());
    EXPECT_EQ(ex.TimeoutFactor(), 1);
    EXPECT_EQ(ex.ReplyWaitMs(JOB_READ_ALL), 24000);
    EXPECT_EQ(ex.ReplyWaitMs(JOB_WRITE), 5000);
}

TEST_F(OpenPort, FailedOpeningOnlyLogs) {
    link.openSucceeds = false;
    window.controls["Open"] = kOpenCaption;
    ex.OnStartCom(window.ChosenPort());
    window.Flush();
    EXPECT_EQ(window.log, std::vector<std::string>{Lang("OnStartCom", "OpenError")});
    EXPECT_EQ(window.controls["Open"], kOpenCaption);
    EXPECT_TRUE(window.timers.empty());
    EXPECT_TRUE(window.groups.empty());
    EXPECT_EQ(link.monitorStarts, 0);
    // The user may try again.
    link.openSucceeds = true;
    ex.OnStartCom(window.ChosenPort());
    EXPECT_TRUE(link.PortOpen());
}

TEST_F(OpenPort, ChoicesThatNameNoLine) {
    // An empty port list and rates that give no positive number: reported, nothing opened,
    // and no division by a zero rate.
    const std::pair<const char*, const char*> rows[] = {
        {"", "9600"}, {"CO", "9600"}, {"COM1", "abc"}, {"COM1", "0"}, {"COM1", "-9600"}};
    for (const auto& [port, baud] : rows) {
        SCOPED_TRACE(std::string(port) + " / " + baud);
        FakeWindow w;
        ChoosePort(w, port, baud, "N81");
        w.exchange().OnStartCom(w.ChosenPort());
        EXPECT_TRUE(w.link().openCalls.empty());
        EXPECT_EQ(w.log, std::vector<std::string>{Lang("OnStartCom", "OpenError")});
        EXPECT_TRUE(w.timers.empty());
    }
}

TEST_F(OpenPort, MissingControlEndsTheAttemptSilently) {
    for (const char* missing : {"SerialPort", "BaudRate1", "Checkcode"}) {
        SCOPED_TRACE(missing);
        FakeWindow w;
        ChoosePort(w, "COM1", "9600", "N81");
        w.controls.erase(missing);
        w.exchange().OnStartCom(w.ChosenPort());
        EXPECT_TRUE(w.link().openCalls.empty());
        EXPECT_TRUE(w.log.empty());
        // Only a missing "Checkcode" comes after the handshake was armed.
        EXPECT_EQ(w.exchange().CurrentJobType(),
                  std::string(missing) == "Checkcode" ? JOB_HANDSHAKE : JOB_NONE);
    }
}

TEST_F(OpenPort, ClosingDropsQueuedJobsAndLogsOut) {
    ex.OnStartCom(window.ChosenPort());
    ex.SetDeviceLoggedIn(true);
    ex.AddJob(MakeJob(JOB_VERSION));
    ex.AddJob(MakeJob(JOB_PIN));
    ex.AddJob(MakeJob(JOB_SIGNAL));
    window.Flush();
    window.log.clear();
    window.groups.clear();
    ex.OnStartCom(window.ChosenPort());
    window.Flush();
    EXPECT_EQ(link.closes, 1);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(ex.QueuedJobs(), 0u);
    EXPECT_EQ(window.log, std::vector<std::string>{Lang("OnStartCom", "CloseNotice")});
    EXPECT_EQ(window.controls["Open"], kOpenCaption);
    EXPECT_FALSE(window.TimerRunning(TIMER_S_KEY_POLL));
    EXPECT_FALSE(ex.DeviceLoggedIn());
    EXPECT_EQ(window.groups, (std::vector<GroupChange>{{false, GROUP_ALL_COMMANDS}}));
    // Pressed again, it opens again: the captions alternate.
    ex.OnStartCom(window.ChosenPort());
    EXPECT_EQ(window.controls["Open"], kCloseCaption);
    EXPECT_EQ(link.openCalls.size(), 2u);
}

}  // namespace
}  // namespace exchangetest
