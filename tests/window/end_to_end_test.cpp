// The window with its real serial port and work thread against the simulated terminal on a
// pseudo-terminal: opening the port, setting mode, reading the settings, leaving setting mode
// and closing the port, all through the window's buttons.
#include <gtest/gtest.h>

#include "tests/window/terminal_window_fixture.h"
#include "toolkit/combo.h"
#include "window/lang_text.h"

namespace windowtest {
namespace {

// Drives one whole session in order, each step relying on the state the one before it left.
// config.ini maps COM200 to the path of the simulated terminal, so it and the port list are set
// before the window opens, and the work thread runs before the first click. Replies arrive through
// the serial port and the work thread, so the test pumps messages until a condition holds and then
// checks both sides: the window's controls and state, and the commands the terminal recorded.
constexpr int kPort = 200;

class EndToEnd : public TerminalWindowTest {
  protected:
    // Opens the terminal's port through the window and brings it into setting mode.
    void OpenAndLogIn() {
        ASSERT_NO_FATAL_FAILURE(OpenWindow(kPort));
        ASSERT_NO_FATAL_FAILURE(OpenPortAndLogIn());
    }
};

TEST_F(EndToEnd, OpenEnterSettingModeReadQuitAndClose) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow(kPort));

    Click("Open");
    ASSERT_TRUE(frame->comPort.PortOpen());
    EXPECT_EQ(Find("Open")->GetText(), window::GetLangText("OnStartCom", "Close", ""));
    ASSERT_TRUE(PumpUntil([&] { return Enabled("Login") && !Enabled("SerialPort"); }));
    ASSERT_TRUE(PumpUntil([&] { return Received("s") >= 1; }));

    Click("Login");
    ASSERT_TRUE(PumpUntil([&] { return frame->commandExchange.DeviceLoggedIn(); }))
        << ::testing::PrintToString(terminal.Commands()) << frame->logEdit->GetText();
    EXPECT_EQ(Find("DeviceState")->GetText(),
              window::GetLangText("SetDeviceState", "szLoginOn", ""));
    EXPECT_FALSE(Find("helpGroupBox")->IsSelfVisible());
    EXPECT_FALSE(Enabled("Login"));
    ASSERT_TRUE(PumpUntil([&] { return Enabled("Load"); }));

    Click("Load");
    // Every setting the terminal lists arrives in its parameter.
    std::size_t matched = 0;
    ASSERT_TRUE(PumpUntil([&] {
        matched = 0;
        for (const auto& [name, rec] : frame->params) {
            if (rec.atCommand.empty()) continue;
            const std::optional<std::string> value = terminal.Value(rec.atCommand);
            if (value && *value == rec.value && !value->empty()) ++matched;
        }
        return matched >= 100;
    })) << matched;
    EXPECT_EQ(Received("AT+SHOW\r\n"), 1u);

    ASSERT_TRUE(PumpUntil([&] { return Enabled("quit"); }));
    Click("quit");
    Pump();
    EXPECT_FALSE(frame->commandExchange.DeviceLoggedIn());
    EXPECT_TRUE(Enabled("Login"));
    ASSERT_TRUE(PumpUntil([&] { return Received("at+quit\r\n") == 1; }));

    Click("Open");
    EXPECT_FALSE(frame->comPort.PortOpen());
    Pump();
    EXPECT_TRUE(Enabled("SerialPort"));
    EXPECT_FALSE(Enabled("Login"));
    const std::string log = frame->logEdit->GetText();
    EXPECT_NE(log.find(window::GetLangText("OnStartCom", "OpenNotice", "\r\n")), std::string::npos);
    EXPECT_NE(log.find(window::GetLangText("OnStartCom", "CloseNotice", "\r\n")),
              std::string::npos);
}

TEST_F(EndToEnd, LoadOfValuesHoldingOkGivesEveryValue) {
    terminal.SetValue("AT+APN", "CMOKNET");
    terminal.SetValue("AT+IPAD", "OK.EXAMPLE.NET");
    terminal.SetValue("AT+PASSWORD", "XYOK");
    terminal.SetSplit(97, std::chrono::milliseconds(1));
    ASSERT_NO_FATAL_FAILURE(OpenAndLogIn());
    Click("Load");
    ASSERT_TRUE(PumpUntil([&] { return frame->params["Access Point Name"].value == "CMOKNET"; }));
    // Every setting after the values that hold "OK" arrived as well.
    std::size_t checked = 0;
    for (const auto& [name, rec] : frame->params) {
        if (rec.atCommand.empty()) continue;
        const std::optional<std::string> value = terminal.Value(rec.atCommand);
        if (!value || value->empty()) continue;
        EXPECT_EQ(rec.value, *value) << name;
        ++checked;
    }
    EXPECT_GE(checked, 100u);
    EXPECT_EQ(frame->params["Password"].value, "XYOK");
    Click("Open");
}

TEST_F(EndToEnd, ClosingDuringAListingReadEndsAtOnceAndFreesThePort) {
    ASSERT_NO_FATAL_FAILURE(OpenAndLogIn());
    // The listing stops short of its "OK": the read would wait out its 24 s.
    terminal.CutNextListing(1500);
    Click("Load");
    ASSERT_TRUE(PumpUntil([&] { return Received("AT+SHOW\r\n") == 1; }));
    const auto start = std::chrono::steady_clock::now();
    Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // A second instance opens the same port at once.
    Open();
    Click("Open");
    EXPECT_TRUE(frame->comPort.PortOpen());
    Click("Open");
}

}  // namespace
}  // namespace windowtest
