// The listing read by the tool's own parser and parameter table: every parameter the tool
// knows gets the terminal's value for it.
#include <gtest/gtest.h>

#include "catalogue/listing_parser.h"
#include "catalogue/param_table.h"
#include "tests/terminal/selftest/line.h"

namespace testterminal::selftest {
namespace {

TEST(ToolParser, ReadsEveryValueOfTheListingAsSentWithItsEcho) {
    Line line;
    line.EnterSetting();
    // Distinct values, so a value read from the wrong line shows.
    catalogue::ParamMap params;
    catalogue::BuildParamTable(params);
    int n = 0;
    for (const auto& [name, rec] : params) {
        if (rec.atCommand.empty()) continue;
        const std::string command = rec.atCommand + "=w" + std::to_string(++n) + "\r\n";
        ASSERT_EQ(line.Ask(command), command + "OK\r\n") << name;
    }
    const std::string reply = line.Ask("AT+SHOW\r\n");
    catalogue::ParseParamList(reply, params);
    for (const auto& [name, rec] : params) {
        if (rec.listingPrefix.empty()) continue;
        EXPECT_EQ(rec.value, line.terminal.Value(rec.listingPrefix)) << name;
        EXPECT_FALSE(rec.value.empty()) << name;
    }
}

}  // namespace
}  // namespace testterminal::selftest
