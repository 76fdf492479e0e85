// The reply matcher: completion by job type, the receive buffer's rules and the setting-mode
// notices, driven block by block on the UI thread.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "exchange/commands.h"
#include "fake_window.h"

namespace exchangetest {
namespace {

using namespace exchange;

// The numbers the tool is built to, stated here rather than taken from the code.
constexpr std::size_t kMostHeld = 15999;           // bytes of text the receive buffer keeps
constexpr platform::UINT kPollMs = 300;            // the poll's "s" after the port opened
constexpr platform::UINT kBootPromptPollMs = 500;  // and after the boot prompt

// Group notices for entering and leaving setting mode. Tests compare whole lists of them with
// window.groups, so a missing, extra or reordered notice fails.
constexpr GroupChange kSettingOn{true, GROUP_SETTING_MODE};
constexpr GroupChange kSettingOff{false, GROUP_SETTING_MODE};

// replyEvent and CurrentJobType() together tell the outcomes apart. The event wakes the work
// thread, so clearing the type alone leaves that thread waiting although nothing is matched for
// its job any more.
enum class Outcome {
    kNothing,      // the awaited type stays, no event
    kDone,         // event set, type cleared
    kClearedOnly,  // type cleared without event: the work thread waits out its time-out
};

// Rows fill this by position, so a new field belongs at the end with a default value; anywhere
// else it would shift the values of the existing rows.
struct CompletionRow {
    const char* name;
    std::int32_t jobType;
    // Each element goes in by its own Feed() call, so the split points are part of the case. Text
    // that completes the reply must come in the last block: afterwards nothing is awaited, a
    // further block would not be echoed, and the comparison of the log with the blocks would fail.
    // An empty block or a zero byte would break that comparison too.
    std::vector<std::string> blocks;
    Outcome outcome;
    // Compared as a whole list, so the empty default asserts that no group notice was posted.
    std::vector<GroupChange> posted = {};
    // The jobs the matcher itself must queue, in order; the empty default asserts that it queued
    // none.
    std::vector<WorkerJob> followUps = {};
};

const CompletionRow kCompletion[] = {
    {"WriteOkWithoutLineEnd", JOB_WRITE, {"AT+LID=1\r\nO", "K"}, Outcome::kDone},
    {"WriteError", JOB_WRITE, {"ERROR\r\n"}, Outcome::kDone},
    {"WriteErrorWithoutLineEnd", JOB_WRITE, {"ERROR\r"}, Outcome::kNothing},
    // "OK" and "ERROR\r\n" answer only where a line begins: never inside a value or inside the
    // terminal's echo of the command, whichever block the echo comes in.
    {"WriteOkInsideEchoedValueIsNoAnswer", JOB_WRITE, {"AT+APN=BOOK\r\n"}, Outcome::kNothing},
    {"WriteEchoOfTokyoThenOk", JOB_WRITE, {"AT+CITY=TOKYO\r\n", "OK\r\n"}, Outcome::kDone},
    {"WriteEchoOfTokyoThenError", JOB_WRITE, {"AT+CITY=TOKYO\r\n", "ERROR\r\n"}, Outcome::kDone},
    {"WriteEchoEndingInOk", JOB_WRITE, {"AT+CITY=XYOK"}, Outcome::kNothing},
    {"WriteEchoOfErrorLineIsNoRefusal", JOB_WRITE, {"AT+CITY=ERROR\r\n"}, Outcome::kNothing},
    {"WriteEchoSplitBeforeOk", JOB_WRITE, {"AT+CITY=XY", "OK\r\n"}, Outcome::kNothing},
    {"OkAfterALoneLineFeed", JOB_WRITE, {"x\n", "OK"}, Outcome::kDone},
    {"OkAfterACarriageReturnAlone", JOB_WRITE, {"x\r", "OK"}, Outcome::kNothing},
    {"OkAfterABlank", JOB_WRITE, {"\r\n OK\r\n"}, Outcome::kNothing},
    {"ErrorInsideALine", JOB_PIN, {"+CPIN: ERROR\r\n"}, Outcome::kNothing},
    {"ErrorLineAfterEchoInOneBlock", JOB_PIN, {"At+CPIN?\r\nERROR\r\n"}, Outcome::kDone},
    {"ListingValuesHoldingOkAreNoEnd",
     JOB_READ_ALL,
     {"\r\nAT+SHOW\r\n", "\r\nAccess Point Name:CMOKNET\r\n", "Server IP:OK.EXAMPLE.NET\r\n"},
     Outcome::kNothing},
    {"ListingValueHoldingOkThenOk",
     JOB_READ_ALL,
     {"\r\nAccess Point Name:CMOKNET\r\nPassword:XYOK", "\r\nOK\r\n"},
     Outcome::kDone},
    {"SaveFileErrorInsideAValueIsNoRefusal",
     JOB_SAVE_FILE,
     {"\r\nAT+SHOW\r\n", "Password:ERROR\r\n"},
     Outcome::kNothing},
    {"FactoryEchoThenErrorOnlyClears",
     JOB_FACTORY,
     {"AT+FACTORY\r\n", "ERROR\r\n"},
     Outcome::kClearedOnly},
    {"QuitOkInsideALine", JOB_QUIT, {"at+quit OK\r\n"}, Outcome::kNothing},
    {"NetModeOkInsideALine", JOB_FIND_NET_MODE, {"+FINDNETMODE: OK\r\n"}, Outcome::kNothing},
    {"SignalErrorInsideALineIsNoRetry", JOB_SIGNAL, {"+CSQ: ERROR\r\n"}, Outcome::kNothing},
    {"VersionOk", JOB_VERSION, {"K7m24 V3\r\nOK\r\n"}, Outcome::kDone},
    {"PinError", JOB_PIN, {"ERROR\r\n"}, Outcome::kDone},
    {"RawOk", JOB_RAW, {"OK"}, Outcome::kDone},
    {"ReadLogOk", JOB_READ_LOG, {"log\r\nOK\r\n"}, Outcome::kDone},
    {"ListingNeedsBoth", JOB_READ_ALL, {"\r\nAccess Point Name:cmnet\r\n"}, Outcome::kNothing},
    {"ListingBothInOrder", JOB_READ_ALL, {"Access Point Name:x\r\n", "OK\r\n"}, Outcome::kDone},
    {"ListingBothReversed", JOB_READ_ALL, {"OK\r\n", "Access Point Name:"}, Outcome::kDone},
    {"ListingErrorIgnored", JOB_READ_ALL, {"ERROR\r\n"}, Outcome::kNothing},
    {"FactoryOkQueuesListing", JOB_FACTORY, {"OK\r\n"}, Outcome::kDone, {}, {FactoryFollowUpJob()}},
    {"FactoryErrorOnlyClears", JOB_FACTORY, {"ERROR\r\n"}, Outcome::kClearedOnly},
    {"SaveFileBoth", JOB_SAVE_FILE, {"Access Point Name:\r\nOK\r\n"}, Outcome::kDone},
    {"SaveFileErrorOnlyClears", JOB_SAVE_FILE, {"ERROR\r\n"}, Outcome::kClearedOnly},
    {"SaveFileErrorInsideListing",
     JOB_SAVE_FILE,
     {"Access Point Name:ERROR\r\n"},
     Outcome::kNothing},
    {"LoadFileBoth", JOB_LOAD_FILE, {"OK", "Access Point Name:"}, Outcome::kDone},
    {"LoadFileErrorOnlyClears", JOB_LOAD_FILE, {"ERROR\r\n"}, Outcome::kClearedOnly},
    {"QuitOkLeavesSettingMode", JOB_QUIT, {"OK\r\n"}, Outcome::kDone, {kSettingOff}},
    {"QuitErrorIgnored", JOB_QUIT, {"ERROR\r\n"}, Outcome::kNothing},
    {"NetModeOk", JOB_FIND_NET_MODE, {"+FINDNETMODE: LTE\r\nOK\r\n"}, Outcome::kDone},
    {"NetModeErrorIgnored", JOB_FIND_NET_MODE, {"ERROR\r\n"}, Outcome::kNothing},
    {"SignalOk", JOB_SIGNAL, {"+CSQ: 24,99\r\nOK\r\n"}, Outcome::kDone},
    {"SignalErrorRetriesOnce",
     JOB_SIGNAL,
     {"ERROR\r\n"},
     Outcome::kDone,
     {},
     {MakeJob(JOB_SIGNAL_RETRY)}},
    {"SignalRetryErrorQueuesNothing", JOB_SIGNAL_RETRY, {"ERROR\r\n"}, Outcome::kDone},
    {"LoginAccepted", JOB_LOGIN, {"\r\nenter ", "setting!\r\n"}, Outcome::kDone, {kSettingOn}},
    {"LoginRefused", JOB_LOGIN, {"ERROR\r\n"}, Outcome::kDone},
    {"UnusedTypeMatchesNothing", 14, {"OK\r\nERROR\r\n"}, Outcome::kNothing},
    // The texts are matched case-sensitively and across blocks.
    {"LowerCaseOkIsNoOk", JOB_WRITE, {"ok\r\nError\r\n"}, Outcome::kNothing},
    {"ErrorAcrossBlocks", JOB_PIN, {"ERR", "OR\r", "\n"}, Outcome::kDone},
    {"ReadLogError", JOB_READ_LOG, {"ERROR\r\n"}, Outcome::kDone},
    {"SignalRetryOk", JOB_SIGNAL_RETRY, {"+CSQ: 9,99\r\nOK\r\n"}, Outcome::kDone},
    // "OK" is tested first: a reply holding both is a success, with no retry...
    {"SignalOkAndErrorIsNoRetry", JOB_SIGNAL, {"OK\r\nERROR\r\n"}, Outcome::kDone},
    // ...and a confirmed reset, whose listing read follows.
    {"FactoryOkAndErrorQueuesListing",
     JOB_FACTORY,
     {"ERROR\r\nOK\r\n"},
     Outcome::kDone,
     {},
     {FactoryFollowUpJob()}},
    {"LoginAcceptedDespiteError",
     JOB_LOGIN,
     {"ERROR\r\nenter setting!\r\n"},
     Outcome::kDone,
     {kSettingOn}},
    {"LoadFileErrorInsideListing",
     JOB_LOAD_FILE,
     {"Access Point Name:", "ERROR\r\n"},
     Outcome::kNothing},
    // The command list ends only the handshake; "OK" does not end the handshake.
    {"CommandListDuringAJob", JOB_WRITE, {"AT+LIST\r\n"}, Outcome::kNothing},
    {"HandshakeIgnoresOk", JOB_HANDSHAKE, {"OK\r\nERROR\r\n"}, Outcome::kNothing},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// message instead of a dump of the struct's bytes.
void PrintTo(const CompletionRow& row, std::ostream* out) {
    *out << row.name;
}

class Completion : public ::testing::TestWithParam<CompletionRow> {};

TEST_P(Completion, ByJobType) {
    const CompletionRow& row = GetParam();
    FakeWindow window;
    CommandExchange& ex = window.exchange();
    // Arming comes before feeding: text that arrives with no reply awaited is stored but neither
    // echoed nor matched for completion.
    ex.ArmReply(row.jobType);
    for (const std::string& block : row.blocks) window.Feed(block);
    // Log lines and group notices reach the window as posted messages, so they must be served
    // before window.log and window.groups are compared.
    window.Flush();

    switch (row.outcome) {
        case Outcome::kNothing:
            EXPECT_FALSE(ex.replyEvent.IsSet());
            EXPECT_EQ(ex.CurrentJobType(), row.jobType);
            break;
        case Outcome::kDone:
            EXPECT_TRUE(ex.replyEvent.IsSet());
            EXPECT_EQ(ex.CurrentJobType(), JOB_NONE);
            break;
        case Outcome::kClearedOnly:
            EXPECT_FALSE(ex.replyEvent.IsSet());
            EXPECT_EQ(ex.CurrentJobType(), JOB_NONE);
            break;
    }
    EXPECT_EQ(window.groups, row.posted);
    std::vector<WorkerJob> queued;
    // No work thread runs here, so the queue holds just what the matcher added. PopJob() returns
    // false once it is empty, which ends the loop.
    for (WorkerJob job; ex.PopJob(job);) queued.push_back(job);
    EXPECT_EQ(queued, row.followUps);
    // Every block was echoed while a reply was awaited.
    EXPECT_EQ(window.log, row.blocks);
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(ReplyMatcher, Completion, ::testing::ValuesIn(kCompletion),
                         [](const auto& info) { return std::string(info.param.name); });

// Each test gets a fresh window without a work thread, so nothing but the test itself takes jobs
// from the queue or waits on replyEvent.
class ReplyMatcher : public ::testing::Test {
  protected:
    FakeWindow window;
    // Refers into window and is initialized from it, so window has to be declared first.
    CommandExchange& ex = window.exchange();

    void Flush() { window.Flush(); }
};

TEST_F(ReplyMatcher, PostLogTextCopiesAtMostTheTextUpToItsZeroByte) {
    struct Row {
        std::string text;  // the bytes handed over; a zero byte ends the text
        std::size_t length;
        std::string logged;
    };
    // The strings with a zero byte are built with an explicit length; without it the constructor
    // would stop at that byte and the text behind it would never be handed over.
    const Row rows[] = {
        {"abcdef", 0, "abcdef"},              // 0: the text's own length
        {"abcdef", 3, "abc"},                 // the first length bytes
        {std::string("ab\0cd", 5), 5, "ab"},  // never past the zero byte
        {std::string("ab\0cd", 5), 0, "ab"},
    };
    for (const Row& row : rows) ex.PostLogText(row.text.c_str(), row.length);
    ex.PostLogText(nullptr, 4);  // nothing to copy: nothing posted
    ex.PostLogText(std::string_view("xy\0z", 4));
    Flush();
    EXPECT_EQ(window.log, (std::vector<std::string>{"abcdef", "abc", "ab", "ab", "xy"}));
    // lParam carries the number of bytes copied.
    EXPECT_EQ(window.logLengths, (std::vector<platform::LPARAM>{6, 3, 2, 2, 2}));
}

TEST_F(ReplyMatcher, EchoMasksSecretValuesWhereverTheBlocksSplit) {
    // Without its "OK", so the echo goes on to the end whatever the split.
    const std::string listing =
        "\r\nAT+SHOW\r\n\r\nAccess Point Name:cmnet\r\nPPP Authentication Password:card\r\n"
        "MQTT Password:mqtt0001\r\nSms Daemon Password:SMSPPP\r\n";
    const std::string shown =
        "\r\nAT+SHOW\r\n\r\nAccess Point Name:cmnet\r\nPPP Authentication Password:******\r\n"
        "MQTT Password:******\r\nSms Daemon Password:******\r\n";
    for (std::size_t split = 0; split <= listing.size(); ++split) {
        SCOPED_TRACE(split);
        ex.ArmReply(JOB_READ_ALL);
        window.log.clear();
        window.Feed(listing.substr(0, split));
        window.Feed(listing.substr(split));
        Flush();
        std::string logged;
        for (const std::string& line : window.log) logged += line;
        ASSERT_EQ(logged, shown);
        // The buffer keeps the real text, for the parser and the .cfg file.
        ASSERT_EQ(window.Received(), listing);
    }
}

TEST_F(ReplyMatcher, HeldBackEchoReachesTheLogWhenTheNextCommandIsArmed) {
    ex.ArmReply(JOB_RAW);
    window.Feed("x\r\nMQTT Pa");
    ex.ArmReply(JOB_RAW);
    window.Feed("ssword:secret\r\n");
    Flush();
    // The label goes on in the next command's echo, and so does its mask.
    EXPECT_EQ(window.log, (std::vector<std::string>{"x\r\n", "MQTT Pa", "ssword:******\r\n"}));
}

// A secret's echo cut in two by whatever empties the buffer: the next job armed after a time-out,
// the "Login" request, or the awaited reply complete and the next job armed while the echo is
// still under way. No byte of the value reaches the log; what follows its line end does.
TEST_F(ReplyMatcher, SecretEchoStaysMaskedUntilItsLineEndsWhateverEmptiesTheBuffer) {
    struct Row {
        const char* what;
        std::function<void()> cut;
    };
    const Row rows[] = {
        {"the next job armed", [this] { ex.ArmReply(JOB_VERSION); }},
        {"the login request", [this] { ex.Login(); }},
        {"a reply completed, the rest not echoed, then the next job armed",
         [this] {
             window.Feed("8\r\nOK\r\n");
             window.Feed("AT+DONPSWD=Kr4");
             ex.ArmReply(JOB_VERSION);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ex.ArmReply(JOB_WRITE);
        window.log.clear();
        window.Feed("AT+PASSWORD=Zq");
        row.cut();
        window.Feed("Wv5\r\nK7m24 V3\r\n");
        Flush();
        std::string logged;
        for (const std::string& line : window.log) logged += line;
        for (const char* piece : {"Zq", "Wv5", "Kr4"}) {
            EXPECT_EQ(logged.find(piece), std::string::npos) << piece << " in " << logged;
        }
        EXPECT_EQ(logged.find("AT+PASSWORD=******"), 0u) << logged;
        EXPECT_NE(logged.find("\r\nK7m24 V3\r\n"), std::string::npos) << logged;
    }
}

TEST_F(ReplyMatcher, EmptyBlockChangesNothing) {
    ex.ArmReply(JOB_WRITE);
    window.Feed("AB");
    window.Feed("");
    Flush();
    EXPECT_EQ(window.Received(), "AB");
    EXPECT_EQ(window.log, std::vector<std::string>{"AB"});
}

TEST_F(ReplyMatcher, ZeroByteIsEchoedUpToItAndStoredAsBlank) {
    ex.ArmReply(JOB_WRITE);
    window.Feed(std::string("AB\0\nO", 5));
    window.Feed("K");
    Flush();
    EXPECT_EQ(window.log, (std::vector<std::string>{"AB", "K"}));
    EXPECT_EQ(window.Received(), "AB \nOK");
    // The tests run over the whole text, past the blank: the reply completed.
    EXPECT_TRUE(ex.replyEvent.IsSet());
}

TEST_F(ReplyMatcher, WithoutAwaitedReplyTextIsStoredButNotEchoedOrMatched) {
    window.Feed("OK\r\n");
    Flush();
    EXPECT_EQ(window.Received(), "OK\r\n");
    EXPECT_TRUE(window.log.empty());
    EXPECT_FALSE(ex.replyEvent.IsSet());
}

TEST_F(ReplyMatcher, OverflowKeepsTheNewest15999Bytes) {
    struct Row {
        std::size_t held;
        std::size_t block;
    };
    // 15000 + 2000 drops 1001; a full buffer drops one byte per new byte; a block alone larger
    // than the buffer keeps only its own newest bytes.
    for (const Row row : {Row{15000, 2000}, Row{15999, 1}, Row{15998, 1}, Row{0, 20000}}) {
        SCOPED_TRACE(std::to_string(row.held) + " + " + std::to_string(row.block));
        std::string old;
        for (std::size_t i = 0; i < row.held; ++i) old += static_cast<char>('a' + i % 26);
        std::string block;
        for (std::size_t i = 0; i < row.block; ++i) block += static_cast<char>('A' + i % 26);
        ex.ReplaceReceived(old);
        ex.OnSerialData(block.data(), block.size());
        const std::string expected = (old + block)
                                         .substr(old.size() + block.size() > kMostHeld
                                                     ? old.size() + block.size() - kMostHeld
                                                     : 0);
        const std::string received = window.Received();
        EXPECT_EQ(received.size(), std::min<std::size_t>(row.held + row.block, kMostHeld));
        EXPECT_EQ(received, expected);
        // The zero byte behind the text.
        EXPECT_EQ(ex.ReadReceived([](std::string_view t) { return t.data()[t.size()]; }), '\0');
    }
}

TEST_F(ReplyMatcher, RandomBlocksKeepTheBufferSound) {
    std::mt19937 random(11);
    std::string block;
    for (int i = 0; i < 3000; ++i) {
        if (random() % 50 == 0) ex.ArmReply(static_cast<std::int32_t>(random() % 17) - 1);
        block.resize(random() % 4096);
        for (char& c : block) c = static_cast<char>(random());
        ex.OnSerialData(block.data(), block.size());
        const std::string received = window.Received();
        ASSERT_LE(received.size(), kMostHeld);
        ASSERT_EQ(received.find('\0'), std::string::npos);
        if (i % 100 == 0) window.Flush();
    }
    window.Flush();
}

TEST_F(ReplyMatcher, OkPushedToTheStartOfAFullBufferIsNoAnswer) {
    ex.ArmReply(JOB_WRITE);
    window.Feed("AT+CITY=XYOK" + std::string(kMostHeld - 12, 'z'));
    // The oldest bytes go until "OK" stands first: what stood before it is only out of sight.
    window.Feed(std::string(10, 'z'));
    ASSERT_EQ(window.Received().substr(0, 3), "OKz");
    EXPECT_FALSE(ex.replyEvent.IsSet());
    window.Feed("\r\nOK\r\n");
    EXPECT_TRUE(ex.replyEvent.IsSet());
    // An emptied buffer starts a line again.
    ex.ArmReply(JOB_WRITE);
    window.Feed("OK");
    EXPECT_TRUE(ex.replyEvent.IsSet());
    window.Flush();
}

// A buffer filled exactly to its 15999 bytes has lost nothing: its first byte still starts a line,
// and its last bytes are searched like any others.
TEST_F(ReplyMatcher, AnswersAtEitherEndOfAnExactlyFullBufferComplete) {
    const auto fill = [](std::size_t n) { return std::string(n, 'z'); };
    struct Row {
        const char* what;
        std::int32_t jobType;
        std::vector<std::string> blocks;  // together exactly 15999 bytes
    };
    const Row rows[] = {
        {"OK at byte 0, one block", JOB_WRITE, {"OK" + fill(kMostHeld - 2)}},
        {"OK at byte 0, the buffer filled by the next block",
         JOB_WRITE,
         {"O", "K" + fill(kMostHeld - 2)}},
        {"error line at byte 0", JOB_PIN, {"ERROR\r\n" + fill(kMostHeld - 7)}},
        {"OK in the last two bytes", JOB_WRITE, {fill(kMostHeld - 3) + "\nOK"}},
        {"OK in the last two bytes of the second block",
         JOB_WRITE,
         {fill(100), fill(kMostHeld - 103) + "\nOK"}},
        {"error line in the last bytes", JOB_PIN, {fill(kMostHeld - 8) + "\nERROR\r\n"}},
        {"listing label last, OK first",
         JOB_READ_ALL,
         {"OK\r\n" + fill(kMostHeld - 22) + "Access Point Name:"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ex.ArmReply(row.jobType);
        for (const std::string& block : row.blocks) window.Feed(block);
        Flush();
        ASSERT_EQ(window.Received().size(), kMostHeld);
        EXPECT_TRUE(ex.replyEvent.IsSet());
        EXPECT_EQ(ex.CurrentJobType(), JOB_NONE);
    }
}

TEST_F(ReplyMatcher, ListingWhoseStartWasPushedOutDoesNotComplete) {
    ex.ArmReply(JOB_READ_ALL);
    window.Feed("Access Point Name:cmnet\r\n");
    const std::string filler(4000, 'x');
    // Four fillers are 16000 bytes, one more than the buffer holds, so the 25 bytes of the first
    // line are gone before "OK" arrives. Both texts must be in the buffer at the same time.
    for (int i = 0; i < 4; ++i) window.Feed(filler);
    window.Feed("OK\r\n");
    Flush();
    EXPECT_FALSE(ex.replyEvent.IsSet());
    EXPECT_EQ(ex.CurrentJobType(), JOB_READ_ALL);
}

TEST_F(ReplyMatcher, BootPromptDuringAJobRestartsTheHandshake) {
    ex.ArmReply(JOB_WRITE);
    window.Feed("\r\nPress 's' key to enter setting mode\r\n");
    Flush();
    EXPECT_EQ(ex.CurrentJobType(), JOB_HANDSHAKE);
    EXPECT_EQ(window.timers[TIMER_S_KEY_POLL], kBootPromptPollMs);
    EXPECT_EQ(window.Received(), "");
    EXPECT_FALSE(ex.replyEvent.IsSet());
    EXPECT_TRUE(window.groups.empty());
}

TEST_F(ReplyMatcher, SettingTimeoutStaysInTheBufferAndHidesTheBootPrompt) {
    ex.ArmReply(JOB_HANDSHAKE);
    window.Feed("\r\nSeting Timeout and quit\r\n");
    window.Feed("Press 's' key\r\n");
    window.Feed("x");
    Flush();
    // One notice for each of the three blocks: the time-out text is still in the buffer and
    // matches again whenever more text arrives, even a single "x".
    EXPECT_EQ(window.groups, (std::vector<GroupChange>{kSettingOff, kSettingOff, kSettingOff}));
    EXPECT_FALSE(window.TimerRunning(TIMER_S_KEY_POLL));
    EXPECT_EQ(window.Received(), "\r\nSeting Timeout and quit\r\nPress 's' key\r\nx");

    // Once a command empties the buffer, the boot prompt counts again.
    ex.ArmReply(JOB_NONE);
    // With JOB_NONE no reply is awaited, yet the boot prompt is still recognized, unlike "OK",
    // which needs an awaited job.
    window.Feed("Press 's' key\r\n");
    EXPECT_EQ(ex.CurrentJobType(), JOB_HANDSHAKE);
}

TEST_F(ReplyMatcher, CommandListAndBootPromptInOneText) {
    window.SetTimer(TIMER_S_KEY_POLL, kPollMs);
    ex.ArmReply(JOB_HANDSHAKE);
    window.Feed("Press 's' key\r\nAT+LIST\r\n");
    Flush();
    // The handshake completed...
    EXPECT_EQ(window.groups, std::vector<GroupChange>{kSettingOn});
    EXPECT_FALSE(ex.replyEvent.IsSet());
    // ...and the boot prompt started it again.
    EXPECT_EQ(ex.CurrentJobType(), JOB_HANDSHAKE);
    EXPECT_EQ(window.timers[TIMER_S_KEY_POLL], kBootPromptPollMs);
    EXPECT_EQ(window.Received(), "");
}

TEST_F(ReplyMatcher, CommandListEndsTheHandshake) {
    window.SetTimer(TIMER_S_KEY_POLL, kPollMs);
    ex.ArmReply(JOB_HANDSHAKE);
    window.Feed("\r\nAT+LI");
    EXPECT_TRUE(window.groups.empty());
    window.Feed("ST list\r\n");
    Flush();
    EXPECT_EQ(window.groups, std::vector<GroupChange>{kSettingOn});
    EXPECT_FALSE(window.TimerRunning(TIMER_S_KEY_POLL));
    EXPECT_EQ(ex.CurrentJobType(), JOB_NONE);
    EXPECT_FALSE(ex.replyEvent.IsSet());
    EXPECT_TRUE(ex.DeviceLoggedIn());
}

TEST_F(ReplyMatcher, LoginRequest) {
    window.link().open = true;
    window.SetTimer(TIMER_S_KEY_POLL, kPollMs);
    window.Feed("old text");
    ex.Login();
    EXPECT_EQ(window.Received(), "");
    EXPECT_FALSE(window.TimerRunning(TIMER_S_KEY_POLL));
    EXPECT_EQ(window.link().Commands(), std::vector<std::string>{"+++"});
    EXPECT_EQ(ex.CurrentJobType(), JOB_LOGIN);
    window.Feed("\r\nenter setting!\r\n");
    Flush();
    EXPECT_EQ(window.log.front(), Lang("ComSend", "send", "") + ":+++\r\n");
    EXPECT_EQ(window.groups, std::vector<GroupChange>{kSettingOn});
    EXPECT_TRUE(ex.DeviceLoggedIn());
}

TEST_F(ReplyMatcher, PollTimerWritesS) {
    window.link().open = true;
    ex.WindowTimerProc(TIMER_S_KEY_POLL);
    // An id that is no timer of the exchange must not write anything.
    ex.WindowTimerProc(999);
    EXPECT_EQ(window.link().CountWrites("s"), 1u);
    // On a closed port the poll writes nothing.
    window.link().open = false;
    ex.WindowTimerProc(TIMER_S_KEY_POLL);
    // Writes() keeps the earlier "s", so a total of one means that the closed port got nothing.
    EXPECT_EQ(window.link().Writes().size(), 1u);
}

TEST_F(ReplyMatcher, InitValueTimerFiresOnce) {
    window.SetTimer(TIMER_INIT_VALUE, 10);
    ASSERT_TRUE(window.Pump([&] { return window.initValueRuns > 0; }));
    EXPECT_EQ(window.initValueRuns, 1);
    // A window timer repeats until it is stopped. The count above is read right after the first
    // run, so this check is what rules out a second one.
    EXPECT_FALSE(window.TimerRunning(TIMER_INIT_VALUE));
}

}  // namespace
}  // namespace exchangetest
