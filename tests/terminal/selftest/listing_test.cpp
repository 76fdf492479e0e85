// The listing and the parameter writes, checked against the labels and commands the tool uses.
#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "tests/terminal/selftest/line.h"
#include "tests/terminal/selftest/tool_params.h"

namespace testterminal::selftest {
namespace {

constexpr std::string_view kFirstLabel = "Access Point Name:";

// The value the tool's parser takes for a prefix: the first occurrence from the first label on,
// up to the line end, without blanks around it. nullopt when the tool would find nothing.
std::optional<std::string> ToolReads(const std::string& text, std::string_view prefix) {
    // Searching from the first label skips an echo that stands before the listing.
    const size_t start = text.find(kFirstLabel);
    if (start == std::string::npos) return std::nullopt;
    const size_t at = text.find(prefix, start);
    if (at == std::string::npos) return std::nullopt;
    const size_t from = at + prefix.size();
    const size_t end = text.find("\r\n", from);
    // A line without its "\r\n" gives nullopt, so a value cut off midway is not taken for a whole
    // one.
    if (end == std::string::npos) return std::nullopt;
    std::string v = text.substr(from, end - from);
    v.erase(0, v.find_first_not_of(' '));
    // " 17 " becomes "17". For a value of blanks only, the erase above has already emptied v, and
    // npos + 1 wraps to 0, which is a valid position in an empty string.
    v.erase(v.find_last_not_of(' ') + 1);
    return v;
}

// Puts a new terminal in setting mode with the echo off before each test, so a reply begins with
// the answer itself and no test sees another's writes.
class Listing : public ::testing::Test {
  protected:
    void SetUp() override {
        line.EnterSetting();
        line.terminal.SetEcho(false);
    }
    // Reads up to the first "OK\r\n", so this fits only commands that succeed; a refused one would
    // run into the client's time-out.
    std::string Show(std::string_view command = "AT+SHOW\r\n") { return line.Ask(command); }

