// Which device a port number opens, and the "Ports" entries the list shows.
#include "serial/com_name_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/profile_cache.h"
#include "tests/serial/serial_fixture.h"

namespace serial {
namespace {

// Checks how port numbers and device names map to each other, first through the fixed numbering,
// which needs no object, then through ComNameMap objects built on a config path. Tests that need a
// config write it before they construct the map. DevicePath then answers for one number and
// MappedPorts lists the configured entries in number order, and the two must agree. A "Ports"
// entry wins over the fixed name, and a number without a usable entry falls back to it.
struct Fixed {
    const char* device;
    std::optional<int> number;
};

class FixedNumbering : public ::testing::TestWithParam<Fixed> {};

TEST_P(FixedNumbering, BothWays) {
    const Fixed& c = GetParam();
    EXPECT_EQ(ComNameMap::FixedNumber(c.device), c.number) << c.device;
    // A name without a number has no way back, so only numbered rows are reversed: ttyS9 gives 10,
    // and 10 must give ttyS9 again.
    if (c.number) {
        EXPECT_EQ(ComNameMap::FixedDeviceName(*c.number), std::string(c.device));
    }
}

// The first rows stand at the edges of the ranges: ttyS0 to ttyS31 take 1 to 32, ttyUSB0 to
// ttyUSB31 take 33 to 64, and ttyACM starts at 65, so ttyACM100 gives 65 + 100 = 165. An index
// with a sign, a leading zero or a trailing letter is refused, and one too large for an int must
// give no number rather than a wrapped one.
INSTANTIATE_TEST_SUITE_P(
    Devices, FixedNumbering,
    ::testing::Values(Fixed{"ttyS0", 1}, Fixed{"ttyS9", 10}, Fixed{"ttyS31", 32},
                      Fixed{"ttyUSB0", 33}, Fixed{"ttyUSB31", 64}, Fixed{"ttyACM0", 65},
                      Fixed{"ttyACM100", 165},
                      // Past a family's range, or not a name of one.
                      Fixed{"ttyS32", std::nullopt}, Fixed{"ttyUSB32", std::nullopt},
                      Fixed{"ttyS", std::nullopt}, Fixed{"ttyS01", std::nullopt},
                      Fixed{"ttyS-1", std::nullopt}, Fixed{"ttyS1a", std::nullopt},
                      Fixed{"ttyAMA0", std::nullopt}, Fixed{"pts/0", std::nullopt},
                      Fixed{"ttyACM99999999999", std::nullopt}, Fixed{"", std::nullopt}));

TEST(FixedNumbering, NumbersOutsideEveryFamilyNameNoDevice) {
    EXPECT_EQ(ComNameMap::FixedDeviceName(0), std::nullopt);
    EXPECT_EQ(ComNameMap::FixedDeviceName(-1), std::nullopt);
    EXPECT_EQ(ComNameMap::FixedDeviceName(1), "ttyS0");
}

TEST(ComNameMap, PortsEntryComesBeforeTheFixedNumber) {
    serialtest::TempConfig config;
    // Port 1 also has a fixed name, ttyS0, so this entry shows which source wins.
    config.Map(1, "/dev/pts/7");
    config.Map(12, "ttyUSB3");  // a bare name lives under /dev
    const ComNameMap names(config.Path());
    EXPECT_EQ(names.DevicePath(1), "/dev/pts/7");
    EXPECT_EQ(names.DevicePath(12), "/dev/ttyUSB3");
    EXPECT_EQ(names.DevicePath(2), "/dev/ttyS1");
    EXPECT_EQ(names.DevicePath(33), "/dev/ttyUSB0");
    EXPECT_EQ(names.DevicePath(0), std::nullopt);
    EXPECT_EQ(names.DevicePath(-3), std::nullopt);
}

TEST(ComNameMap, WithoutConfigFileOnlyTheFixedNumbering) {
    const ComNameMap names("/nonexistent/folder/config.ini");
    EXPECT_EQ(names.DevicePath(3), "/dev/ttyS2");
    EXPECT_TRUE(names.MappedPorts().empty());
}

TEST(ComNameMap, MappedPortsTakesComKeysOfThePortsSectionByNumber) {
    serialtest::TempConfig config;
    // Section and key names match in either case, and blanks around the equals sign are dropped,
    // so COM12, com3 and COM100 count. COM4 and COM9 stand in other sections.
    config.WriteText(
        "[Set]\r\nLanguage=0\r\nCOM4=/dev/elsewhere\r\n"
        "[ports]\r\n"
        "COM12=/dev/pts/12\r\n"
        "com3 = /dev/pts/3\r\n"
        "COM100=/dev/missing\r\n"
        "COM0=/dev/zero-port\r\n"
        "COM05=/dev/leading-zero\r\n"
        "COMX=/dev/letters\r\n"
        "COM7=\r\n"
        "Other=/dev/other\r\n"
        "[CustomVer]\r\nCOM9=/dev/not-here\r\n");
    const ComNameMap names(config.Path());
    const auto mapped = names.MappedPorts();
    ASSERT_EQ(mapped.size(), 3u);
    // The file has 12, 3, 100; the list is sorted by number, so 3 comes first.
    EXPECT_EQ(mapped[0].portNumber, 3);
    EXPECT_EQ(mapped[0].devicePath, "/dev/pts/3");
    EXPECT_EQ(mapped[1].portNumber, 12);
    EXPECT_EQ(mapped[2].portNumber, 100);
    EXPECT_EQ(mapped[2].devicePath, "/dev/missing");
    // A key in another section or with an empty value maps nothing.
    EXPECT_EQ(names.DevicePath(4), "/dev/ttyS3");
    EXPECT_EQ(names.DevicePath(7), "/dev/ttyS6");
}

TEST(ComNameMap, TheFirstKeyOfANumberCountsAsInALookup) {
    serialtest::TempConfig config;
    const std::string longName(5000, 'p');
    // An empty first entry still counts as the first, so COM7= hides /dev/later. Case makes no new
    // key, so com8 wins over COM8.
    config.WriteText("[Ports]\nCOM7=\nCOM7=/dev/later\ncom8=/dev/first\nCOM8=/dev/second\nCOM9=" +
                     longName + "\n");
    const ComNameMap names(config.Path());
    const auto mapped = names.MappedPorts();
    ASSERT_EQ(mapped.size(), 2u);
    EXPECT_EQ(mapped[0].portNumber, 8);
    EXPECT_EQ(mapped[0].devicePath, "/dev/first");
    // Read into 4096 bytes like every path, then placed under /dev.
    EXPECT_EQ(mapped[1].portNumber, 9);
    // One of the 4096 bytes goes to the closing null, which leaves 4095 of the 5000 characters;
    // the prefix is added after that cut.
    EXPECT_EQ(mapped[1].devicePath, "/dev/" + longName.substr(0, 4095));
    // The port that opens is the one the list shows.
    EXPECT_EQ(names.DevicePath(7), "/dev/ttyS6");
    EXPECT_EQ(names.DevicePath(8), "/dev/first");
    EXPECT_EQ(names.DevicePath(9), mapped[1].devicePath);
}

// A list of thousands of ports costs one reading of config.ini, not one per port.
TEST(ComNameMap, ManyEntriesAreReadInOnePass) {
    serialtest::TempConfig config;
    std::string text = "[Set]\nLanguage=0\n[Ports]\n";
    for (int i = 1; i <= 16000; ++i) {
        text += "COM" + std::to_string(i) + "=/dev/ttyV" + std::to_string(i) + "\n";
    }
    config.WriteText(text);
    const ComNameMap names(config.Path());
    // Taken after the map is built and compared as a difference, so earlier parses do not enter
    // the count.
    const unsigned long before = platform::detail::ProfileParses();
    const auto mapped = names.MappedPorts();
    EXPECT_EQ(platform::detail::ProfileParses() - before, 1u);
    ASSERT_EQ(mapped.size(), 16000u);
    EXPECT_EQ(mapped.front().portNumber, 1);
    EXPECT_EQ(mapped.front().devicePath, "/dev/ttyV1");
    // In text order the last entry would be COM9999, so this also shows that the sort is by
    // number.
    EXPECT_EQ(mapped.back().portNumber, 16000);
    EXPECT_EQ(mapped.back().devicePath, "/dev/ttyV16000");
}

}  // namespace
}  // namespace serial
