// The log view: appends add at the end and never set the whole text again.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "tests/view/view_fixture.h"

namespace {

// Feeds text to the model's log control and checks the Qt text edit that shows it, partly through
// a record of each document change. SetUp must call Open() before it looks up the control and the
// widget; it then connects to contentsChange, which pushes one Change per signal into changes. The
// tests append through log and read the result from widget or from that record.
class LogViewTest : public ::testing::Test, protected viewtest::ViewFixture {
  protected:
    void SetUp() override {
        Open();
        log = window->Find<toolkit::CRichEditUI>("richedit");
        widget = As<QPlainTextEdit>("richedit");
        QObject::connect(widget->document(), &QTextDocument::contentsChange, widget,
                         [this](int position, int removed, int added) {
                             // characterCount() also counts the separator that ends the last
                             // block, so an empty document gives 1 and the text's length is one
                             // less.
                             const int length = widget->document()->characterCount() - 1;
                             changes.push_back({position, removed, added, length});
                         });
    }
    void TearDown() override { Close(); }

    // Five characters appended to a text of ten give position 10, added 5 and lengthAfter 15, so
    // AtEnd() holds; replacing the whole text would report a removal and fail it.
    struct Change {
        int position, removed, added, lengthAfter;
        // Text put at the end, none taken away.
        bool AtEnd() const { return removed == 0 && position + added == lengthAfter; }
    };
    toolkit::CRichEditUI* log = nullptr;
    QPlainTextEdit* widget = nullptr;
    std::vector<Change> changes;
};

TEST_F(LogViewTest, PiecesAreAddedAtTheEndWithSplitLineEndsAndCharactersJoined) {
    const std::string chinese = "端口已打开";  // 3 bytes a character
    // The first two pieces split a CR LF pair, which must give one line break, and substr(0, 4)
    // cuts the second character after its first byte.
    const std::string pieces[] = {
        "AT+SHOW\r", "\nOK\r\n", chinese.substr(0, 4), chinese.substr(4), "\r\nlast line\r", "x",
    };
    for (const std::string& piece : pieces) log->AppendText(piece);
    EXPECT_EQ(widget->toPlainText(), QString::fromUtf8("AT+SHOW\nOK\n端口已打开\nlast line\nx"));
    for (const Change& change : changes) EXPECT_TRUE(change.AtEnd()) << change.position;
}

TEST_F(LogViewTest, AFullLogOf300000CharactersIsBuiltByAppendsOnly) {
    log->SetLimitText(300000);
    // Only the appends below may count towards the 3000 changes expected.
    changes.clear();
    const std::string line(99, 'a');
    // Each append is 99 letters and a line feed, so 3000 of them fill the limit of 300000 exactly.
    for (int i = 0; i < 3000; ++i) log->AppendText(line + "\n");
    EXPECT_EQ(log->GetTextLength(), 300000);
    EXPECT_EQ(widget->document()->characterCount() - 1, 300000);
    ASSERT_EQ(changes.size(), 3000u);
    EXPECT_TRUE(
        std::all_of(changes.begin(), changes.end(), [](const Change& c) { return c.AtEnd(); }));
    // Past the limit nothing more arrives.
    log->AppendText("more");
    EXPECT_EQ(widget->document()->characterCount() - 1, 300000);
}

TEST_F(LogViewTest, ALongLineWrapsAtTheViewsWidthInsteadOfScrollingSideways) {
    // Words, then one run without blanks (a path, a hex dump), which breaks anywhere.
    std::string line;
    for (int i = 0; i < 60; ++i) line += "word ";
    line += std::string(400, 'x');
    log->AppendText(line);
    const QTextLayout* layout = widget->document()->firstBlock().layout();
    ASSERT_TRUE(viewtest::WaitFor([&] { return layout->lineCount() > 4; }));
    for (int i = 0; i < layout->lineCount(); ++i) {
        EXPECT_LE(layout->lineAt(i).naturalTextWidth(), widget->viewport()->width()) << i;
    }
    EXPECT_EQ(widget->horizontalScrollBar()->maximum(), 0);
}

TEST_F(LogViewTest, SettingTheTextReplacesItAndScrollingGoesToTheEnd) {
    for (int i = 0; i < 200; ++i) log->AppendText("line\r\n");
    log->EndDown();
    EXPECT_TRUE(viewtest::WaitFor([&] {
        QScrollBar* bar = widget->verticalScrollBar();
        return bar->maximum() > 0 && bar->value() == bar->maximum();
    }));
    log->SetText("");
    EXPECT_TRUE(widget->toPlainText().isEmpty());
    log->AppendText("fresh");
    EXPECT_EQ(widget->toPlainText(), "fresh");
}

}  // namespace