    Line line;
};

TEST_F(Listing, HasTheShapeTheToolWaitsFor) {
    const std::string listing = Show();
    EXPECT_TRUE(listing.starts_with(kFirstLabel)) << listing.substr(0, 40);
    EXPECT_TRUE(listing.ends_with("\r\nOK\r\n"));
    EXPECT_GT(listing.size(), 3000u);
    // The tool completes a listing at its first "OK", and its receive buffer holds 15999 bytes.
    EXPECT_EQ(listing.find("OK"), listing.size() - 4);
    EXPECT_LE(listing.size(), 15999u);
    EXPECT_EQ(listing.find("ERROR"), std::string::npos);
    EXPECT_EQ(listing, line.terminal.Listing());
}

TEST_F(Listing, EveryParameterOfTheToolHasAPlausibleValue) {
    const std::string listing = Show();
    for (const ToolParam& p : kToolParams) {
        // A parameter without a prefix has no line to look for in the listing.
        if (p.prefix.empty()) continue;
        const std::optional<std::string> value = ToolReads(listing, p.prefix);
        ASSERT_TRUE(value.has_value()) << p.name;
        EXPECT_FALSE(value->empty()) << p.name;
        // Both sides are optionals, so a label that the terminal does not know (nullopt) fails
        // here as well.
        EXPECT_EQ(value, line.terminal.Value(p.prefix)) << p.name;
    }
    EXPECT_NE(ToolReads(listing, "\r\nDevice Type:")->find("K7m24"), std::string::npos);
}

TEST_F(Listing, WriteThroughEveryCommandShowsUnderItsLabel) {
    // Parameters may share a command. The later write then replaces the earlier one, and all of
    // them are expected to show that last value.
    std::map<std::string_view, std::string> written;  // by command: the last value sent
    int n = 0;
    for (const ToolParam& p : kToolParams) {
        if (p.command.empty()) continue;
        // The running number ("v1 x", "v2 x") makes a value under the wrong label show; the inner
        // blank checks that only outer blanks are trimmed.
        const std::string value = "v" + std::to_string(++n) + " x";
        const std::string command = std::string(p.command) + "=" + value + "\r\n";
        // Reading only to the line end lets an "ERROR\r\n" fail at once instead of waiting for an
        // "OK" until the time-out.
        ASSERT_EQ(line.Ask(command, "\r\n"), "OK\r\n") << p.name;
        written[p.command] = value;
    }
    const std::string listing = Show();
    for (const ToolParam& p : kToolParams) {
        if (p.command.empty() || p.prefix.empty()) continue;
        EXPECT_EQ(ToolReads(listing, p.prefix), written[p.command]) << p.name;
    }
}

TEST_F(Listing, AnsweredAlsoAfterALeadingLineEndAndWithEcho) {
    line.terminal.SetEcho(true);
    const std::string reply = Show("\r\nAT+SHOW\r\n");
    // Must be an ASSERT: substr(11) below throws when the reply is shorter than that.
    ASSERT_TRUE(reply.starts_with("\r\nAT+SHOW\r\n"));
    // The echo is 11 bytes: 2 for the leading line end, 7 for "AT+SHOW" and 2 for its own line
    // end.
    EXPECT_EQ(reply.substr(11), line.terminal.Listing());
    EXPECT_EQ(line.terminal.Commands().back(), "\r\nAT+SHOW\r\n");
}

// One write and its outcome. For a refused write, valueAfter is the value the terminal started
// with, which must still be there.
struct WriteCase {
    const char* what;
    std::string_view command;
    std::string_view reply;
    std::string_view label;
    std::string_view valueAfter;
};

class Writes : public Listing, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(Writes, AnswerAndStoredValue) {
    // The rule refuses one value, as a terminal refuses what it cannot take.
    line.terminal.SetWriteRule([](const std::string& command, const std::string& value) {
        return !(command == "AT+LPR" && value == "99");
    });
    const WriteCase& c = GetParam();
    EXPECT_EQ(line.Ask(c.command, "\r\n"), c.reply);
    // The stored value and the listing are checked separately. For the empty value the line end
    // follows the label directly, so ToolReads gives an empty string and not nullopt.
    EXPECT_EQ(line.terminal.Value(c.label), std::string(c.valueAfter));
    EXPECT_EQ(ToolReads(Show(), c.label), std::string(c.valueAfter));
}

// The noise row splits its literal after \x01, because the A of "AT" is a hex digit and would
// otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Writes,
    ::testing::Values(
        WriteCase{"accepted", "AT+LPR=17\r\n", "OK\r\n", "\r\nLORA Power:", "17"},
        WriteCase{"refused by the rule", "AT+LPR=99\r\n", "ERROR\r\n", "\r\nLORA Power:", "20"},
        WriteCase{"command in another case", "at+lpr=5\r\n", "OK\r\n", "\r\nLORA Power:", "5"},
        WriteCase{"empty value", "AT+APN=\r\n", "OK\r\n", "Access Point Name:", ""},
        WriteCase{"unknown command", "AT+NOSUCH=1\r\n", "ERROR\r\n", "\r\nLORA Power:", "20"},
        WriteCase{"no command behind the device type", "AT+DEVICETYPE=X\r\n", "ERROR\r\n",
                  "\r\nDevice Type:", "K7m24-L"},
        WriteCase{"noise before the command",
                  "\xff\x01"
                  "AT+LPR=7\r\n",
                  "OK\r\n", "\r\nLORA Power:", "7"},
        WriteCase{"unknown command without value", "AT+BOGUS\r\n", "ERROR\r\n",
                  "\r\nLORA Power:", "20"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            // Test names may not hold blanks, so "empty value" becomes "empty_value". The cast is
            // needed because isalnum is undefined for negative char values.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(Listing, FactoryRestoresTheSettingsButNotTheDeviceType) {
    // Set directly, since the terminal has no command for it. The value differs from the initial
    // "K7m24-L", so a reset of the device type would show.
    ASSERT_TRUE(line.terminal.SetValue("\r\nDevice Type:", "K7m24-Z"));
    ASSERT_EQ(line.Ask("AT+LID=4321\r\n"), "OK\r\n");
    ASSERT_EQ(line.Ask("AT+APN=private.apn\r\n"), "OK\r\n");
    EXPECT_EQ(line.Ask("AT+FACTORY\r\n"), "OK\r\n");
    const std::string listing = Show("\r\nAT+SHOW\r\n");
    // 4321 has gone back to 1, and the access point name below likewise to its factory value.
    EXPECT_EQ(ToolReads(listing, "\r\nLORA ID:"), "1");
    EXPECT_EQ(ToolReads(listing, "Access Point Name:"), "CMNET");
    EXPECT_EQ(ToolReads(listing, "\r\nDevice Type:"), "K7m24-Z");
}

}  // namespace
}  // namespace testterminal::selftest
