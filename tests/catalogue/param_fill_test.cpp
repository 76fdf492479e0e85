// Stored values into the controls: the optional tab, the drop-down conversions, edits, switches
// and the order of the drop-downs' notifications.
#include "catalogue/param_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/param_table.h"
#include "tests/catalogue/fake_controls.h"

namespace catalogue {
namespace {

using Items = std::vector<std::string>;

Items Numbered(int count) {
    Items items;
    for (int i = 0; i < count; ++i) items.push_back(std::to_string(i));
    return items;
}

const Items kProtocols = {"PROT",   "DCUDP", "DCTCP",     "TRNS", "SMSCLI",
                          "SMSSER", "HTTP",  "MTCP/MRTU", "MQTT", "Custom"};
const Items kBauds = {"1200", "2400", "4800", "9600", "115200"};

TEST(OptionalTab, DeviceTypeChoosesAtMostOneTab) {
    struct Case {
        const char* deviceType;
        std::int32_t tab;
    };
    const Case cases[] = {
        {"K7m24-L", kLoraTabGroup},   {"K7m24-L-Z", kLoraTabGroup},  // both marks: LoRa wins
        {"K7m24-Z-L", kLoraTabGroup}, {"K7m24-Z", kZigbeeTabGroup}, {"K3m24", kGpsTabGroup},
        {"K3m24-Z", kZigbeeTabGroup}, {"K3m24-L", kLoraTabGroup},   {"K7m24", kNoOptionalTab},
        {"k7m24-l", kNoOptionalTab},  // case-sensitive
        {"k3m24", kNoOptionalTab},    {"", kNoOptionalTab},         {"\xff\xfe-", kNoOptionalTab},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OptionalTabFor(c.deviceType), c.tab) << c.deviceType;
    }
}

class Fill : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildParamTable(params);
        for (auto& [name, rec] : params) rec.value.clear();
    }
    void Set(const std::string& name, const std::string& value) { params.at(name).value = value; }
    void Run() { FillParamControls(params, controls); }

    ParamMap params;
    FakeControls controls;
};

struct ComboCase {
    const char* what;
    const char* param;
    Items items;
    int before;
    std::string value;
    int after;
};

