// The log view: appends, its limit and the pause before each append. Every append costs 100 ms,
// so these tests make few of them.
#include <gtest/gtest.h>

#include "tests/window/window_fixture.h"

namespace windowtest {
namespace {

using LogView = FrameTest;

struct LimitRow {
    const char* name;
    std::size_t held;   // bytes in the view before
    std::size_t added;  // bytes appended
    bool emptied;
};

// The row's name in test listings.
void PrintTo(const LimitRow& row, std::ostream* os) {
    *os << row.name;
}

class LogLimit : public FrameTest, public ::testing::WithParamInterface<LimitRow> {};

TEST_P(LogLimit, EmptiesTheViewWhenTheTextWouldReachTheLimit) {
    Open();
    const LimitRow& row = GetParam();
    frame->logEdit->SetText(std::string(row.held, 'a'));
    frame->AppendLog(std::string(row.added, 'b'));
    const std::string expected =
        (row.emptied ? std::string() : std::string(row.held, 'a')) + std::string(row.added, 'b');
    EXPECT_EQ(frame->logEdit->GetText(), expected);
}

// The limit is 300000; a text that brings the view to 299999 or more empties it first.
INSTANTIATE_TEST_SUITE_P(Limit, LogLimit,
                         ::testing::Values(LimitRow{"NineCharactersReachIt", 299990, 9, true},
                                           LimitRow{"EightCharactersDoNot", 299990, 8, false},
                                           LimitRow{"EmptyViewSmallText", 0, 12, false},
                                           LimitRow{"EmptyTextOnAFullView", 299999, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogView, ATextLongerThanTheLimitIsCutToIt) {
    Open();
    frame->logEdit->SetText("old");
    frame->AppendLog(std::string(window::kLogLimit + 10, 'c'));
    EXPECT_EQ(frame->logEdit->GetText(), std::string(window::kLogLimit, 'c'));
}

TEST_F(LogView, EachAppendPausesFirst) {
    Open();
    const auto start = std::chrono::steady_clock::now();
    frame->AppendLog("");
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(window::kLogPauseMs));
    EXPECT_EQ(frame->logEdit->GetText(), "");
}

TEST_F(LogView, ClearEmptiesIt) {
    Open();
    frame->logEdit->SetText("some lines\r\n");
    frame->paintManager.UserClick(Find("Clear"));
    EXPECT_EQ(frame->logEdit->GetText(), "");
}

TEST_F(LogView, WithoutALogViewPostedTextsAreStillFreed) {
    folder.Write("skin.xml", R"(<Window size="400,300"><Button name="Clear"/></Window>)");
    Open(folder.Path(""));
    EXPECT_EQ(frame->logEdit, nullptr);
    frame->commandExchange.PostLogText("lost\r\n");
    Pump();  // the address sanitizer sees whether the text was freed
    frame->AppendLog("direct\r\n");
    frame->paintManager.UserClick(Find("Clear"));
}

}  // namespace
}  // namespace windowtest
