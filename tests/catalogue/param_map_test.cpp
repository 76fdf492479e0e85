// Registration of parameters and the order in which every walk over the map visits them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/param_rec.h"
#include "catalogue/param_table.h"

namespace catalogue {
namespace {

// The arguments after the map are the tab group, control type, name, listing prefix and command.
// The name becomes the key, while the value and the active flag are not passed in and start as
// empty and true.
TEST(AddParam, NewNameGetsAnActiveEntryWithAnEmptyValue) {
    ParamMap params;
    AddParam(params, 7, "Edit", "LORA ID", "\r\nLORA ID:", "AT+LID");
    ASSERT_EQ(params.size(), 1u);
    const ParamRec& rec = params.at("LORA ID");
    EXPECT_EQ(rec.tabGroup, 7);
    EXPECT_EQ(rec.controlType, "Edit");
    EXPECT_EQ(rec.listingPrefix, "\r\nLORA ID:");
    EXPECT_EQ(rec.atCommand, "AT+LID");
    EXPECT_EQ(rec.value, "");
    EXPECT_TRUE(rec.active);
}

// The flag and value are first changed to something a new entry would not have, and the second
// call differs in all its other arguments. Overwriting the entry, or just resetting its state,
// therefore fails at least one check.
TEST(AddParam, PresentNameIsLeftExactlyAsItWas) {
    ParamMap params;
    AddParam(params, 7, "Edit", "LORA ID", "\r\nLORA ID:", "AT+LID");
    ParamRec& rec = params.at("LORA ID");
    rec.active = false;
    rec.value = "1234";
    AddParam(params, 3, "Combobox", "LORA ID", "other:", "AT+OTHER");
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(rec.tabGroup, 7);
    EXPECT_EQ(rec.controlType, "Edit");
    EXPECT_EQ(rec.listingPrefix, "\r\nLORA ID:");
    EXPECT_EQ(rec.atCommand, "AT+LID");
    EXPECT_EQ(rec.value, "1234");
    EXPECT_FALSE(rec.active);
}

// Bytes must compare as unsigned: where char is signed, 0xC3 would count as -61 and sort before
// "zz". The length given for "a\0b" keeps the zero byte in the string; without it the text would
// be just "a", and the case would only test a prefix again.
TEST(NameByteOrder, ComparesUnsignedBytesAndPutsAPrefixFirst) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"digit before upper case", "1The DIO1 data format", "A serial 2 port binding center"},
        {"upper case before lower case", "DIO1 SMS number", "DIO1 and mapping center"},
        {"blank before a letter", "Debug Level", "Debugging  port"},
        {"shorter prefix first", "DIO1", "DIO1 workmode"},
        {"empty name first", "", "A"},
        {"bytes above 0x7F after ASCII", "zz", "\xC3\xA9t\xC3\xA9"},
        {"bytes above 0x7F among themselves", "\x80", "\xFF"},
        {"a zero byte before a blank", std::string("a\0b", 3), "a b"},
    };
    const NameByteOrder less;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three checks together ask for a strict order, which an ordered map needs: one
        // direction holds, the reverse does not, and no name comes before itself.
        EXPECT_TRUE(less(c.before, c.after));
        EXPECT_FALSE(less(c.after, c.before));
        EXPECT_FALSE(less(c.before, c.before));
    }
}

// Builds the full parameter table once per test and records its names in the order a loop over the
// map meets them. The tests then compare positions in that list.
class ParamWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        ParamMap params;
        BuildParamTable(params);
        // The names are copied because the map is local and gone when SetUp returns.
        for (const auto& entry : params) walk_.push_back(entry.first);
    }
    // A missing name is reported but does not stop the test; the result is then the size of the
    // list, one past the last valid index.
    std::ptrdiff_t Position(const std::string& name) const {
        const auto it = std::find(walk_.begin(), walk_.end(), name);
        EXPECT_NE(it, walk_.end()) << name;
        return it - walk_.begin();
    }
    std::vector<std::string> walk_;
};

// Digits (0x31) sort before capitals, and capitals before small letters, so "ZigBee_WorkMode"
// (0x5A) comes ahead of the names starting with d (0x64).
TEST_F(ParamWalk, BeginsAndEndsAsTheByteOrderGives) {
    const std::vector<std::string> first = {"1The DIO1 data format", "1The DIO2 data format",
                                            "1The DIO3 data format",
                                            "A serial 2 port binding center"};
    const std::vector<std::string> last = {"ZigBee_WorkMode",
                                           "dtu is connect to dtu manage platform",
                                           "dtu manage server's Ip",
                                           "dtu manage server's Port",
                                           "net mode",
                                           "sms Phone1 No",
                                           "sms Phone2 No",
                                           "sms Phone3 No",
                                           "sms Phone4 No",
                                           "sms Phone5 No"};
    // Keeps the iterator steps of 4 and 10 below inside the list.
    ASSERT_GE(walk_.size(), first.size() + last.size());
    EXPECT_EQ(std::vector<std::string>(walk_.begin(), walk_.begin() + 4), first);
    EXPECT_EQ(std::vector<std::string>(walk_.end() - 10, walk_.end()), last);
}

// An order that ignored case would turn two of these pairs round: "DataFormat" would come before
// "DTU SMS configure fun", and "DIO1 and mapping center" before "DIO1 SMS number".
TEST_F(ParamWalk, VisitsNamesInTheOrderTheWriteBackReliesOn) {
    const std::pair<const char*, const char*> beforeAfter[] = {
        {"DIO1 SMS number", "DIO1 and mapping center"},
        {"Debug Level", "Debugging  port"},
        {"DTU SMS configure fun", "DataFormat"},
    };
    for (const auto& [before, after] : beforeAfter) {
        EXPECT_LT(Position(before), Position(after)) << before << " / " << after;
    }

    // A work mode written from its own drop-down goes out before the I/O writes that set the
    // same command.
    const std::vector<std::string> ioRun = {"I/O selection", "I/O1 Mode",    "I/O1 control",
                                            "I/O2 Mode",     "I/O2 control", "I/O3 control"};
    const std::ptrdiff_t ioStart = Position(ioRun.front());
    // Also ends the test when the first name was not found, since its position is then the list's
    // size and the six steps would run past the end.
    ASSERT_LE(ioStart + 6, static_cast<std::ptrdiff_t>(walk_.size()));
    // The six names must be neighbours, not merely in order, so a new parameter that sorts between
    // them fails here.
    EXPECT_EQ(std::vector<std::string>(walk_.begin() + ioStart, walk_.begin() + ioStart + 6),
              ioRun);
    for (std::size_t i = 0; i < walk_.size(); ++i) {
        // True for names that begin with DIO. They sort ahead of the run because D (0x44) is below
        // I (0x49).
        if (walk_[i].rfind("DIO", 0) == 0) {
            EXPECT_LT(static_cast<std::ptrdiff_t>(i), ioStart) << walk_[i];
        }
    }
}

}  // namespace
}  // namespace catalogue
