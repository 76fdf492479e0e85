// The log view: appends at the end, never holds more than its limit, and tells the view only the
// piece that was added.
#include <gtest/gtest.h>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;
using toolkit_test::ObserverRecorder;

// The log view is itself the root of the tree. The observer is set after attaching, so what
// attaching causes is not recorded.
class RichEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log = Named<CRichEditUI>("richedit");
        manager.AttachDialog(log);
        manager.SetObserver(&observer);
    }
    ObserverRecorder observer;  // outlives the manager, which reports the tree's end to it
    CPaintManagerUI manager;
    CRichEditUI* log = nullptr;
};

// The length counts each carriage return and line feed as a character, 9 + 4 = 13. Each report
// holds only the new piece, never the text so far.
TEST_F(RichEditTest, AppendsAtTheEndAndReportsThePiece) {
    log->AppendText("AT+SHOW\r\n");
    log->AppendText("OK\r\n");
    log->AppendText("");
    EXPECT_EQ(log->GetText(), "AT+SHOW\r\nOK\r\n");
    EXPECT_EQ(log->GetTextLength(), 13);
    EXPECT_EQ(observer.Changes(),
              (std::vector<std::string>{"append:richedit:AT+SHOW\r\n", "append:richedit:OK\r\n"}));
}

struct LimitCase {
    int limit;
    std::string before;
    std::string appended;
    std::string after;
};

// The appended text is cut to the room left, and the cut falls between characters, never inside
// one. With a limit of 3, "ab" leaves room for one character, so of two é the first goes in with
// both its bytes.
TEST_F(RichEditTest, TextNeverExceedsTheLimit) {
    const std::string e = "\xC3\xA9";  // é
    const LimitCase cases[] = {
        {5, "abc", "defg", "abcde"},
        {5, "abcde", "f", "abcde"},
        // The limit counts characters: é takes two bytes and one character.
        {3, "ab", e, "ab" + e},
        {3, "ab", e + e, "ab" + e},
        {4, "ab", e + "x", "ab" + e + "x"},
        {4, e + e + e, "xy", e + e + e + "x"},
        {10, "", std::string(50, 'x'), std::string(10, 'x')},
    };
    for (const LimitCase& c : cases) {
        // The limit comes first because SetText is held to it too. The view still has the text of
        // the previous case here, and the next line replaces it.
        log->SetLimitText(c.limit);
        log->SetText(c.before);
        log->AppendText(c.appended);
        EXPECT_EQ(log->GetText(), c.after) << c.limit << " " << c.before << "+" << c.appended;
        EXPECT_LE(log->GetTextLength(), log->GetLimitText());
    }
}

TEST_F(RichEditTest, AFullViewAppendsNothingAndSaysNothing) {
    log->SetLimitText(3);
    log->SetText("abc");
    // SetText above reports a change of its own, so the log is cleared to leave only what the
    // append does.
    observer.log.clear();
    log->AppendText("d");
    EXPECT_TRUE(observer.Changes().empty());
}

// The text has 9 bytes but 5 characters. A limit of 2 therefore keeps 6 bytes, the two whole
// three-byte characters.
TEST_F(RichEditTest, LengthCountsCharacters) {
    log->SetText("\xE7\xAB\xAF\xE5\x8F\xA3 ok");  // two Chinese characters, a blank, "ok"
    EXPECT_EQ(log->GetTextLength(), 5);
    log->SetLimitText(2);
    EXPECT_EQ(log->GetText(), "\xE7\xAB\xAF\xE5\x8F\xA3");
}

TEST_F(RichEditTest, SetTextAndLowerLimitCut) {
    log->SetLimitText(4);
    log->SetText("abcdef");
    EXPECT_EQ(log->GetText(), "abcd");
    // Lowering the limit cuts the text already held, without a new SetText.
    log->SetLimitText(2);
    EXPECT_EQ(log->GetText(), "ab");
    // 0 does not mean an empty view: it selects the default limit.
    log->SetLimitText(0);
    EXPECT_EQ(log->GetLimitText(), CRichEditUI::kDefaultLimit);
    log->SetText("");
    EXPECT_EQ(log->GetTextLength(), 0);
}

TEST_F(RichEditTest, LongLogIsCutAtTheLimit) {
    log->SetLimitText(300000);
    const std::string chunk(4095, 'r');
    // 73 chunks make 298935 characters, so the 74th is cut to its first 1065 and the remaining 26
    // add nothing.
    for (int i = 0; i < 100; ++i) log->AppendText(chunk);
    EXPECT_EQ(log->GetTextLength(), 300000);
    log->SetText("");
    log->AppendText(std::string(1 << 20, 'x'));
    EXPECT_EQ(log->GetTextLength(), 300000);
}

TEST_F(RichEditTest, AppendingItsOwnText) {
    log->SetText("ab");
    // The argument may be the very string being extended, so an append that read it while growing
    // it would be caught here.
    log->AppendText(log->GetText());
    EXPECT_EQ(log->GetText(), "abab");
}

// The view gets the calls in their order, and replacing the text is reported as "text" without a
// piece, unlike an append.
TEST_F(RichEditTest, ClearAndScrollReachTheView) {
    log->AppendText("x");
    log->EndDown();
    log->SetText("");
    EXPECT_EQ(observer.Changes(),
              (std::vector<std::string>{"append:richedit:x", "end:richedit", "text:richedit"}));
}

}  // namespace
