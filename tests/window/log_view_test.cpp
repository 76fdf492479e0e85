// The log view: appends, its limit and the pause before each append. Every append costs 100 ms,
// so these tests make few of them.
#include <gtest/gtest.h>
#include <malloc.h>

#include "tests/window/window_fixture.h"

namespace windowtest {
namespace {

constexpr std::size_t kLogLimit = 300000;  // characters the log view holds
constexpr int kLogPauseMs = 100;           // before each append

using LogView = FrameTest;

struct LimitRow {
    const char* name;
    std::size_t held;   // characters in the view before
    std::size_t added;  // characters appended
    bool emptied;
    bool chinese = false;  // three bytes a character instead of one
};

// The row's name in test listings.
void PrintTo(const LimitRow& row, std::ostream* os) {
    *os << row.name;
}

std::string Repeat(const std::string& piece, std::size_t n) {
    std::string s;
    s.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i) s += piece;
    return s;
}

class LogLimit : public FrameTest, public ::testing::WithParamInterface<LimitRow> {};

TEST_P(LogLimit, EmptiesTheViewWhenTheTextWouldReachTheLimit) {
    Open();
    const LimitRow& row = GetParam();
    const std::string old = Repeat(row.chinese ? "端" : "a", row.held);
    const std::string added = Repeat(row.chinese ? "口" : "b", row.added);
    frame->logEdit->SetText(old);
    ASSERT_EQ(frame->logEdit->GetText(), old);
    frame->AppendLog(added);
    const std::string expected = (row.emptied ? std::string() : old) + added;
    EXPECT_TRUE(frame->logEdit->GetText() == expected)
        << frame->logEdit->GetText().size() << " bytes, expected " << expected.size();
}

// The limit is 300000 characters; a text that brings the view to 299999 or more empties it
// first. Characters, not bytes: a Chinese log holds as many as an English one.
INSTANTIATE_TEST_SUITE_P(
    Limit, LogLimit,
    ::testing::Values(LimitRow{"NineCharactersReachIt", 299990, 9, true},
                      LimitRow{"EightCharactersDoNot", 299990, 8, false},
                      LimitRow{"EmptyViewSmallText", 0, 12, false},
                      LimitRow{"EmptyTextOnAFullView", 299999, 0, true},
                      LimitRow{"ChineseNineCharactersReachIt", 299990, 9, true, true},
                      LimitRow{"ChineseEightCharactersDoNot", 299990, 8, false, true},
                      LimitRow{"ChineseHalfFullView", 150000, 100, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogView, ATextLongerThanTheLimitIsCutToIt) {
    Open();
    frame->logEdit->SetText("old");
    frame->AppendLog(std::string(kLogLimit + 10, 'c'));
    EXPECT_EQ(frame->logEdit->GetText(), std::string(kLogLimit, 'c'));
}

TEST_F(LogView, EachAppendPausesFirst) {
    Open();
    const auto start = std::chrono::steady_clock::now();
    frame->AppendLog("");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLogPauseMs));
    EXPECT_EQ(frame->logEdit->GetText(), "");
}

TEST_F(LogView, ClearEmptiesIt) {
    Open();
    frame->logEdit->SetText("some lines\r\n");
    frame->paintManager.UserClick(Find("Clear"));
    EXPECT_EQ(frame->logEdit->GetText(), "");
}

// Bytes the C library has mapped for large blocks (each block of this size gets a mapping of its
// own, and gives it back when freed). A sanitizer's own allocator keeps them apart from these.
std::size_t MappedBytes() {
    return mallinfo2().hblkhd;
}
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kCLibraryAllocates = false;
#else
constexpr bool kCLibraryAllocates = true;
#endif

TEST_F(LogView, WithoutALogViewPostedTextsAreStillFreed) {
    folder.Write("skin.xml", R"(<Window size="400,300"><Button name="Clear"/></Window>)");
    Open(folder.Path(""));
    EXPECT_EQ(frame->logEdit, nullptr);
    frame->commandExchange.PostLogText("lost\r\n");
    // A text large enough to be seen in the process's memory: its copy in the posted message must
    // be given back once the message is served, with no view to take it.
    constexpr std::size_t kLarge = 48u << 20;
    const std::string large(kLarge, 'x');
    const std::size_t before = MappedBytes();
    frame->commandExchange.PostLogText(large);
    if (kCLibraryAllocates) {
        ASSERT_GE(MappedBytes(), before + kLarge);  // the copy waits in the queue
    }
    Pump();  // under the address sanitizer, its leak check sees the rest
    if (kCLibraryAllocates) {
        EXPECT_LT(MappedBytes(), before + kLarge / 2);
    }
    frame->AppendLog("direct\r\n");
    frame->paintManager.UserClick(Find("Clear"));
}

}  // namespace
}  // namespace windowtest
