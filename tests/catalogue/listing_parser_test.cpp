// Reading parameter values out of the terminal's listing.

#include "catalogue/listing_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/param_table.h"
#include "tests/support/listing_fixture.h"

namespace catalogue {
namespace {

using namespace std::string_literals;

// The listing's first line; most cases append their lines to it.
const std::string kFirst = "Access Point Name:cmnet";

// Each test gets a newly built parameter table, hands raw listing text to the parser through Parse
// and reads the results back by parameter name. Within one test the table is shared by all its
// cases, so what one case stored is still there when the next is parsed, and an expected empty
// value can then also show that the old one was cleared.
class ListingParser : public ::testing::Test {
  protected:
    void SetUp() override { BuildParamTable(params_); }

    // Parses from a heap block of exactly the input's size, so that AddressSanitizer reports any
    // read past its end.
    void Parse(const std::string& input) {
        const std::vector<char> exact(input.begin(), input.end());
        // The result is 0 even for input without a listing start, so it does not tell whether
        // anything was read; the tests look at the values for that.
        EXPECT_EQ(ParseParamList(std::string_view(exact.data(), exact.size()), params_), 0);
    }
    // A name that is not in the table makes at() throw and the test fail, where operator[] would
    // not work on a const map and would otherwise add an empty entry.
    const std::string& Value(const std::string& name) const { return params_.at(name).value; }
    // Puts a marker in every entry, so that a value the parser wrote as empty can be told from one
    // it never touched.
    void SetAll(const std::string& value) {
        for (auto& entry : params_) entry.second.value = value;
    }