TEST_F(Fill, EachDropDownRowMapsTheStoredValue) {
    const ComboCase cases[] = {
        {"protocol by item text", "Protocolmodel", kProtocols, -1, "MTCP/MRTU", 7},
        {"protocol word", "Protocolmodel", kProtocols, 0, "MQTT", 8},
        {"protocol CUST", "Protocolmodel", kProtocols, -1, "CUST", 9},
        {"protocol CUST without such an item text", "Protocolmodel", Numbered(10), -1, "CUST", 9},
        {"protocol custom item by its text", "Protocolmodel", kProtocols, -1, "Custom", 9},
        {"protocol -1 clears", "Protocolmodel", kProtocols, 3, "-1", -1},
        {"protocol unknown clears", "Protocolmodel", kProtocols, 3, "UDP", -1},
        {"protocol case differs", "Protocolmodel", kProtocols, 3, "prot", -1},
        {"protocol empty clears", "Protocolmodel", kProtocols, 3, "", -1},
        {"EXFUN 0", "EXFUN", Numbered(2), -1, "0", 0},
        {"EXFUN 3", "EXFUN", Numbered(2), 0, "3", 1},
        {"EXFUN other leaves", "EXFUN", Numbered(2), 1, "2", 1},
        {"EXFUN empty is 0", "EXFUN", Numbered(2), 1, "", 0},
        {"net mode 0", "net mode", Numbered(6), 3, "0", 0},
        {"net mode k + 3", "net mode", Numbered(6), -1, "5", 2},
        {"net mode 1 to 3 leave", "net mode", Numbered(6), 1, "3", 1},
        {"net mode negative leaves", "net mode", Numbered(6), 1, "-4", 1},
        {"net mode past the items", "net mode", Numbered(6), -1, "99", 5},
        {"device model SVR", "DeviceModel", Numbered(2), -1, "SVR", 1},
        {"device model CLI", "DeviceModel", Numbered(2), 1, "CLI", 0},
        {"device model -1 clears", "DeviceModel", Numbered(2), 1, "-1", -1},
        {"device model other leaves", "DeviceModel", Numbered(2), 1, "svr", 1},
        {"device model empty leaves", "DeviceModel", Numbered(2), 0, "", 0},
        {"item text", "Serial Baudrate", kBauds, -1, "9600", 3},
        {"item text needs every byte", "Serial Baudrate", kBauds, 3, "9600 ", -1},
        {"item text none clears", "RS485 Baudrate", kBauds, 3, "300", -1},
        {"item text empty clears", "Serial 2 Baudrate", kBauds, 3, "", -1},
        {"empty item text matches empty", "LORA Mode", {"a", "", "b"}, 0, "", 1},
        {"LORA Mode by text", "LORA Mode", {"0", "1", "2"}, -1, "2", 2},
        {"LORA typ from 1", "LORA typ", Numbered(3), -1, "1", 0},
        {"LORA typ empty leaves", "LORA typ", Numbered(3), 2, "", 2},
        {"LORA typ 0 clears", "LORA typ", Numbered(3), 2, "0", -1},
        {"LORA typ past the items", "LORA typ", Numbered(3), -1, "99", 2},
        {"activate AUTO", "ActivateMethod", Numbered(6), -1, "AUTO", 0},
        {"activate DIO", "ActivateMethod", Numbered(6), 0, "DIO", 5},
        {"activate -1 clears", "ActivateMethod", Numbered(6), 2, "-1", -1},
        {"activate other leaves", "ActivateMethod", Numbered(6), 2, "auto", 2},
        {"activate empty leaves", "ActivateMethod", Numbered(6), 2, "", 2},
        {"binding 0", "A serial port binding center", Numbered(7), 3, "0", 0},
        {"binding 4", "A serial port binding center", Numbered(7), -1, "4", 3},
        {"binding 16", "A serial 2 port binding center", Numbered(7), -1, "16", 5},
        {"binding 255", "RS485 port binding center", Numbered(7), -1, "255", 6},
        {"binding 3 leaves", "RS485 port binding center", Numbered(7), 2, "3", 2},
        {"binding empty is 0", "RS485 port binding center", Numbered(7), 2, "", 0},
        {"DIO3 work mode 6", "DIO3 workmode", Numbered(2), -1, "6", 1},
        {"DIO3 work mode 4", "DIO3 workmode", Numbered(2), 1, "4", 0},
        {"DIO3 work mode 1", "DIO3 workmode", Numbered(2), 1, "1", 0},
        {"DIO3 work mode empty", "DIO3 workmode", Numbered(2), -1, "", 0},
        {"DIO1 work mode 6", "DIO1 workmode", Numbered(5), -1, "6", 4},
        {"DIO1 work mode 4", "DIO1 workmode", Numbered(5), 2, "4", 0},
        {"DIO1 work mode 5", "DIO1 workmode", Numbered(5), 2, "5", 0},
        {"DIO2 work mode 3", "DIO2 workmode", Numbered(5), -1, "3", 3},
        {"DIO2 work mode 7 takes the last", "DIO2 workmode", Numbered(5), -1, "7", 4},
        {"DIO2 work mode negative clears", "DIO2 workmode", Numbered(5), 2, "-1", -1},
        {"RF channel from 11", "ZigBee_RFchannel", Numbered(16), -1, "11", 0},
        {"RF channel 26", "ZigBee_RFchannel", Numbered(16), -1, "26", 15},
        {"RF channel below 11 clears", "ZigBee_RFchannel", Numbered(16), 3, "5", -1},
        {"RF channel empty clears", "ZigBee_RFchannel", Numbered(16), 3, "", -1},
        {"RF channel far below", "ZigBee_RFchannel", Numbered(16), 3, "-99999999999", -1},
        {"activation interface from 1", "ActivationInterface", Numbered(3), -1, "2", 1},
        {"debugging port from 1", "Debugging  port", Numbered(3), -1, "1", 0},
        {"LORA Rate empty clears", "LORA Rate", Numbered(8), 4, "", -1},
        {"LORA Rate past the items", "LORA Rate", Numbered(8), -1, "99", 7},
        {"LORA Rate huge", "LORA Rate", Numbered(8), -1, "99999999999999", 7},
        {"I/O mode 4", "I/O1 Mode", Numbered(3), -1, "4", 1},
        {"I/O mode 5", "I/O2 Mode", Numbered(3), -1, "5", 2},
        {"I/O mode other", "I/O1 Mode", Numbered(3), 2, "6", 0},
        {"I/O mode empty", "I/O2 Mode", Numbered(3), 2, "", 0},
        {"index row", "GPS work mode", Numbered(8), -1, "2", 2},
        {"index row 05", "GPS work mode", Numbered(8), -1, "05", 5},
        {"index row leading blank and sign", "GPS work mode", Numbered(8), -1, " +3", 3},
        {"index row digits then letters", "GPS work mode", Numbered(8), -1, "2x", 2},
        {"index row letters are 0", "GPS work mode", Numbered(8), 3, "abc", 0},
        {"index row negative clears", "Debug Level", Numbered(4), 2, "-3", -1},
        {"index row past the items", "Debug Level", Numbered(4), -1, "9", 3},
        {"index row empty leaves", "Debug Level", Numbered(4), 2, "", 2},
        {"mapping control is an index row", "I/O2 control", Numbered(7), -1, "6", 6},
        {"bytes above 0x7F are 0", "LCP ECHO", Numbered(2), 1, "\xe4\xb8\xad", 0},
        {"1023-byte value", "LCP ECHO", Numbered(2), -1, std::string(1023, '1'), 1},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.what);
        params.clear();
        BuildParamTable(params);
        controls = FakeControls();
        controls.AddCombo(c.param, c.items, c.before);
        Set(c.param, c.value);
        Run();
        EXPECT_EQ(controls.Sel(c.param), c.after);
        // Only a change to an item notifies.
        const bool notifies = c.after >= 0 && c.after != c.before;
        EXPECT_EQ(controls.notified.size(), notifies ? 1u : 0u);
    }
}

