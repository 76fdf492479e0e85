/*
 * Drives the real window against the simulated terminal, from writing the port mapping to a
 * finished login. OpenWindow must run before OpenPortAndLogIn, which clicks the frame's buttons
 * and pumps until the window's state and the received commands agree. Helpers wrapped in
 * ASSERT_NO_FATAL_FAILURE stop their caller too, so a failed step ends the sequence.
 */
#include "tests/window/terminal_window_fixture.h"

namespace windowtest {

TerminalWindowTest::~TerminalWindowTest() {
    // Members of this class are destroyed before the FrameTest base, so a close left to the base
    // would come after the terminal is gone.
    Close();
}

testterminal::Options TerminalWindowTest::Quiet() {
    testterminal::Options options;
    options.bootOnStart = false;
    options.rebootOnQuit = false;
    return options;
}

void TerminalWindowTest::OpenWindow(int com) {
    ASSERT_TRUE(terminal.Ok()) << terminal.Error();
    const std::string port = "COM" + std::to_string(com);
    folder.Write("config.ini",
                 "[Set]\nLanguage=0\n[Ports]\n" + port + "=" + terminal.SlavePath() + "\n");
    ports = {port};
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(frame->StartWorkThread());
}

void TerminalWindowTest::OpenPortAndLogIn() {
    ASSERT_NO_FATAL_FAILURE(Click("Open"));
    ASSERT_TRUE(frame->comPort.PortOpen());
    ASSERT_TRUE(PumpUntil([&] { return Enabled("Login") && Received("s") >= 1; }))
        << frame->logEdit->GetText();
    ASSERT_NO_FATAL_FAILURE(Click("Login"));
    ASSERT_TRUE(PumpUntil([&] {
        return frame->commandExchange.DeviceLoggedIn() && Enabled("Load");
    })) << ::testing::PrintToString(terminal.Commands())
        << frame->logEdit->GetText();
}

void TerminalWindowTest::Click(const std::string& name) {
    ASSERT_NE(Find(name), nullptr) << name;
    ASSERT_TRUE(frame->paintManager.UserClick(Find(name))) << name << " does not take a click";
}

std::size_t TerminalWindowTest::Received(const std::string& unit) const {
    std::size_t n = 0;
    for (const std::string& c : terminal.Commands()) n += c == unit ? 1 : 0;
    return n;
}

}  // namespace windowtest
