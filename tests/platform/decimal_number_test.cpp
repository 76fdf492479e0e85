/*
 * Checks how a decimal integer is read from the start of a text, by a function that returns the
 * number alone and by one that also tells whether there were digits. Blanks and one sign may
 * precede the digits, other text ends the number, and a value beyond int becomes the nearest
 * limit. Without digits the first gives 0, while the second returns false and leaves its output
 * alone.
 */
#include "platform/decimal_number.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DecimalPrefix, ReadsAsTheCLibraryDoesWithoutOverflow) {
    EXPECT_EQ(platform::DecimalPrefix("  +42x"), 42);
    EXPECT_EQ(platform::DecimalPrefix("-"), 0);
    // The blank after the sign ends the reading before a digit is reached.
    EXPECT_EQ(platform::DecimalPrefix("- 1"), 0);
    EXPECT_EQ(platform::DecimalPrefix("2147483647"), INT_MAX);
    EXPECT_EQ(platform::DecimalPrefix("2147483648"), INT_MAX);
    EXPECT_EQ(platform::DecimalPrefix("-2147483648"), INT_MIN);
    EXPECT_EQ(platform::DecimalPrefix("-99999999999999999999999"), INT_MIN);
}

}  // namespace

namespace {

struct ReadCase {
    const char* text;
    bool read;
    int value;  // when read
};

TEST(ReadDecimalPrefix, SaysWhetherThereWereDigits) {
    const ReadCase cases[] = {
        {"12", true, 12},
        {" \t-7px", true, -7},
        {"+0", true, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"-", false, 0},
        {"x1", false, 0},
        {"+ 3", false, 0},
        {"99999999999", true, INT_MAX},
        {"-2147483649", true, INT_MIN},
    };
    for (const ReadCase& c : cases) {
        // No row expects 1234, so a write on a failed read would show.
        int out = 1234;
        EXPECT_EQ(platform::ReadDecimalPrefix(c.text, out), c.read) << c.text;
        EXPECT_EQ(out, c.read ? c.value : 1234) << c.text;  // untouched when nothing was read
    }
}

}  // namespace
