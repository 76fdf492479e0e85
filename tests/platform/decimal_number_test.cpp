/*
 * Checks that DecimalPrefix skips leading blanks, takes one optional sign and the digits right
 * after it, gives 0 when no digit follows, and clamps at INT_MAX and INT_MIN.
 */
#include "platform/decimal_number.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DecimalPrefix, ReadsAsTheCLibraryDoesWithoutOverflow) {
    EXPECT_EQ(platform::DecimalPrefix("  +42x"), 42);
    EXPECT_EQ(platform::DecimalPrefix("-"), 0);
    EXPECT_EQ(platform::DecimalPrefix("- 1"), 0);
    EXPECT_EQ(platform::DecimalPrefix("2147483647"), INT_MAX);
    EXPECT_EQ(platform::DecimalPrefix("2147483648"), INT_MAX);
    EXPECT_EQ(platform::DecimalPrefix("-2147483648"), INT_MIN);
    EXPECT_EQ(platform::DecimalPrefix("-99999999999999999999999"), INT_MIN);
}

}  // namespace