TEST_F(Fill, TheRemainingDropDownsTakeTheValueAsTheirIndex) {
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
                                      "I/O1 control",
                                      "I/O2 control",
                                      "I/O3 control",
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
    ASSERT_EQ(std::size(kIndexRows), 43u);
    for (const char* name : kIndexRows) {
        EXPECT_EQ(params.at(name).controlType, kCombobox) << name;
        controls.AddNumbered(name, 5, 4);
    }
    for (const char* name : kIndexRows) Set(name, "2");
    Run();
    for (const char* name : kIndexRows) EXPECT_EQ(controls.Sel(name), 2) << name;
    for (const char* name : kIndexRows) Set(name, "");
    Run();
    for (const char* name : kIndexRows) EXPECT_EQ(controls.Sel(name), 2) << name << " left";
}

TEST_F(Fill, IoSelectionFollowsTheFirstLineInWorkMode4) {
    struct Case {
        const char* dio1;
        const char* dio2;
        const char* dio3;
        int after;
    };
    const Case cases[] = {
        {"0", "4", "0", 1},   {"4", "4", "0", 0},
        {"1", "2", "4", 2},   {"0", "0", "0", 2},  // none is 4: unchanged
        {"04", "4 ", "5", 2},                      // exactly "4" only
    };
    for (const Case& c : cases) {
        controls = FakeControls();
        controls.AddNumbered("I/O selection", 3, 2);
        Set("DIO1 workmode", c.dio1);
        Set("DIO2 workmode", c.dio2);
        Set("DIO3 workmode", c.dio3);
        Set("I/O selection", "0");  // its own value is not looked at
        Run();
        EXPECT_EQ(controls.Sel("I/O selection"), c.after)
            << c.dio1 << "," << c.dio2 << "," << c.dio3;
    }
}

TEST_F(Fill, ProtocolNotifiesWhenItClearsAndSelectsTheSameItem) {
    // "CUST" matches no item text: the first step clears, the second selects item 9 again.
    controls.AddCombo("Protocolmodel", kProtocols, 9);
    Set("Protocolmodel", "CUST");
    Run();
    EXPECT_EQ(controls.Sel("Protocolmodel"), 9);
    EXPECT_EQ(controls.notified, std::vector<std::string>{"Protocolmodel"});
}

TEST_F(Fill, NotificationsComeInNameOrder) {
    controls.AddNumbered("Protocolmodel", 10, 0);
    controls.AddNumbered("ActivateMethod", 6, 0);
    controls.AddNumbered("DIO1 workmode", 5, 0);
    controls.AddNumbered("1The DIO1 data format", 3, 0);
    controls.AddNumbered("dtu is connect to dtu manage platform", 2, 0);
    controls.AddNumbered("I/O1 Mode", 3, 0);
    controls.AddNumbered("Debug Level", 4, 2);  // stays: no notification
    controls.AddNumbered("LORA Rate", 8, 2);    // cleared: no notification
    Set("Protocolmodel", "DCUDP");
    Set("ActivateMethod", "SMSD");
    Set("DIO1 workmode", "1");
    Set("1The DIO1 data format", "1");
    Set("dtu is connect to dtu manage platform", "1");
    Set("I/O1 Mode", "4");
    Set("Debug Level", "2");
    Set("LORA Rate", "");
    Run();
    EXPECT_EQ(controls.notified,
              (std::vector<std::string>{"1The DIO1 data format", "ActivateMethod", "DIO1 workmode",
                                        "I/O1 Mode", "Protocolmodel",
                                        "dtu is connect to dtu manage platform"}));
}