    ParamMap params_;
};

// The value runs from the label to the first carriage return and then loses the blanks at both
// ends. "LORA ID:1234 \r \r\r\n" is cut to "1234 " and trimmed to "1234"; "LORA ID: \r12\r\n" is
// cut to one blank and gives nothing, the 12 being ignored.
TEST_F(ListingParser, ValueIsTheRestOfItsLineWithoutSurroundingBlanks) {
    struct Case {
        const char* what;
        std::string line;  // the line after the first one, with its line end
        std::string value;
    };
    // The length limit applies after trimming: 1023 bytes with three blanks behind them are 1026
    // on the line but still count as 1023 and are kept. One byte more of real text, 1024, gives an
    // empty value, not a shortened one.
    const Case cases[] = {
        {"blanks around the value", "LORA ID:   1234  \r\n", "1234"},
        {"the line end right after the label", "LORA ID:\r\n", ""},
        {"only blanks after the label", "LORA ID:    \r\n", ""},
        {"two carriage returns before the line feed", "LORA ID:1234\r\r\n", "1234"},
        {"blanks and two carriage returns", "LORA ID:1234 \r \r\r\n", "1234"},
        {"blanks then two carriage returns, no value", "LORA ID:  \r\r\n", ""},
        {"a carriage return first ends the value", "LORA ID: \r12\r\n", ""},
        {"blanks inside the value stay", "Device Type:K7m24-L  V3.0\r\n", "K7m24-L  V3.0"},
        {"tabs are not skipped", "LORA ID:\t12\t\r\n", "\t12\t"},
        {"a one-byte value", "LORA ID:7\r\n", "7"},
        {"a 1023-byte value is kept", "LORA ID:" + std::string(1023, 'v') + "\r\n",
         std::string(1023, 'v')},
        {"a 1024-byte value is dropped", "LORA ID:" + std::string(1024, 'v') + "\r\n", ""},
        {"1024 bytes with trailing blanks count 1023",
         "LORA ID:" + std::string(1023, 'v') + "   \r\n", std::string(1023, 'v')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The closing OK line matters for the empty values: a parser that skipped line ends along
        // with the blanks would return "OK" for them.
        Parse(kFirst + "\r\n" + c.line + "OK\r\n");
        // The text before the colon doubles as the key in the table, so a case can only use a
        // parameter whose label is its own name, such as "LORA ID" or "Device Type".
        const std::string name = c.line.substr(0, c.line.find(':'));
        EXPECT_EQ(Value(name), c.value);
    }
}

TEST_F(ListingParser, LabelsAreFoundWhereTheirPrefixAllows) {
    struct Case {
        const char* what;
        std::string input;
        const char* name;
        std::string value;
    };
    // Whether a label must start a line depends on its own prefix: "x LORA ID:5" is passed over,
    // while "x DIO1 SMS number:138" gives 138. A value also needs its line end, so "LORA ID:1234"
    // as the last bytes of the input reads as empty.
    const Case cases[] = {
        {"the first line is the listing start's value",
         "AT+SHOW\r\nAccess Point Name:  cm net \r\nLORA ID:1\r\n", "Access Point Name", "cm net"},
        {"a label only before the listing start is not seen",
         "\r\nLORA ID:99\r\n" + kFirst + "\r\nOK\r\n", "LORA ID", ""},
        {"a label twice gives its first line", kFirst + "\r\nLORA ID:1\r\nLORA ID:2\r\n", "LORA ID",
         "1"},
        {"a line-start label inside a line is not seen", kFirst + "\r\nx LORA ID:5\r\n", "LORA ID",
         ""},
        {"a label without a line break before it is seen inside a line",
         kFirst + "\r\nx DIO1 SMS number:138\r\n", "DIO1 SMS number", "138"},
        {"a label at the end of the input without a line end", kFirst + "\r\nLORA ID:1234",
         "LORA ID", ""},
        {"a label ending the input", kFirst + "\r\nLORA ID:", "LORA ID", ""},
        {"the listing start ending the input", "\r\nAccess Point Name:", "Access Point Name", ""},
    };
    // The order of the cases helps: the first stores 1 for LORA ID, so the second, which expects
    // an empty value, fails if the parser leaves old values standing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parse(c.input);
        EXPECT_EQ(Value(c.name), c.value);
    }
}

// Three lines fill seven entries here. A parser that used up a line at its first match, or kept
// one name per label, would leave the other names empty.
TEST_F(ListingParser, NamesSharingALabelReadTheSameLine) {
    Parse(kFirst +
          "\r\nEL transmit channel:51\r\nDIO1 workmode:6\r\nDIO2 and mapping center:3\r\nOK\r\n");
    EXPECT_EQ(Value("EL transmit channel"), "51");
    EXPECT_EQ(Value("EL transmit channel_Z"), "51");
    EXPECT_EQ(Value("EL transmit channel_G"), "51");
    EXPECT_EQ(Value("DIO1 workmode"), "6");
    EXPECT_EQ(Value("I/O1 Mode"), "6");
    EXPECT_EQ(Value("DIO2 and mapping center"), "3");
    EXPECT_EQ(Value("I/O2 control"), "3");
}

// Two ways to end up empty are covered: a label that is missing from the listing, and LORA Power,
// whose label is there but whose 1024 bytes are over the limit. Neither may keep "old".
TEST_F(ListingParser, EveryValueIsRewrittenSoMissingLabelsEndEmpty) {
    SetAll("old");
    Parse(kFirst + "\r\nLORA ID:1\r\nLORA Power:" + std::string(1024, 'p') + "\r\nOK\r\n");
    for (const auto& [name, rec] : params_) {
        if (name == "Access Point Name" || name == "LORA ID") continue;
        EXPECT_EQ(rec.value, "") << name;
    }
    EXPECT_EQ(Value("Access Point Name"), "cmnet");
    EXPECT_EQ(Value("LORA ID"), "1");
}

// The s suffix keeps the zero bytes inside the strings; as plain literals they would end at the
// first one, and the text behind it would never reach the parser.
TEST_F(ListingParser, ZeroByteEndsTheTextAfterTheListingStartOnly) {
    // Before the listing start it is passed over with the rest of the echo.
    Parse("ec\0ho\r\n"s + kFirst + "\r\nLORA ID:1\r\nLORA Power:2\0\r\nLORA freq:470\r\n"s);
    EXPECT_EQ(Value("Access Point Name"), "cmnet");
    EXPECT_EQ(Value("LORA ID"), "1");
    EXPECT_EQ(Value("LORA Power"), "") << "its line end lies after the zero byte";
    EXPECT_EQ(Value("LORA freq"), "");
}

// None of these inputs holds "Access Point Name:" with its colon. The last two stop right where
// the colon would follow, so a comparison that reads one byte too far leaves the exactly sized
// block.
TEST_F(ListingParser, InputWithoutTheListingStartChangesNoValue) {
    const std::string inputs[] = {
        "",
        "LORA ID:1\r\nOK\r\n",
        "Access Point Name \r\nLORA ID:1\r\n",
        "Access Point Name",
        std::string(1 << 20, 'x') + "Access Point Name",
    };
    for (const std::string& input : inputs) {
        // Shortens the trace, as the last input is over a million bytes long.
        SCOPED_TRACE(input.substr(0, 40));
        SetAll("kept");
        Parse(input);
        for (const auto& [name, rec] : params_) EXPECT_EQ(rec.value, "kept") << name;
        EXPECT_FALSE(ListingCopy(input).found());
    }
}

TEST_F(ListingParser, TextBeyondTheWorkingCopyIsCutOff) {
    // The copy keeps what the receive buffer holds, 15999 bytes from the listing start (a longer
    // input comes only from elsewhere): a line whose line end is the copy's last two bytes is
    // read, one byte more and its line end is cut, so it reads empty.
    const std::string line = "\r\nLORA ID:7\r\n";
    const std::string head = kFirst + "\r\n";
    // With 8191 bytes kept, a head of 25 and a line of 13, the fill is 8153 dots. One extra dot
    // pushes the final line feed out of the copy, two push out the carriage return as well.
    const std::size_t fill = kListingCopySize - 1 - head.size() - line.size();
    struct Case {
        std::size_t extra;
        std::string value;
    };
    for (const Case& c : {Case{0, "7"}, Case{1, ""}, Case{2, ""}, Case{100000, ""}}) {
        SCOPED_TRACE(c.extra);
        const std::string input =
            "echo\r\n" + head + std::string(fill + c.extra, '.') + line + "OK\r\n";
        const ListingCopy copy(input);
        // The OK line makes the text longer than the copy even with no extra dots, 8195 bytes
        // against 8191, so the copy is full in all four cases.
        EXPECT_EQ(copy.text().size(), kListingCopySize - 1);
        Parse(input);
        EXPECT_EQ(Value("LORA ID"), c.value);
        EXPECT_EQ(Value("Access Point Name"), "cmnet");
    }
}

// The listing starts 4194304 bytes into the input, far beyond the size of the working copy, so the
// copy has to be taken from the listing start and not from the front of the input.
TEST_F(ListingParser, HugeInputIsReadFromItsListingStartOn) {
    const std::string input =
        std::string(1 << 22, '\r') + kFirst + "\r\nLORA ID:1\r\n" + std::string(1 << 22, '\n');
    Parse(input);
    EXPECT_EQ(Value("LORA ID"), "1");
}

TEST_F(ListingParser, FullListingGivesEveryParameterItsValue) {
    const std::string listing = testsupport::FullListing();
    const std::size_t start = listing.find(kListingStart);
    ASSERT_NE(start, std::string::npos);
    // Stops the test if the fixture outgrows the copy; its last parameters would otherwise read as
    // empty and look like parser errors.
    ASSERT_LT(listing.size() - start, kListingCopySize) << "the fixture must fit the copy";

    SetAll("stale");
    Parse(listing);
    const auto& expected = testsupport::FullListingValues();
    // Equal counts, together with the lookup of each expected name below, show that no parameter
    // is left out, provided the fixture names none twice.
    EXPECT_EQ(expected.size(), params_.size());
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(Value(std::string(name)), value) << name;
    }
}

TEST_F(ListingParser, AListingThatFillsTheReceiveBufferIsReadWhole) {
    // 15999 bytes, the most the receive buffer holds: the labels at its end are read too.
    const testsupport::GrownListing listing = testsupport::LongListing(15999);
    ASSERT_EQ(listing.text.size(), 15999u);
    ASSERT_GT(listing.text.size() - listing.text.find(kListingStart), 8191u);
    SetAll("stale");
    Parse(listing.text);
    for (const auto& [name, value] : listing.values) EXPECT_EQ(Value(name), value) << name;
    EXPECT_EQ(Value("GPS GPGLL"), "0");
    EXPECT_EQ(Value("RegisterInfo").size(), 1000u);
}

TEST_F(ListingParser, ALookUpTellsWhyALabelGaveNoValue) {
    struct Case {
        const char* what;
        std::string text;
        LabelLookup lookup;
        std::string value;
    };
    const Case cases[] = {
        {"found", kFirst + "\r\nLORA ID: 12 \r\n", LabelLookup::Found, "12"},
        {"found empty", kFirst + "\r\nLORA ID:\r\n", LabelLookup::Found, ""},
        {"missing", kFirst + "\r\nLORA-ID:12\r\n", LabelLookup::Missing, ""},
        {"not at a line start", kFirst + " LORA ID:12\r\n", LabelLookup::Missing, ""},
        {"no line end after it", kFirst + "\r\nLORA ID:12", LabelLookup::NoLineEnd, ""},
        {"1023 bytes", kFirst + "\r\nLORA ID:" + std::string(1023, 'v') + "\r\n",
         LabelLookup::Found, std::string(1023, 'v')},
        {"1024 bytes", kFirst + "\r\nLORA ID:" + std::string(1024, 'v') + "\r\n",
         LabelLookup::TooLong, ""},
    };
    for (const Case& c : cases) {
        const LabelValue found = LookUpLabel(c.text, "\r\nLORA ID:");
        EXPECT_EQ(found.lookup, c.lookup) << c.what;
        EXPECT_EQ(found.value, c.value) << c.what;
    }
    // "I/O selection" has no label to look for.
    EXPECT_EQ(LookUpLabel(kFirst + "\r\n", "").lookup, LabelLookup::Missing);
}

TEST_F(ListingParser, ChangesNothingButTheValues) {
    ParamMap before = params_;
    // One flag is turned off in both maps, so that a parser which switched entries back on would
    // be noticed. The values are left out of the comparison below, since they are meant to change.
    params_.at("Server2's Ip").active = false;
    before.at("Server2's Ip").active = false;
    Parse(testsupport::FullListing());
    ASSERT_EQ(params_.size(), before.size());
    for (const auto& [name, rec] : params_) {
        const ParamRec& old = before.at(name);
        EXPECT_EQ(rec.atCommand, old.atCommand) << name;
        EXPECT_EQ(rec.listingPrefix, old.listingPrefix) << name;
        EXPECT_EQ(rec.active, old.active) << name;
        EXPECT_EQ(rec.controlType, old.controlType) << name;
        EXPECT_EQ(rec.tabGroup, old.tabGroup) << name;
    }
}

}  // namespace
}  // namespace catalogue
