// The port drop-down, filled at start-up from the port list.
#include <gtest/gtest.h>

#include "tests/window/window_fixture.h"
#include "toolkit/combo.h"

namespace windowtest {
namespace {

using PortList = FrameTest;

// The texts are copied out in display order, so a list taken before a refill stays valid after the
// items are replaced.
std::vector<std::string> Items(toolkit::CComboUI* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->GetCount(); ++i) items.push_back(combo->GetItemAt(i)->GetText());
    return items;
}

// COM3 stands before COM1 to show that the names are not sorted. The empty name leaves no blank
// row, so four names give three items, and start-up selects index 0, which is COM3.
TEST_F(PortList, KeepsTheListsOrderAndSkipsEmptyNames) {
    ports = {"COM3", "COM1", "", "COM100"};
    Open();
    auto* combo = FindAs<toolkit::CComboUI>("SerialPort");
    EXPECT_EQ(Items(combo), (std::vector<std::string>{"COM3", "COM1", "COM100"}));
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->GetText(), "COM3");
}

// The one item has a text that no port list gives, so a test can tell the skin's item from a
// filled one.
constexpr const char* kSkinWithPorts = R"(<Window size="400,300"><VerticalLayout>
    <Combo name="SerialPort"><ListLabelElement text="from the skin"/></Combo>
    </VerticalLayout></Window>)";

// With nothing to list, EnumSerialPorts returns false and does not clear the items that are
// already there.
TEST_F(PortList, AnEmptyListLeavesTheDropDownAsTheSkinMadeIt) {
    folder.Write("skin.xml", kSkinWithPorts);
    ports.clear();
    Open(folder.Path(""));
    auto* combo = FindAs<toolkit::CComboUI>("SerialPort");
    EXPECT_FALSE(frame->EnumSerialPorts());
    EXPECT_EQ(Items(combo), std::vector<std::string>{"from the skin"});
    // Start-up still chose its first item.
    EXPECT_EQ(combo->GetCurSel(), 0);
}

// A refill leaves the drop-down without a choice, hence -1, even though the new list has an item.
// Choosing the first item belongs to start-up, not to EnumSerialPorts.
TEST_F(PortList, RefillingReplacesTheItems) {
    folder.Write("skin.xml", kSkinWithPorts);
    Open(folder.Path(""));
    ports = {"COM9"};
    EXPECT_TRUE(frame->EnumSerialPorts());
    auto* combo = FindAs<toolkit::CComboUI>("SerialPort");
    EXPECT_EQ(Items(combo), std::vector<std::string>{"COM9"});
    EXPECT_EQ(combo->GetCurSel(), -1);
}

TEST_F(PortList, WithoutTheDropDownNothingIsFilled) {
    folder.Write("skin.xml", R"(<Window size="400,300"><Label name="x"/></Window>)");
    Open(folder.Path(""));
    EXPECT_FALSE(frame->EnumSerialPorts());
}

// COM100 is written before COM7 in the file, and it would also come first if the names were
// compared as text. COM7 must still be listed first, so the order goes by number.
TEST_F(PortList, TheSystemListShowsThePortsNamedInConfigIni) {
    folder.Write("config.ini",
                 "[Set]\nLanguage=0\n[Ports]\nCOM100=/dev/k7-no-such-device\n"
                 "COM7=k7-other-device\n");
    systemPorts = true;
    Open();
    const std::vector<std::string> items = Items(FindAs<toolkit::CComboUI>("SerialPort"));
    // Looks for a prefix because the item text goes on after the port name, and the machine may
    // add ports of its own. The blank at the end of "COM7 " keeps it from matching a name such as
    // COM70.
    auto at = [&](const std::string& prefix) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        }
        return -1;
    };
    ASSERT_GE(at("COM7 "), 0) << ::testing::PrintToString(items);
    ASSERT_GE(at("COM100 "), 0) << ::testing::PrintToString(items);
    EXPECT_LT(at("COM7 "), at("COM100 "));
}

// The list read while the window was made serves its first filling only: a refill asks the
// system again, with the names config.ini gives then.
TEST_F(PortList, ARefillReadsTheSystemListAgain) {
    folder.Write("config.ini", "[Set]\nLanguage=0\n[Ports]\nCOM100=/dev/k7-no-such-device\n");
    systemPorts = true;
    Open();
    // Fetches the items anew on each call, since the refill between the calls replaces them.
    auto has = [this](const std::string& prefix) {
        for (const std::string& item : Items(FindAs<toolkit::CComboUI>("SerialPort"))) {
            if (item.rfind(prefix, 0) == 0) return true;
        }
        return false;
    };
    ASSERT_TRUE(has("COM100 "));
    ASSERT_FALSE(has("COM101 "));
    // The file changes while the window is open. COM101 can appear, and COM100 vanish, only if the
    // refill reads config.ini again.
    folder.Write("config.ini", "[Set]\nLanguage=0\n[Ports]\nCOM101=/dev/k7-other-device\n");
    ASSERT_TRUE(frame->EnumSerialPorts());
    EXPECT_TRUE(has("COM101 "));
    EXPECT_FALSE(has("COM100 "));
}

}  // namespace
}  // namespace windowtest
