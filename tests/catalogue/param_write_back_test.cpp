// Changed controls back to the terminal: the drop-down conversions with their skips and side
// writes, edits, switches, the filter, the byte-for-byte compare and values with line breaks.
#include "catalogue/param_write_back.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/param_table.h"
#include "tests/catalogue/fake_controls.h"

namespace catalogue {
namespace {

using Items = std::vector<std::string>;
using Write = FakeHost::Write;
using Writes = std::vector<Write>;

const Items kProtocols = {"PROT",   "DCUDP", "DCTCP",     "TRNS", "SMSCLI",
                          "SMSSER", "HTTP",  "MTCP/MRTU", "MQTT", "Custom"};
const Items kWorkmodes = {"Disabled", "Digital input", "Digital output", "Centre mapping",
                          "Analog input"};

Items Numbered(int count, int from = 0) {
    Items items;
    for (int i = 0; i < count; ++i) items.push_back(std::to_string(from + i));
    return items;
}

class WriteBack : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void Reset() {
        params.clear();
        BuildParamTable(params);
        // Without switch controls the channels read 0: store that, so they write nothing.
        for (auto& [name, rec] : params) {
            if (rec.controlType == kLine) rec.value = "0";
        }
        controls = FakeControls();
        host = FakeHost();
    }
    void Set(const std::string& name, const std::string& value) { params.at(name).value = value; }
    Writes Run() {
        QueueChangedParams(params, controls, host);
        return host.writes;
    }
    Write W(const std::string& name, const std::string& text) {
        return {name, params.at(name).atCommand, text};
    }

