// The line itself: what is logged of the tool's bytes, and the tool closing, reopening and
// reconfiguring its side.
#include "tests/terminal/selftest/line.h"

#include <gtest/gtest.h>
#include <termios.h>

#include "tests/terminal/command_splitter.h"

namespace testterminal::selftest {
namespace {

struct SplitCase {
    const char* what;
    std::vector<std::string> chunks;  // as they arrive, read by read
    std::vector<std::string> units;
};

class Splitting : public ::testing::TestWithParam<SplitCase> {};

// One splitter takes all the chunks of a case, because a unit may begin in one read and end in a
// later one: "AT+SH", "OW\r" and "\nAt+VER\r\n" have to give "AT+SHOW\r\n" and then "At+VER\r\n".
TEST_P(Splitting, UnitsAreTheBytesSentByTheTool) {
    CommandSplitter splitter;
    std::vector<std::string> units;
    for (const std::string& chunk : GetParam().chunks) {
        for (std::string& u : splitter.Feed(chunk)) units.push_back(std::move(u));
    }
    EXPECT_EQ(units, GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Splitting,
    ::testing::Values(
        SplitCase{"poll_keys", {"sss"}, {"s", "s", "s"}},
        SplitCase{"escape_without_line_end", {"+++"}, {"+++"}},
        SplitCase{"escape_in_pieces", {"+", "+", "+"}, {"+++"}},
        SplitCase{"command", {"AT+SHOW\r\n"}, {"AT+SHOW\r\n"}},
        SplitCase{"leading_line_end_stays", {"\r\nAT+SHOW\r\n"}, {"\r\nAT+SHOW\r\n"}},
        SplitCase{
            "line_end_split", {"AT+SH", "OW\r", "\nAt+VER\r\n"}, {"AT+SHOW\r\n", "At+VER\r\n"}},
        SplitCase{"poll_key_before_command", {"sAT+LID=5\r\n"}, {"s", "AT+LID=5\r\n"}},
        SplitCase{"s_inside_a_line", {"At+CSQs\r\n"}, {"At+CSQs\r\n"}},
        SplitCase{"unfinished_line_waits", {"AT+LID=5"}, {}},
        SplitCase{"long_garbage_is_cut",
                  {std::string(CommandSplitter::kMaxLine, 'x')},
                  {std::string(CommandSplitter::kMaxLine, 'x')}}),
    [](const auto& info) { return std::string(info.param.what); });

// The log keeps the order of arrival, so once the unit at index 2 is there, the two before it are
// too and Commands() can be compared whole. The 20 ms wait on an empty log has to run out and give
// nullopt.
TEST(CommandLog, HoldsTheBytesOfEachUnitAndWaitsWithABound) {
    Line line;
    EXPECT_EQ(line.terminal.WaitForCommand(0, 20ms), std::nullopt);
    ASSERT_TRUE(line.client.Write("s"));
    ASSERT_TRUE(line.client.Write("+++"));
    ASSERT_TRUE(line.client.Write("\r\nAT+SHOW\r\n"));
    EXPECT_EQ(line.terminal.WaitForCommand(2, kBound), "\r\nAT+SHOW\r\n");
    EXPECT_EQ(line.terminal.Commands(), (std::vector<std::string>{"s", "+++", "\r\nAT+SHOW\r\n"}));
    EXPECT_EQ(line.terminal.RawInput(), "s+++\r\nAT+SHOW\r\n");
}

// Setting mode is entered before the close, so the echoed "AT" and its "OK" on the second fd show
// that the terminal kept its mode as well as the line.
TEST(Reopen, TheToolClosingAndReopeningItsSideKeepsTheLine) {
    Line line;
    line.EnterSetting();
    line.client.Close();
    SlaveClient again(line.terminal.SlavePath());
    ASSERT_TRUE(again.Ok());
    ASSERT_TRUE(again.Write("AT\r\n"));
    EXPECT_EQ(again.ReadUntil("OK\r\n"), "AT\r\nOK\r\n");
}

TEST(Reopen, AnyBaudRateOnTheToolsSideIsRead) {
    Line line;
    for (speed_t speed : {B1200, B9600, B115200}) {
        // The current attributes are read first so that only the speeds change and the raw mode
        // set by SlaveClient stays.
        termios t{};
        ASSERT_EQ(tcgetattr(line.client.fd(), &t), 0);
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        ASSERT_EQ(tcsetattr(line.client.fd(), TCSANOW, &t), 0);
        ASSERT_TRUE(line.client.Write("+++"));
        EXPECT_EQ(line.client.ReadUntil("!\r\n"), "\r\nenter setting!\r\n") << speed;
    }
}

TEST(Reopen, WhileNobodyListensOutputWaitsWithoutSpinning) {
    Line line;
    line.client.Close();
    // clock() counts the processor time of the whole process, the terminal's thread included.
    // Nothing asks for setting mode, so the wait below lasts its full 300 ms, of which less than
    // 100 ms may be processor time.
    const clock_t cpuBefore = clock();
    // Far more than the pty holds: with no reader the rest waits for room on the line.
    line.terminal.Send(std::string(1 << 20, 'x'));
    EXPECT_FALSE(line.terminal.WaitForMode(Mode::kSetting, 300ms));
    EXPECT_LT(clock() - cpuBefore, CLOCKS_PER_SEC / 10);
    // A zero timeout tests the queue once: part of the megabyte must still be waiting.
    EXPECT_FALSE(line.terminal.WaitSent(0ms));
}

}  // namespace
}  // namespace testterminal::selftest
