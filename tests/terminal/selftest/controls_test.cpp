// The test controls: late, split, refused, silent, noisy, cut-off and vanishing answers.
#include <gtest/gtest.h>

#include <random>

#include "tests/terminal/selftest/line.h"

namespace testterminal::selftest {
namespace {

using Clock = std::chrono::steady_clock;

// Every test on this fixture starts in setting mode with the handshake already read, so its first
// read begins with its own answer.
class Controls : public ::testing::Test {
  protected:
    void SetUp() override { line.EnterSetting(); }
    Line line;
};

TEST_F(Controls, ReplyDelayHoldsTheWholeAnswerBack) {
    line.terminal.SetReplyDelay(300ms);
    const auto start = Clock::now();
    EXPECT_EQ(line.Ask("AT\r\n"), "AT\r\nOK\r\n");
    EXPECT_GE(Clock::now() - start, 300ms);
}

TEST_F(Controls, SplitRepliesArriveWholeAfterTheGaps) {
    const std::string whole = line.Ask("At+VER\r\n");
    line.terminal.SetSplit(8, 30ms);
    const auto start = Clock::now();
    EXPECT_EQ(line.Ask("At+VER\r\n"), whole);
    // Rounds up: a reply of 50 bytes gives (50 + 7) / 8 = 7 pieces with six gaps between them, so
    // at least 180 ms.
    const auto pieces = (whole.size() + 7) / 8;
    EXPECT_GE(Clock::now() - start, (pieces - 1) * 30ms);
}

TEST_F(Controls, RefusedCommandsGetErrorAndChangeNothing) {
    line.terminal.RefuseNext(2);
    // A refusal has no "OK", so the text to read up to is given. The leading "\r\n" in it is the
    // end of the echo.
    EXPECT_EQ(line.Ask("AT+LID=5\r\n", "\r\nERROR\r\n"), "AT+LID=5\r\nERROR\r\n");
    EXPECT_EQ(line.Ask("AT+SHOW\r\n", "\r\nERROR\r\n"), "AT+SHOW\r\nERROR\r\n");
    EXPECT_EQ(line.Ask("AT+LID=6\r\n"), "AT+LID=6\r\nOK\r\n");
    EXPECT_EQ(line.terminal.Value("AT+LID"), "6");
}

TEST(Refusal, OfTheHandshakeKeepsTheMode) {
    Options o;
    // Long enough that the boot window cannot close during the test and change the mode by itself.
    o.bootWindow = 60s;
    Line line(o);
    line.client.ReadUntil("mode ...\r\n");
    line.terminal.RefuseNext(1);
    EXPECT_EQ(line.Ask("s", "\r\n"), "ERROR\r\n");
    EXPECT_EQ(line.terminal.GetMode(), Mode::kBooting);

    // Takes the terminal from the boot window to normal work, where "+++" is the handshake to
    // refuse. The EnterSetting at the end shows that only one was refused.
    line.terminal.TimeoutQuit();
    line.client.ReadUntil("quit\r\n");
    line.terminal.RefuseNext(1);
    EXPECT_EQ(line.Ask("+++", "\r\n"), "ERROR\r\n");
    EXPECT_EQ(line.terminal.GetMode(), Mode::kData);
    line.EnterSetting();
}

TEST_F(Controls, SilentTerminalHearsNothing) {
    line.terminal.SetSilent(true);
    const size_t before = line.terminal.CommandCount();
    ASSERT_TRUE(line.client.Write("AT+LID=9\r\n"));
    // Waits until the command was received before the silence is lifted; otherwise it might be
    // handled afterwards and be answered.
    EXPECT_EQ(line.terminal.WaitForCommand(before, kBound), "AT+LID=9\r\n");
    line.terminal.SetSilent(false);
    // Output keeps its order: an answer to the silent command would come first.
    EXPECT_EQ(line.Ask("AT\r\n"), "AT\r\nOK\r\n");
    EXPECT_EQ(line.terminal.Value("AT+LID"), "1");
}

TEST_F(Controls, TimeoutQuitLeavesSettingMode) {
    line.terminal.TimeoutQuit();
    EXPECT_EQ(line.client.ReadUntil("quit\r\n"), "\r\nSeting Timeout and quit\r\n");
    EXPECT_EQ(line.terminal.GetMode(), Mode::kData);
    ASSERT_TRUE(line.client.Write("AT\r\n"));
    line.EnterSetting();  // "AT" got nothing
}

// The noise is a std::string because it may hold zero bytes. The offset counts from the start of
// the answer, echo included, and npos means after its end.
struct NoiseCase {
    const char* what;
    std::string noise;
    size_t at;
};

class Noise : public Controls, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(Noise, IsInsertedWhereAsked) {
    const NoiseCase& c = GetParam();
    line.terminal.SetNoise(c.noise, c.at);
    std::string expected = "AT\r\nOK\r\n";
    // insert throws for a position past the end, so npos is brought down to the size. With 5, the
    // noise lands between the 'O' and the 'K' of "AT\r\nOK\r\n".
    expected.insert(std::min(c.at, expected.size()), c.noise);
    ASSERT_TRUE(line.client.Write("AT\r\n"));
    // Read by count, because noise may break up the "OK\r\n" or follow it.
    EXPECT_EQ(line.client.ReadBytes(expected.size()), expected);
    line.terminal.SetNoise("");
    EXPECT_EQ(line.Ask("AT\r\n"), "AT\r\nOK\r\n");
}

// The strings with zero bytes are given a length, since a plain literal would end at the first
// zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Noise,
    ::testing::Values(NoiseCase{"zero_byte_before", std::string("\0", 1), 0},
                      NoiseCase{"zero_bytes_inside", std::string("\0\0", 2), 5},
                      NoiseCase{"garbage_inside", "\x01\xfe\x80#junk", 4},
                      NoiseCase{"garbage_after", "\xff\xff", std::string::npos}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Controls, CutListingStopsMidwayAndTheNextCommandWorks) {
    // Without the echo, the 1000 bytes are all listing.
    line.terminal.SetEcho(false);
    line.terminal.CutNextListing(1000);
    ASSERT_TRUE(line.client.Write("AT+SHOW\r\n"));
    ASSERT_TRUE(line.client.Write("AT\r\n"));
    const std::string got = line.client.ReadUntil("OK\r\n");
    // The cut listing has no "OK" of its own, so the 4 extra bytes are the whole answer to "AT".
    // The full listing afterwards shows that the cut holds for one listing only.
    ASSERT_EQ(got.size(), 1000u + 4u) << got;
    EXPECT_EQ(got.substr(0, 1000), line.terminal.Listing().substr(0, 1000));
    EXPECT_EQ(line.Ask("AT+SHOW\r\n"), line.terminal.Listing());
}

TEST_F(Controls, GoAwayHangsUpTheLine) {
    line.terminal.GoAway();
    EXPECT_EQ(line.terminal.GetMode(), Mode::kGone);
    EXPECT_TRUE(line.client.WaitHangUp(nullptr));
    const size_t sent = line.terminal.BytesSent();
    // Once the line is closed, neither new output nor a reboot has an effect: the byte count and
    // the mode stay as they were, and nothing is left waiting.
    line.terminal.Send("late");
    line.terminal.Reboot();
    EXPECT_TRUE(line.terminal.WaitSent(kBound));
    EXPECT_EQ(line.terminal.BytesSent(), sent);
    EXPECT_EQ(line.terminal.GetMode(), Mode::kGone);
}

TEST_F(Controls, GoAwayAfterSomeBytesHangsUpMidReply) {
    // The limit counts from this call, not from the start of the terminal, and the echo is part of
    // the 2000 bytes.
    line.terminal.GoAwayAfter(2000);
    const size_t sentBefore = line.terminal.BytesSent();
    ASSERT_TRUE(line.client.Write("AT+SHOW\r\n"));
    std::string got;
    ASSERT_TRUE(line.client.WaitHangUp(&got));
    EXPECT_EQ(got.size(), 2000u);
    EXPECT_EQ(line.terminal.BytesSent() - sentBefore, 2000u);
    EXPECT_TRUE(got.starts_with("AT+SHOW\r\nAccess Point Name:"));
    EXPECT_EQ(line.terminal.GetMode(), Mode::kGone);
}

// Random bytes cover zeros and control characters, which a line that is not raw would alter. A
// megabyte is also far more than a pty buffers, so sending has to continue after partial writes.
// The fixed seed gives the same data in each run.
TEST_F(Controls, MegabyteBurstArrivesIntact) {
    std::string burst(1 << 20, '\0');
    std::mt19937 random(7);
    for (char& c : burst) c = static_cast<char>(random() & 0xff);
    line.terminal.Send(burst);
    EXPECT_EQ(line.client.ReadBytes(burst.size()), burst);
    EXPECT_TRUE(line.terminal.WaitSent(kBound));
}

TEST_F(Controls, BaudPacingTakesTheLineTime) {
    line.terminal.SetBaud(19200);
    const std::string burst(960, 'x');  // 0.5 s at 19200 baud
    const auto start = Clock::now();
    line.terminal.Send(burst);
    EXPECT_EQ(line.client.ReadBytes(burst.size()), burst);
    const auto took = Clock::now() - start;
    // The nominal time is 960 * 10 / 19200 = 0.5 s. The lower bound leaves 10 ms of tolerance, and
    // the upper one is wide so that a busy machine does not fail the test.
    EXPECT_GE(took, 490ms);
    EXPECT_LT(took, 2s);
}

}  // namespace
}  // namespace testterminal::selftest