TEST_F(Fill, EditsTakeTheValueAsItIsWhenItIsUtf8) {
    // A value that is not UTF-8 shows as code page 936 text: 0xFF and 0xFE, which start no
    // character of it, as U+F00FF and U+F00FE, then the euro sign of 0x80.
    const std::pair<std::string, std::string> values[] = {
        {"1234", "1234"},
        {"", ""},
        {"  two  words ", "  two  words "},
        {std::string(1023, 'x'), std::string(1023, 'x')},
        {"\xe4\xb8\xad\xe6\x96\x87", "\xe4\xb8\xad\xe6\x96\x87"},
        {"\xd6\xd0\xce\xc4", "\xe4\xb8\xad\xe6\x96\x87"},
        {"\xff\xfe\x80 not UTF-8", "\xf3\xb0\x83\xbf\xf3\xb0\x83\xbe\xe2\x82\xac not UTF-8"}};
    for (const auto& [value, shown] : values) {
        controls.AddEdit("LORA ID", "old");
        Set("LORA ID", value);
        Run();
        EXPECT_EQ(controls.edits.at("LORA ID"), shown);
    }
}

TEST_F(Fill, EveryParameterIsFilledWhateverItsFlagAndTab) {
    params.at("LORA ID").active = false;
    params.at("Debug Level").active = false;
    controls.AddEdit("LORA ID");
    controls.AddNumbered("Debug Level", 4);
    Set("LORA ID", "7");
    Set("Debug Level", "3");
    Run();
    EXPECT_EQ(controls.edits.at("LORA ID"), "7");
    EXPECT_EQ(controls.Sel("Debug Level"), 3);
}

TEST_F(Fill, ControlsOfAnotherKindOrMissingArePassedOver) {
    controls.AddEdit("Debug Level", "edit");  // a drop-down parameter shown in an edit
    controls.AddNumbered("LORA ID", 3, 1);    // an edit parameter shown in a drop-down
    Set("Debug Level", "2");
    Set("LORA ID", "0");
    Set("LORA Power", "20");  // no control at all
    Run();
    EXPECT_EQ(controls.edits.at("Debug Level"), "edit");
    EXPECT_EQ(controls.Sel("LORA ID"), 1);
    EXPECT_TRUE(controls.notified.empty());
}

TEST_F(Fill, TransmitChannelsSetTheirSwitchesFromTheBits) {
    struct Case {
        const char* param;
        const char* value;
        std::vector<std::pair<const char*, bool>> switches;
    };
    const Case cases[] = {
        {"EL transmit channel",
         "51",
         {{"Lora2COM", true}, {"COM2Lora", true}, {"Lora2GPRS", true}, {"GPRS2Lora", true}}},
        {"EL transmit channel",
         "12",
         {{"Lora2COM", false}, {"COM2Lora", false}, {"Lora2GPRS", false}, {"GPRS2Lora", false}}},
        {"EL transmit channel",
         "17",
         {{"Lora2COM", true}, {"COM2Lora", false}, {"Lora2GPRS", true}, {"GPRS2Lora", false}}},
        {"EL transmit channel_Z",
         "34",
         {{"Zigbee2COM", false},
          {"COM2Zigbee", true},
          {"Zigbee2GPRS", false},
          {"GPRS2Zigbee", true}}},
        {"EL transmit channel_G",
         "12",
         {{"GPS2COM", false},
          {"COM2GPS", false},
          {"GPS2GPRS", false},
          {"GPRS2GPS", false},
          {"GPRS2COM", true},
          {"COM2GPRS", true}}},
        {"EL transmit channel_G",
         "-1",
         {{"GPS2COM", true},
          {"COM2GPS", true},
          {"GPS2GPRS", true},
          {"GPRS2GPS", true},
          {"GPRS2COM", true},
          {"COM2GPRS", true}}},
        {"EL transmit channel_G",
         "",
         {{"GPS2COM", false},
          {"COM2GPS", false},
          {"GPS2GPRS", false},
          {"GPRS2GPS", false},
          {"GPRS2COM", false},
          {"COM2GPRS", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " = " + c.value);
        controls = FakeControls();
        for (const auto& [name, on] : c.switches) controls.AddSwitch(name, !on);
        for (auto& [name, rec] : params) {
            if (name.starts_with("EL transmit channel")) rec.value = "";
        }
        Set(c.param, c.value);
        Run();
        for (const auto& [name, on] : c.switches) EXPECT_EQ(controls.SwitchOn(name), on) << name;
    }
}

TEST_F(Fill, SwitchesAreSetInTheirOrderAndDeviceTypeHasNone) {
    Set("Device Type", "K7m24-L");
    Run();
    // All fourteen are set once (a missing one is passed over by the window).
    EXPECT_EQ(controls.switchesSet,
              (std::vector<std::string>{"Lora2COM", "COM2Lora", "Lora2GPRS", "GPRS2Lora", "GPS2COM",
                                        "COM2GPS", "GPS2GPRS", "GPRS2GPS", "GPRS2COM", "COM2GPRS",
                                        "Zigbee2COM", "COM2Zigbee", "Zigbee2GPRS", "GPRS2Zigbee"}));
}

}  // namespace
}  // namespace catalogue
