// Boot prompt, "s", "+++", quit and the terminal leaving setting mode by itself.
#include <gtest/gtest.h>

#include "tests/terminal/selftest/line.h"

namespace testterminal::selftest {
namespace {

// Tests use 60 s where the window must stay open throughout and a few milliseconds where it has to
// run out.
Options Booting(milliseconds window) {
    Options o;
    o.bootWindow = window;
    return o;
}

TEST(Handshake, BootPromptThenSEntersSettingMode) {
    Line line(Booting(60s));
    ASSERT_TRUE(line.client.Ok());
    // Stops inside the prompt, at the text that tells the user which key to press, so "s" is sent
    // while the prompt may still be arriving.
    const std::string prompt = line.client.ReadUntil("'s' key");
    ASSERT_FALSE(line.client.TimedOut()) << prompt;
    EXPECT_EQ(line.terminal.GetMode(), Mode::kBooting);

    ASSERT_TRUE(line.client.Write("s"));
    const std::string list = line.client.ReadUntil("AT+LIST");
    ASSERT_FALSE(line.client.TimedOut()) << list;
    // The rest of the prompt is read here too; a second "'s' key" would mean that the terminal had
    // booted again.
    EXPECT_EQ(list.find("'s' key"), std::string::npos);
    EXPECT_TRUE(line.terminal.WaitForMode(Mode::kSetting, kBound));
    // The single "s" is recorded as a command of its own, without a line end.
    EXPECT_EQ(line.terminal.Commands(), std::vector<std::string>{"s"});
}

TEST(Handshake, SettingModeAnswersWithEcho) {
    Line line(Booting(60s));
    line.client.ReadUntil("'s' key");
    ASSERT_TRUE(line.client.Write("s"));
    // The list ends with the quit line; the answer to the next command follows it directly.
    line.client.ReadUntil("leave setting mode\r\n");
    EXPECT_EQ(line.Ask("AT\r\n"), "AT\r\nOK\r\n");
}

// Output keeps its order, so an answer to "+++" would stand before the command list and be found
// in reply.
TEST(Handshake, PlusPlusPlusDuringBootIsIgnored) {
    Line line(Booting(60s));
    line.client.ReadUntil("mode ...\r\n");
    ASSERT_TRUE(line.client.Write("+++"));
    ASSERT_TRUE(line.client.Write("s"));
    const std::string reply = line.client.ReadUntil("AT+LIST");
    EXPECT_EQ(reply.find("enter setting!"), std::string::npos);
    EXPECT_EQ(reply.find("ERROR"), std::string::npos);
}

TEST(Handshake, AfterTheBootWindowOnlyPlusPlusPlusIsAnswered) {
    Line line(Booting(50ms));
    line.client.ReadUntil("mode ...\r\n");
    // The window has to be over before "s" is written, or it would still be accepted.
    ASSERT_TRUE(line.terminal.WaitForMode(Mode::kData, kBound));
    ASSERT_TRUE(line.client.Write("s"));
    ASSERT_TRUE(line.client.Write("AT+SHOW\r\n"));
    // Replies keep their order, so anything said to the two would stand before this.
    line.EnterSetting();
    // Commands that got no answer are recorded all the same, each as a separate entry.
    EXPECT_EQ(line.terminal.Commands(), (std::vector<std::string>{"s", "AT+SHOW\r\n", "+++"}));
}

TEST(Handshake, RebootPrintsThePromptAgainAndReopensTheBootWindow) {
    Options o = Booting(60s);
    o.bootOnStart = false;
    Line line(o);
    line.EnterSetting();
    line.terminal.Reboot();
    // Read without waiting: the mode must have changed by the time Reboot returns. The 60 s window
    // keeps it from moving on before "s" is sent.
    EXPECT_EQ(line.terminal.GetMode(), Mode::kBooting);
    const std::string prompt = line.client.ReadUntil("mode ...\r\n");
    EXPECT_NE(prompt.find("'s' key"), std::string::npos);
    ASSERT_TRUE(line.client.Write("s"));
    line.client.ReadUntil("AT+LIST");
    EXPECT_TRUE(line.terminal.WaitForMode(Mode::kSetting, kBound));
}

// The "OK" must come before the new boot prompt, so the tool sees its quit confirmed and only then
// the restart.
TEST(Handshake, QuitAnswersOkThenRestarts) {
    Options o = Booting(60s);
    o.bootOnStart = false;
    Line line(o);
    line.EnterSetting();
    EXPECT_EQ(line.Ask("at+quit\r\n"), "at+quit\r\nOK\r\n");
    const std::string prompt = line.client.ReadUntil("mode ...\r\n");
    EXPECT_NE(prompt.find("'s' key"), std::string::npos);
    EXPECT_EQ(line.terminal.GetMode(), Mode::kBooting);
}

TEST(Handshake, QuitWithoutRestartLeavesTheTerminalInNormalWork) {
    Options o = NoBoot();
    // Without the restart, quitting leads straight to normal work, where "AT" is not answered.
    o.rebootOnQuit = false;
    Line line(o);
    line.EnterSetting();
    EXPECT_EQ(line.Ask("at+quit\r\n"), "at+quit\r\nOK\r\n");
    EXPECT_EQ(line.terminal.GetMode(), Mode::kData);
    ASSERT_TRUE(line.client.Write("AT\r\n"));
    line.EnterSetting();  // nothing came for "AT" before this
}

TEST(Handshake, InactivityInSettingModeEndsItWithTheNotice) {
    Options o = NoBoot();
    // EnterSetting is the last thing sent, so the notice comes from the timer alone.
    o.settingTimeout = 100ms;
    Line line(o);
    line.EnterSetting();
    const std::string notice = line.client.ReadUntil("Seting Timeout and quit\r\n");
    EXPECT_FALSE(line.client.TimedOut()) << notice;
    EXPECT_TRUE(line.terminal.WaitForMode(Mode::kData, kBound));
}

TEST(Handshake, PeriodicRebootRepeatsThePrompt) {
    Options o = NoBoot();
    o.rebootEvery = 50ms;
    // Shorter than the reboot interval, so each boot window closes before the next restart is due.
    o.bootWindow = 10ms;
    Line line(o);
    // A single prompt could come from one restart; the second shows that the timer keeps going.
    for (int i = 0; i < 2; ++i) {
        line.client.ReadUntil("'s' key");
        ASSERT_FALSE(line.client.TimedOut()) << "prompt " << i;
    }
}

}  // namespace
}  // namespace testterminal::selftest