    ParamMap params;
    FakeControls controls;
    FakeHost host;
};

struct ComboCase {
    const char* what;
    const char* param;
    Items items;
    int sel;
    std::string stored;
    // What is queued for the parameter itself; nullptr: nothing.
    const char* text;
};

TEST_F(WriteBack, EachDropDownRowGivesTheTerminalsText) {
    const ComboCase cases[] = {
        {"protocol item text", "Protocolmodel", kProtocols, 7, "PROT", "MTCP/MRTU"},
        {"protocol custom item is CUST", "Protocolmodel", kProtocols, 9, "PROT", "CUST"},
        {"protocol none selected skips", "Protocolmodel", kProtocols, -1, "FOO", nullptr},
        {"protocol unchanged", "Protocolmodel", kProtocols, 1, "DCUDP", nullptr},
        {"EXFUN item 1 is 3", "EXFUN", Numbered(3), 1, "0", "3"},
        {"EXFUN item 2 is 2", "EXFUN", Numbered(3), 2, "0", "2"},
        {"EXFUN none skips", "EXFUN", Numbered(3), -1, "0", nullptr},
        {"net mode item 0", "net mode", Numbered(6), 0, "4", "0"},
        {"net mode item 2 is 5", "net mode", Numbered(6), 2, "0", "5"},
        {"net mode none skips", "net mode", Numbered(6), -1, "0", nullptr},
        {"device model CLI", "DeviceModel", Numbered(2), 0, "SVR", "CLI"},
        {"device model SVR", "DeviceModel", Numbered(2), 1, "CLI", "SVR"},
        {"device model none skips", "DeviceModel", Numbered(2), -1, "XYZ", nullptr},
        {"device model other item is -1", "DeviceModel", Numbered(3), 2, "CLI", "-1"},
        {"activate word", "ActivateMethod", Numbered(6), 4, "AUTO", "MIXD"},
        {"activate DIO", "ActivateMethod", Numbered(6), 5, "AUTO", "DIO"},
        {"activate none skips", "ActivateMethod", Numbered(6), -1, "-1", nullptr},
        {"activate beyond the words is empty", "ActivateMethod", Numbered(8), 7, "AUTO", ""},
        {"item text", "Serial Baudrate", {"9600", "115200"}, 1, "9600", "115200"},
        {"item text none skips", "DIO2 interface", {"RS232", "RS485"}, -1, "RS232", nullptr},
        {"baud rate none skips", "Serial Baudrate", {"9600", "115200"}, -1, "460800", nullptr},
        {"item text of the PPP authentication",
         "The PPP authentication",
         {"PAP", "CHAP"},
         1,
         "PAP",
         "CHAP"},
        {"LORA Rate writes its item text", "LORA Rate", Numbered(8, 1), 2, "1", "3"},
        {"LORA Mode none skips", "LORA Mode", Numbered(3), -1, "1", nullptr},
        {"RF channel item text", "ZigBee_RFchannel", Numbered(16, 11), 4, "11", "15"},
        {"LORA typ from 1", "LORA typ", Numbered(3), 2, "1", "3"},
        {"LORA typ none skips", "LORA typ", Numbered(3), -1, "", nullptr},
        {"binding item 0", "A serial port binding center", Numbered(7), 0, "1", "0"},
        {"binding item 3 is 4", "A serial port binding center", Numbered(7), 3, "0", "4"},
        {"binding item 5 is 16", "A serial 2 port binding center", Numbered(7), 5, "0", "16"},
        {"binding item 6 is 255", "RS485 port binding center", Numbered(7), 6, "0", "255"},
        {"binding none skips", "RS485 port binding center", Numbered(7), -1, "0", nullptr},
        {"work mode text 3", "DIO1 workmode", kWorkmodes, 2, "0", "2"},
        {"work mode text 5 is 6", "DIO2 workmode", kWorkmodes, 4, "0", "6"},
        {"work mode none is 0", "DIO3 workmode", kWorkmodes, -1, "6", "0"},
        {"work mode unknown text is 0", "DIO3 workmode", {"x", "y"}, 1, "6", "0"},
        {"work mode 4 stored reads back 0", "DIO1 workmode", kWorkmodes, 0, "4", "0"},
        {"activation interface from 1", "ActivationInterface", Numbered(3), 0, "2", "1"},
        {"debugging port none skips", "Debugging  port", Numbered(3), -1, "2", nullptr},
        {"I/O mode item 2 is 5", "I/O1 Mode", Numbered(3), 2, "0", "5"},
        {"I/O mode item 1 is 4", "I/O2 Mode", Numbered(3), 1, "0", "4"},
        {"I/O mode item 0 skips", "I/O1 Mode", Numbered(3), 0, "1", nullptr},
        {"I/O mode none skips", "I/O2 Mode", Numbered(3), -1, "1", nullptr},
        {"index row", "GPS work mode", Numbered(8), 5, "05", "5"},
        {"index row none skips", "Debug Level", Numbered(4), -1, "2", nullptr},
        {"index row unchanged", "Debug Level", Numbered(4), 2, "2", nullptr},
        {"index row compares bytes", "Debug Level", Numbered(4), 2, "2 ", "2"},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        controls.AddCombo(c.param, c.items, c.sel);
        Set(c.param, c.stored);
        const Writes expected = c.text != nullptr ? Writes{W(c.param, c.text)} : Writes{};
        EXPECT_EQ(Run(), expected);
    }
}

TEST_F(WriteBack, TheRemainingDropDownsWriteTheirIndex) {
    const char* const kIndexRows[] = {"1The DIO1 data format",
                                      "1The DIO2 data format",
                                      "1The DIO3 data format",
                                      "After a failed action",
                                      "Clear Serial Buffer",
                                      "DIO1 and mapping center",
                                      "DIO1 protocol",
                                      "DIO1 reported methods",
                                      "DIO2 and mapping center",
                                      "DIO2 protocol",
                                      "DIO2 reported methods",
                                      "DIO3 ADCType",
                                      "DIO3 and mapping center",
                                      "DIO3 protocol",
                                      "DIO3 reported methods",
                                      "DTU SMS configure fun",
                                      "DataFormat",
                                      "Debug Level",
                                      "Deliver Recved Tcp Data Directly",
                                      "Encode Hex SMS",
                                      "GPS GPGGA",
                                      "GPS GPGLL",
                                      "GPS GPGSA",
                                      "GPS GPGSV",
                                      "GPS GPRMC",
                                      "GPS GPVTG",
                                      "GPS Protocol",
                                      "GPS work mode",
                                      "HTTP Request Mode",
                                      "IOactivationmethods",
                                      "LCP ECHO",
                                      "RegisterbHex",
                                      "RegistrationAndHeart",
                                      "Send Hex SMS",
                                      "Should Return To Main Server",
                                      "Show Phone NO",
                                      "ThePPPauthentication",
                                      "ZigBee_Type",
                                      "ZigBee_WorkMode",
                                      "dtu is connect to dtu manage platform"};
    ASSERT_EQ(std::size(kIndexRows), 40u);
    Writes expected;
    for (const char* name : kIndexRows) {
        controls.AddNumbered(name, 5, 2);
        Set(name, "0");
        expected.push_back(W(name, "2"));
    }
    EXPECT_EQ(Run(), expected);

    Reset();
    for (const char* name : kIndexRows) controls.AddNumbered(name, 5, -1);
    EXPECT_EQ(Run(), Writes{}) << "nothing selected: skipped";
}

TEST_F(WriteBack, TheCustomProtocolWithoutItsText) {
    // With the key missing the custom item goes out as its own text, and none selected still
    // writes nothing.
    host.texts.erase({"Protocolmodel", "Text"});
    controls.AddCombo("Protocolmodel", kProtocols, -1);
    Set("Protocolmodel", "PROT");
    EXPECT_EQ(Run(), Writes{});
    controls.ComboSelect("Protocolmodel", 9);
    EXPECT_EQ(Run(), Writes{W("Protocolmodel", "Custom")});
}

TEST_F(WriteBack, DropDownsShowingNoItemLeaveTheTerminalsValueButTheWorkModesWriteZero) {
    // What the fill leaves without a selection: values that none of the items stands for.
    const std::pair<const char*, const char*> stored[] = {
        {"Protocolmodel", "FOO"},
        {"DeviceModel", "XYZ"},
        {"ActivateMethod", "-1"},
        {"Serial Baudrate", "460800"},
        {"LORA typ", ""},
        {"Transferprotocol", "SCTP"},
        {"RS485 port commu mode", "N91"},
        {"LORA Mode", "MESH"},
        {"Debug Level", "9"},
        {"DIO1 workmode", "4"},
        {"DIO3 workmode", "5"},
        {"I/O selection", ""},
        {"I/O1 control", "9"},
        {"EXFUN", "2"},
        {"net mode", "2"},
        {"A serial port binding center", "3"},
    };
    for (const auto& [name, value] : stored) {
        controls.AddNumbered(name, 3, -1);
        Set(name, value);
    }
    controls.AddNumbered("Debugging  port", 3, 1);  // a neighbour the user changed
    Set("Debugging  port", "1");
    EXPECT_EQ(Run(), (Writes{W("DIO1 workmode", "0"), W("DIO3 workmode", "0"),
                             W("Debugging  port", "2")}));
}

TEST_F(WriteBack, ProtocolCommandIsSpelledAsTheTerminalKnowsIt) {
    controls.AddCombo("Protocolmodel", kProtocols, 2);
    EXPECT_EQ(Run(), (Writes{{"Protocolmodel", "At+PROMODE", "DCTCP"}}));
}

TEST_F(WriteBack, IoChoicesWriteTheWorkModesTheyImply) {
    struct Case {
        const char* what;
        const char* param;
        int sel;
        Writes writes;
    };
    const Case cases[] = {
        {"selection item 1 makes DIO2 an input", "I/O selection", 1, {W("DIO2 workmode", "4")}},
        {"selection item 0", "I/O selection", 0, {W("DIO1 workmode", "4")}},
        {"selection none", "I/O selection", -1, {}},
        {"selection beyond the lines", "I/O selection", 3, {}},
        {"control item 6 maps only", "I/O2 control", 6, {W("I/O2 control", "6")}},
        {"control item 3 then the work mode",
         "I/O2 control",
         3,
         {W("I/O2 control", "3"), W("DIO2 workmode", "5")}},
        {"control item 0 of line 3",
         "I/O3 control",
         0,
         {W("I/O3 control", "0"), W("DIO3 workmode", "5")}},
        {"control none skips both", "I/O1 control", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        controls.AddNumbered(c.param, 7, c.sel);
        EXPECT_EQ(Run(), c.writes);
    }
}

TEST_F(WriteBack, SideWritesCompareWithTheirOwnEntryWhateverItsFlagAndTab) {
    Set("DIO2 workmode", "4");
    controls.AddNumbered("I/O selection", 3, 1);
    EXPECT_EQ(Run(), Writes{}) << "already 4";

    Reset();
    // The DIO lines' own tab hidden and their entries inactive: the side writes still go.
    host.shown[3] = false;
    params.at("DIO1 workmode").active = false;
    controls.AddNumbered("I/O1 control", 7, 2);
    EXPECT_EQ(Run(), (Writes{W("I/O1 control", "2"), W("DIO1 workmode", "5")}));

    Reset();
    // The row's own parameter not taken: no side write either.
    params.at("I/O1 control").active = false;
    controls.AddNumbered("I/O1 control", 7, 2);
    EXPECT_EQ(Run(), Writes{});
}

TEST_F(WriteBack, JobsFollowTheNameOrderWithSideWritesRightAfterTheirRow) {
    // Two writes of AT+DIOWORKMODE2 in one walk: the work mode's own drop-down first.
    controls.AddCombo("DIO2 workmode", kWorkmodes, 1);
    controls.AddNumbered("I/O selection", 3, 1);
    controls.AddNumbered("I/O1 Mode", 3, 2);
    controls.AddNumbered("I/O1 control", 7, 3);
    controls.AddNumbered("I/O2 control", 7, 6);
    controls.AddNumbered("Debug Level", 4, 1);
    controls.AddEdit("Access Point Name", "cmnet");
    EXPECT_EQ(Run(),
              (Writes{W("Access Point Name", "cmnet"), W("DIO2 workmode", "1"),
                      W("Debug Level", "1"), W("DIO2 workmode", "4"), W("I/O1 Mode", "5"),
                      W("I/O1 control", "3"), W("DIO1 workmode", "5"), W("I/O2 control", "6")}));
}

TEST_F(WriteBack, OnlyActiveParametersOnShownTabsAreTaken) {
    controls.AddEdit("LORA ID", "1");            // tab 7
    controls.AddEdit("Server's Ip", "1.2.3.4");  // tab 1
    controls.AddEdit("Password", "secret");      // tab 4
    host.shown[7] = false;
    params.at("Server's Ip").active = false;
    EXPECT_EQ(Run(), Writes{W("Password", "secret")});
}

TEST_F(WriteBack, EditsAreComparedByteForByte) {
    struct Case {
        const char* what;
        std::string stored;
        std::string text;
        bool queued;
    };
    const Case cases[] = {
        {"unchanged", "cmnet", "cmnet", false},
        {"emptied by the user", "cmnet", "", true},
        {"case differs", "cmnet", "CMNET", true},
        {"a trailing blank", "cmnet", "cmnet ", true},
        {"both empty", "", "", false},
        {"1023 bytes", "", std::string(1023, 'a'), true},
        {"bytes above 0x7F", "a", "\xe4\xb8\xad", true},
        {"invalid UTF-8 unchanged", "\xff\xfe", "\xff\xfe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Set("Access Point Name", c.stored);
        controls.AddEdit("Access Point Name", c.text);
        const Writes expected =
            c.queued ? Writes{{"Access Point Name", "AT+APN", c.text}} : Writes{};
        EXPECT_EQ(Run(), expected);
    }
}

TEST_F(WriteBack, AValueTooLongForTheListingIsNeverWritten) {
    struct Case {
        const char* what;
        std::string text;
        bool written;
    };
    const std::string zhong = "\xE4\xB8\xAD";  // three bytes in UTF-8
    const Case cases[] = {
        {"1023 bytes", std::string(1023, 'a'), true},
        {"1024 bytes", std::string(1024, 'a'), false},
        {"5000 bytes", std::string(5000, 'a'), false},
        {"341 characters of 3 bytes",
         [&] {
             std::string text;
             for (int i = 0; i < 341; ++i) text += zhong;
             return text;
         }(),
         true},
        {"1022 characters, 1024 bytes", std::string(1021, 'a') + zhong, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        controls.AddEdit("Password", c.text);
        controls.AddEdit("User Id", "user");
        const Writes expected = c.written ? Writes{W("Password", c.text), W("User Id", "user")}
                                          : Writes{W("User Id", "user")};
        EXPECT_EQ(Run(), expected);
        const std::vector<std::string> log =
            c.written ? std::vector<std::string>{}
                      : std::vector<std::string>{"Too long: Password\r\n"};
        EXPECT_EQ(host.log, log);
    }
}

TEST_F(WriteBack, AValueWithALineBreakIsNeverWritten) {
    const std::string texts[] = {"cmnet\r\nAT+FACTORY", "a\rb", "a\nb", "\r\n", "x\r"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        Reset();
        controls.AddEdit("Password", text);
        controls.AddEdit("Access Point Name", "cmnet");
        controls.AddEdit("User Id", "user");
        EXPECT_EQ(Run(), (Writes{W("Access Point Name", "cmnet"), W("User Id", "user")}));
        // One line naming the parameter, not its value.
        EXPECT_EQ(host.log, std::vector<std::string>{"Line break in: Password\r\n"});
    }
}

TEST_F(WriteBack, AStoredLineBreakShownUnchangedIsNotReported) {
    Set("Access Point Name", "a\nb");
    controls.AddEdit("Access Point Name", "a\nb");
    EXPECT_EQ(Run(), Writes{});
    EXPECT_TRUE(host.log.empty());
}

TEST_F(WriteBack, QueueParamSaveComparesAndNamesTheEntry) {
    const auto& entry = *params.find("LORA ID");
    params.at("LORA ID").value = "12";
    QueueParamSave(entry, "12", host);
    QueueParamSave(entry, "012", host);
    QueueParamSave(entry, "", host);
    EXPECT_EQ(host.writes, (Writes{{"LORA ID", "AT+LID", "012"}, {"LORA ID", "AT+LID", ""}}));
}

TEST_F(WriteBack, SwitchesMakeTheChannelWithTheKeptBits) {
    struct Case {
        const char* what;
        const char* param;
        std::string stored;
        std::vector<std::pair<const char*, bool>> switches;
        const char* text;  // nullptr: nothing queued
    };
    const Case cases[] = {
        {"all LoRa switches on",
         "EL transmit channel",
         "204",
         {{"Lora2COM", true}, {"COM2Lora", true}, {"Lora2GPRS", true}, {"GPRS2Lora", true}},
         "255"},
        {"all LoRa switches off keeps 204",
         "EL transmit channel",
         "204",
         {{"Lora2COM", false}, {"COM2Lora", false}, {"Lora2GPRS", false}, {"GPRS2Lora", false}},
         nullptr},
        {"LoRa keeps no bit above 7",
         "EL transmit channel",
         "1023",
         {{"Lora2COM", true}, {"COM2Lora", false}, {"Lora2GPRS", false}, {"GPRS2Lora", false}},
         "205"},
        {"a missing LoRa switch reads off",
         "EL transmit channel",
         "0",
         {{"Lora2COM", true}, {"GPRS2Lora", true}},
         "33"},
        {"ZigBee keeps bits 2, 3, 6 and 7",
         "EL transmit channel_Z",
         "76",
         {{"Zigbee2COM", false},
          {"COM2Zigbee", true},
          {"Zigbee2GPRS", true},
          {"GPRS2Zigbee", false}},
         "94"},
        {"GPS drops bits 6 and 7",
         "EL transmit channel_G",
         "192",
         {{"GPS2COM", false},
          {"COM2GPS", false},
          {"GPRS2COM", false},
          {"COM2GPRS", false},
          {"GPS2GPRS", false},
          {"GPRS2GPS", false}},
         "0"},
        {"GPS all on",
         "EL transmit channel_G",
         "",
         {{"GPS2COM", true},
          {"COM2GPS", true},
          {"GPRS2COM", true},
          {"COM2GPRS", true},
          {"GPS2GPRS", true},
          {"GPRS2GPS", true}},
         "63"},
        {"a stored value of letters keeps nothing",
         "EL transmit channel",
         "abc",
         {{"Lora2COM", false}},
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Set(c.param, c.stored);
        for (const auto& [name, on] : c.switches) controls.AddSwitch(name, on);
        const Writes expected = c.text != nullptr ? Writes{W(c.param, c.text)} : Writes{};
        EXPECT_EQ(Run(), expected);
    }
}

TEST_F(WriteBack, DeviceTypeIsNeverWritten) {
    Set("Device Type", "K7m24-L");
    controls.AddEdit("Device Type", "changed");
    EXPECT_EQ(Run(), Writes{});
}

TEST(SwitchState, OnWhenTheImagePathHoldsEnable) {
    FakeControls controls;
    const std::pair<const char*, bool> cases[] = {
        {"switch_enable.png", true},  {"switch_disable.png", false}, {"img/enabled.png", true},
        {"switch_Enable.png", false}, {"switch_off.png", false},     {"", false},
    };
    for (const auto& [image, on] : cases) {
        controls.images["s"] = image;
        EXPECT_EQ(IsSwitchEnabled(controls, "s"), on) << image;
    }
    EXPECT_FALSE(IsSwitchEnabled(controls, "missing"));
}

}  // namespace
}  // namespace catalogue
