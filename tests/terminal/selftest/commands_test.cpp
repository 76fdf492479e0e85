// The informational commands and the clock, in the shapes the tool reads.
#include <gtest/gtest.h>

#include "tests/terminal/selftest/line.h"

namespace testterminal::selftest {
namespace {

// Empty text needs its own test, because find_first_not_of gives npos for it just as for all
// digits.
bool Digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// One line of text: no line break inside, "\r\n" at its end.
bool OneLine(std::string_view text) {
    // The first '\r' or '\n' must be the one two from the end. ends_with goes first, so size() - 2
    // cannot wrap round.
    return text.ends_with("\r\n") && text.find_first_of("\r\n") == text.size() - 2;
}

bool VersionLine(std::string_view b) {
    return b.starts_with("K7m24 V") && OneLine(b);
}
bool PinLine(std::string_view b) {
    return b == "+CPIN: READY\r\n";
}
bool SignalLine(std::string_view b) {
    if (!b.starts_with("+CSQ: ") || !OneLine(b)) return false;
    // Cuts off the 6 bytes of "+CSQ: " and the 2 of the line break: of the 13 bytes in "+CSQ:
    // 24,99\r\n" the 5 of "24,99" remain. A second comma would fail in Digits.
    const std::string_view v = b.substr(6, b.size() - 8);
    const size_t comma = v.find(',');
    return comma != std::string_view::npos && Digits(v.substr(0, comma)) &&
           Digits(v.substr(comma + 1));
}
bool NetModeLine(std::string_view b) {
    // The prefix has 14 bytes and the line break 2, so more than 16 means that the mode is not
    // empty.
    return b.starts_with("+FINDNETMODE: ") && OneLine(b) && b.size() > 16;
}
// Lines of "yyyy/mm/dd,hh:mm:ss text", three at least.
bool LogLines(std::string_view b) {
    int lines = 0;
    while (!b.empty()) {
        const size_t end = b.find("\r\n");
        // Stamp, space and at least one character of text make 21, which also keeps the fixed
        // indexes below inside the line. Text without a closing line break fails here.
        if (end == std::string_view::npos || end < 21) return false;
        const std::string_view l = b.substr(0, end);
        if (!Digits(l.substr(0, 4)) || l[4] != '/' || l[10] != ',' || l[13] != ':' ||
            l[19] != ' ') {
            return false;
        }
        b.remove_prefix(end + 2);
        ++lines;
    }
    return lines >= 3;
}
bool CommandList(std::string_view b) {
    // Looks for the first and the last command, so a list that was cut short does not pass.
    return b.find("AT+LIST") != std::string_view::npos &&
           b.find("at+quit") != std::string_view::npos;
}
bool Nothing(std::string_view b) {
    return b.empty();
}

struct QueryCase {
    std::string_view command;
    bool (*bodyIsRight)(std::string_view body);  // what stands between the echo and "OK\r\n"
};

class Queries : public ::testing::TestWithParam<QueryCase> {};

// Cuts each reply into echo, body and "OK\r\n" and leaves the body to the check of the case. The
// two ASSERTs must come before the cutting, since they guarantee that the lengths subtracted there
// fit.
TEST_P(Queries, AnswerAfterTheEchoEndingWithTheOnlyOk) {
    Line line;
    line.EnterSetting();
    const QueryCase& c = GetParam();
    const std::string reply = line.Ask(c.command);
    ASSERT_TRUE(reply.starts_with(c.command)) << reply;
    ASSERT_TRUE(reply.ends_with("OK\r\n")) << reply;
    // The tool takes the first "OK" as the end of the reply.
    EXPECT_EQ(reply.find("OK"), reply.size() - 4) << reply;
    // For "AT\r\n" the reply has 8 bytes, and 8 - 4 - 4 leaves an empty body.
    const std::string body = reply.substr(c.command.size(), reply.size() - c.command.size() - 4);
    EXPECT_TRUE(c.bodyIsRight(body)) << body;
}

// The commands are written in mixed case on purpose, as letter case must not matter; the echo has
// to return them unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, Queries,
                         ::testing::Values(QueryCase{"At+VER\r\n", VersionLine},
                                           QueryCase{"At+CPIN?\r\n", PinLine},
                                           QueryCase{"At+CSQ\r\n", SignalLine},
                                           QueryCase{"AT+FINDNETMODE\r\n", NetModeLine},
                                           QueryCase{"at+READFILELOG\r\n", LogLines},
                                           QueryCase{"AT+LIST\r\n", CommandList},
                                           QueryCase{"AT\r\n", Nothing}));

TEST(NetMode, ReplyIsShortEnoughForTheTool) {
    // The tool reads the mode only from a reply of at most 100 bytes, echo included.
    Line line;
    line.EnterSetting();
    EXPECT_LE(line.Ask("AT+FINDNETMODE\r\n").size(), 100u);
}

struct ClockCase {
    std::string_view value;
    bool accepted;
};

class ClockSet : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockSet, ValidTimesAreTakenOthersRefused) {
    Line line;
    line.EnterSetting();
    // With the echo on, reading up to the first "\r\n" would stop after the echoed command instead
    // of the answer.
    line.terminal.SetEcho(false);
    const ClockCase& c = GetParam();
    const std::string command = "AT+EXCCLK=" + std::string(c.value) + "\r\n";
    EXPECT_EQ(line.Ask(command, "\r\n"), c.accepted ? "OK\r\n" : "ERROR\r\n");
    // A refused value must not be stored, so the clock text is still empty.
    EXPECT_EQ(line.terminal.ClockText(), c.accepted ? std::string(c.value) : std::string());
}

// Refused are month 13, hour 24, dashes in the date, missing quotes, a missing number after the
// time, and an empty value.
INSTANTIATE_TEST_SUITE_P(Cases, ClockSet,
                         ::testing::Values(ClockCase{"\"2024/05/16,08:30:00\",5", true},
                                           ClockCase{"\"1999/12/31,23:59:59\",32", true},
                                           ClockCase{"\"2024/13/16,08:30:00\",5", false},
                                           ClockCase{"\"2024/05/16,24:00:00\",5", false},
                                           ClockCase{"\"2024-05-16,08:30:00\",5", false},
                                           ClockCase{"2024/05/16,08:30:00,5", false},
                                           ClockCase{"\"2024/05/16,08:30:00\"", false},
                                           ClockCase{"", false}));

}  // namespace
}  // namespace testterminal::selftest
