// The port list: what is found and what is mapped, by number, in texts whose number can be read
// back after the first three characters.
#include "serial/port_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "tests/serial/serial_fixture.h"

namespace serial {
namespace {

TEST(BuildPortList, FoundAndMappedDevicesByNumber) {
    serialtest::Pty adapter;  // stands in for the node of a found USB adapter
    const std::vector<FoundDevice> found = {
        {"ttyUSB0", adapter.SlavePath(), "FT232R USB UART"},
        {"ttyS0", "/dev/ttyS0", ""},
        {"ttyACM1", "/dev/ttyACM1", "Modem"},
        {"ttyAMA0", "/dev/ttyAMA0", "no number"},
    };
    const std::vector<ComNameMap::Mapping> mapped = {
        {5, adapter.SlavePath()},  // the adapter again, under a second number
        {100, "/dev/pts/999"},
        {12, "/tmp/not/a/device"},
    };
    const auto list = BuildPortList(found, mapped);
    std::vector<std::string> texts;
    for (const auto& entry : list) texts.push_back(entry.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "COM1 (ttyS0)",
                         "COM5 (ttyUSB0, FT232R USB UART)",
                         "COM12 (/tmp/not/a/device)",
                         "COM33 (ttyUSB0, FT232R USB UART)",
                         "COM66 (ttyACM1, Modem)",
                         "COM100 (pts/999)",
                     }));
}

TEST(BuildPortList, MappedEntryTakesThePlaceOfTheFixedNumber) {
    const auto list =
        BuildPortList({{"ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART"}}, {{33, "/dev/pts/4"}});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text, "COM33 (pts/4)");
    EXPECT_EQ(list[0].portNumber, 33);
}

// Links are followed to the device they lead to; a path that leads nowhere is shown as given.
TEST(BuildPortList, MappedPathsAreShownAsTheDeviceTheyLeadTo) {
    serialtest::Pty adapter;
    const testsupport::TempFolder folder;
    const std::string link = folder.Path("by-id-adapter");
    ASSERT_EQ(symlink(adapter.SlavePath().c_str(), link.c_str()), 0);
    const std::vector<FoundDevice> found = {{"ttyUSB0", adapter.SlavePath(), "FT232R USB UART"}};
    const auto list = BuildPortList(found, {
                                               {5, link},
                                               {6, folder.Path("missing")},
                                               {7, "/no/such/folder/ttyUSB0"},
                                               {8, link},
                                               {9, folder.Path("by-id-adapter/")},
                                           });
    std::vector<std::string> texts;
    for (const auto& entry : list) texts.push_back(entry.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "COM5 (ttyUSB0, FT232R USB UART)",
                         "COM6 (" + folder.Path("missing") + ")",
                         "COM7 (/no/such/folder/ttyUSB0)",
                         "COM8 (ttyUSB0, FT232R USB UART)",
                         "COM9 (" + folder.Path("by-id-adapter/") + ")",
                         "COM33 (ttyUSB0, FT232R USB UART)",
                     }));
}

TEST(BuildPortList, EmptyWhenNothingIsThere) {
    EXPECT_TRUE(BuildPortList({}, {}).empty());
}

TEST(ListSerialPorts, EntriesOfThisMachineReadBackAsTheirNumbers) {
    serialtest::TempConfig config;
    serialtest::Pty pty;
    config.Map(250, pty.SlavePath());
    const auto list = ListSerialPorts(ComNameMap(config.Path()));
    ASSERT_FALSE(list.empty());
    int previous = 0;
    bool mappedSeen = false;
    for (const auto& entry : list) {
        // The window takes the number from the text after "COM".
        ASSERT_EQ(entry.text.rfind("COM", 0), 0u) << entry.text;
        EXPECT_EQ(std::atoi(entry.text.c_str() + 3), entry.portNumber) << entry.text;
        EXPECT_GT(entry.portNumber, previous) << entry.text;
        previous = entry.portNumber;
        if (entry.portNumber == 250) {
            mappedSeen = true;
            EXPECT_EQ(entry.text, "COM250 (" + pty.SlavePath().substr(5) + ")");
        } else {
            // Every other entry is a device that is there, under its fixed number.
            EXPECT_EQ(ComNameMap::FixedNumber(entry.device), entry.portNumber) << entry.text;
            EXPECT_EQ(access(("/dev/" + entry.device).c_str(), F_OK), 0) << entry.text;
        }
    }
    EXPECT_TRUE(mappedSeen);
    const auto texts = SerialPortTexts(ComNameMap(config.Path()));
    ASSERT_EQ(texts.size(), list.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], list[i].text);
}

}  // namespace
}  // namespace serial
