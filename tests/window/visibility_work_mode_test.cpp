// The visibility rules of the work-mode, server, global and management pages (codes 0 to 6 and
// 14), each column of their tables as the tables give it, and the rule frame.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "exchange/messages.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/window/rules_fixture.h"
#include "window/lang_text.h"

namespace windowtest {
namespace {

// --- Code 0 -----------------------------------------------------------------------------------

// Columns: items 0 and 7, items 1 and 2, item 3, item 4, item 5, item 6, item 8.
const int kProtocolColumnOfItem[] = {0, 1, 1, 2, 3, 4, 5, 0, 6};
// A cell is found through kProtocolColumnOfItem: item 4 maps to column 3, so "ModeLayout1.1" with
// "HHHSHHH" is shown for that item, and item 7 shares column 0 with item 0. Row order matters in
// one place: the test below reads row 21, "ActivateGroupBox", by its index, so a row added above
// it has to move that index too.
const std::vector<TableRow> kProtocolTable = {
    {"ModeHorizontalLayout1", "SSHHHHH"},
    {"ModeHorizontalLayout1.1", "SHHHHHH"},
    {"ModeHorizontalLayout1.2", "SHHHHHH"},
    {"ModeHorizontalLayout2", "HHHHHHH"},
    {"ModeHorizontalLayout3", "HHHHHHH"},
    {"ModeHorizontalLayout4", "HHHHHHH"},
    {"ModeHorizontalLayout5", "HHHHHHH"},
    {"ModeHorizontalLayout6", "HHHHHHH"},
    {"ModeHorizontalLayout7", "HHHHHHH"},
    {"ModeHorizontalLayout8", "HHHHHHH"},
    {"ModeLayout1.1", "HHHSHHH"},
    {"ModeLayout1.2", "HHHSSHH"},
    {"ServerTab", "SSHHHSS"},
    {"WirelessTab", "SSHHHSS"},
    {"GlobalTab", "SSHSSSS"},
    {"EquimentTab", "SSHSSSS"},
    {"IOTab", "SSHHHSS"},
    {"DtumanageGroupBox", "SSSHHSS"},
    {"bindingCenterGroupBox", "SSSHSSS"},
    {"bindingCenterGroupBox2", "SSSHSSS"},
    {"bindingCenterGroupBox3", "SSSHSSS"},
    {"ActivateGroupBox", "SSHHHSS"},
    {"ServiceGroupBox", "SSSSSSS"},
    {"HttpLayout", "HHHHHSH"},
    {"MQTTLayout", "HHHHHHS"},
};
// By column, the flags of tab groups 1, 3 and 4. They repeat the "ServerTab", "IOTab" and
// "WirelessTab" rows above, because a rule writes both the header's visibility and the flag, and
// the two must agree.
const bool kShown134[] = {true, true, false, false, false, true, true};
// By column, the flags of tab groups 5 and 6, matching "GlobalTab" and "EquimentTab". They part
// from groups 1, 3 and 4 in columns 3 and 4 (items 4 and 5), where these two tabs stay while the
// other three go.
const bool kShown56[] = {true, true, false, true, true, true, true};
// Heights by table column, not by item: item 8 reads column 6 and expects 210, item 4 reads column
// 3 and expects 235.
const int kModeGroupBox[] = {110, 85, 60, 235, 110, 85, 210};
// Column 3 (item 4) alone gives 85. It is also the one column that hides the three binding boxes.
const int kSerialBoxes[] = {110, 110, 110, 85, 110, 110, 110};
const char* const kSerialBoxNames[] = {"serialGroupbox", "serial2Groupbox", "serial3Groupbox"};

TEST_F(RuleTables, ProtocolModelColumnsSetTheirLayoutsHeadersFlagsAndHeights) {
    for (int item = 0; item <= 8; ++item) {
        for (bool blankAs : {false, true}) {
            SCOPED_TRACE("item " + std::to_string(item));
            const int column = kProtocolColumnOfItem[item];
            Select("Protocolmodel", item);
            Prime(kProtocolTable, column, blankAs);
            // All flags start as the opposite of what groups 1, 3 and 4 must end with, so a rule
            // that skipped those would be noticed. A group the rule does not own still holds this
            // start value afterwards, which the last of the three tab loops checks.
            SetAllTabs(!kShown134[column]);
            const auto before = Snapshot();
            const Codes posted = Run(window::REFRESH_PROTOCOL_MODEL);
            Expect(kProtocolTable, column, blankAs);
            for (int tab : {1, 3, 4}) EXPECT_EQ(frame->tabGroups[tab].shown, kShown134[column]);
            for (int tab : {5, 6}) EXPECT_EQ(frame->tabGroups[tab].shown, kShown56[column]);
            for (int tab : {0, 2, 7, 8, 9, 10}) {
                EXPECT_EQ(frame->tabGroups[tab].shown, !kShown134[column]) << tab;
            }
            EXPECT_EQ(Height("ModeGroupBox"), kModeGroupBox[column]);
            for (const char* box : kSerialBoxNames) EXPECT_EQ(Height(box), kSerialBoxes[column]);
            // Shown, the activation box posts 1 before the server box posts 3.
            const bool activate = kProtocolTable[21].cells[column] == 'S';
            // Code 3 is expected for all columns since "ServiceGroupBox" is shown in all of them.
            // Code 1 depends on the activation box: item 0 (column 0) gives 1 then 3, item 3
            // (column 2) gives 3 alone.
            EXPECT_EQ(posted, activate ? (Codes{1, 3}) : (Codes{3}));
            std::set<std::string> allowed = Names(kProtocolTable);
            // These four boxes change only in height and have no row in the table, so they are
            // added by hand. A control outside this set that changed would fail the check.
            allowed.insert(
                {"ModeGroupBox", "serialGroupbox", "serial2Groupbox", "serial3Groupbox"});
            ExpectOnlyChanged(before, allowed);
            EXPECT_EQ(result, 0);
        }
    }
}

// With nothing chosen the rule still sets its starting heights, 60 and 110, but writes no row and
// no tab flag and posts no code, so the page otherwise stays as it was.
TEST_F(RuleTables, ProtocolModelWithoutAChoiceSetsOnlyTheHeights) {
    Select("Protocolmodel", -1);
    SetAllTabs(false);
    const auto before = Snapshot();
    EXPECT_EQ(Run(window::REFRESH_PROTOCOL_MODEL), Codes{});
    EXPECT_EQ(Height("ModeGroupBox"), 60);
    for (const char* box : kSerialBoxNames) EXPECT_EQ(Height(box), 110);
    ExpectOnlyChanged(before,
                      {"ModeGroupBox", "serialGroupbox", "serial2Groupbox", "serial3Groupbox"});
    for (const window::TabGroup& tab : frame->tabGroups) EXPECT_FALSE(tab.shown);
}

TEST_F(RuleTables, ProtocolModelItem3HidesTheTabsAndTheActivationBox) {
    Select("Protocolmodel", 3);
    EXPECT_EQ(Run(window::REFRESH_PROTOCOL_MODEL), Codes{3});
    for (const char* tab : {"ServerTab", "IOTab", "WirelessTab", "GlobalTab", "EquimentTab"}) {
        EXPECT_FALSE(Shown(tab)) << tab;
    }
    for (int tab : {1, 3, 4, 5, 6}) EXPECT_FALSE(frame->tabGroups[tab].shown) << tab;
    EXPECT_FALSE(Shown("ActivateGroupBox"));
    // The number's row lies inside the activation box. Hiding the outer box must take the
    // parameter out of the write-back as well, even though the activation rule has not run here.
    EXPECT_FALSE(frame->params.at("SMSActivationNO.").active);
    EXPECT_TRUE(Shown("ServiceGroupBox"));
    EXPECT_EQ(Height("ModeGroupBox"), 60);
}

// Item 9: "DeviceModel" and, for the client, "RegistrationAndHeart" arrange the page.
TEST_F(RuleTables, ProtocolModelItem9FollowsTheDeviceModelAndTheRegistration) {
    // What item 9 does whatever the other two drop-downs say. The table has one column, hence the
    // one-letter cells; the rows that differ by case are appended in the loop below.
    const std::vector<TableRow> common = {
        {"ModeHorizontalLayout1", "H"},
        {"ModeHorizontalLayout1.1", "H"},
        {"ModeHorizontalLayout1.2", "H"},
        {"ModeHorizontalLayout2", "S"},
        {"ModeHorizontalLayout3", "S"},
        {"ModeLayout1.1", "H"},
        {"ModeLayout1.2", "H"},
        {"ServerTab", "S"},
        {"IOTab", "S"},
        {"WirelessTab", "S"},
        {"GlobalTab", "S"},
        {"EquimentTab", "S"},
        {"DtumanageGroupBox", "S"},
        {"ActivateGroupBox", "S"},
        {"HttpLayout", "H"},
        {"MQTTLayout", "H"},
    };
    struct Case {
        const char* what;
        int deviceModel, registration;
        // ModeHorizontalLayout4 to 8, the three binding boxes, ServiceGroupBox
        const char* cells;
        // Both values follow from the cells: 185 needs the client together with registration item
        // 1, and the serial boxes shrink to 85 exactly where the binding boxes are hidden.
        int modeGroupBox, serialBoxes;
        Codes posted;
    };
    // The two -1 cases fix the fallbacks: no registration choice acts like item 0, and no model
    // acts like the server. Code 3 is missing for the server because its "ServiceGroupBox" is
    // hidden.
    const Case cases[] = {
        {"client with packets", 0, 1, "SHHSSSSSS", 185, 110, {1, 3}},
        {"client without packets", 0, 0, "SHHHHSSSS", 110, 110, {1, 3}},
        {"client, no registration choice", 0, -1, "SHHHHSSSS", 110, 110, {1, 3}},
        {"server", 1, 1, "HSHHHHHHH", 110, 85, {1}},
        {"no model", -1, 1, "HSHHHHHHH", 110, 85, {1}},
    };
    // The order must match the letters of Case::cells. In "SHHSSSSSS" the fourth letter shows
    // "ModeHorizontalLayout7" and the second hides "ModeHorizontalLayout5".
    const char* const own[] = {
        "ModeHorizontalLayout4",  "ModeHorizontalLayout5",  "ModeHorizontalLayout6",
        "ModeHorizontalLayout7",  "ModeHorizontalLayout8",  "bindingCenterGroupBox",
        "bindingCenterGroupBox2", "bindingCenterGroupBox3", "ServiceGroupBox"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select("Protocolmodel", 9);
        Select("DeviceModel", c.deviceModel);
        Select("RegistrationAndHeart", c.registration);
        std::vector<TableRow> table = common;
        for (int i = 0; i < 9; ++i) {
            // Static storage keeps these characters in place after the loop body ends, so the
            // pointers from c_str() stay valid through Prime and Expect. The next case overwrites
            // them, but by then it is filling a table of its own.
            static std::string cells[9];
            cells[i] = std::string(1, c.cells[i]);
            table.push_back({own[i], cells[i].c_str()});
        }
        Prime(table, 0, false);
        // Groups 1, 3, 4, 5 and 6 must all end shown for item 9, so they start hidden.
        SetAllTabs(false);
        const Codes posted = Run(window::REFRESH_PROTOCOL_MODEL);
        Expect(table, 0, false);
        for (int tab : {1, 3, 4, 5, 6}) EXPECT_TRUE(frame->tabGroups[tab].shown) << tab;
        EXPECT_EQ(Height("ModeGroupBox"), c.modeGroupBox);
        for (const char* box : kSerialBoxNames) EXPECT_EQ(Height(box), c.serialBoxes);
        EXPECT_EQ(posted, c.posted);
    }
}

TEST_F(RuleTables, ProtocolModelItem9StopsWhereADropDownIsMissing) {
    Select("Protocolmodel", 9);
    Select("DeviceModel", 0);
    SetShown("ModeHorizontalLayout4", false);
    SetShown("ModeHorizontalLayout7", false);
    Remove("RegistrationAndHeart");
    // The height tells a missing list from one without a choice: the latter sets 110, as the cases
    // above show, while a missing list ends the rule before any height is set.
    const int before = Height("ModeGroupBox");
    // The client's rows stand; without the registration choice nothing after them is done.
    EXPECT_EQ(Run(window::REFRESH_PROTOCOL_MODEL), (Codes{1, 3}));
    EXPECT_TRUE(Shown("ModeHorizontalLayout4"));
    EXPECT_FALSE(Shown("ModeHorizontalLayout7"));
    EXPECT_EQ(Height("ModeGroupBox"), before);

    // The registration list is still gone, so now both are missing. The rule stops one step
    // earlier: the rows common to item 9 are set and code 1 is posted, but "ServiceGroupBox"
    // depends on the model, so it stays hidden and code 3 does not follow.
    Remove("DeviceModel");
    SetShown("ServiceGroupBox", false);
    SetShown("ModeHorizontalLayout2", false);
    EXPECT_EQ(Run(window::REFRESH_PROTOCOL_MODEL), Codes{1});
    EXPECT_TRUE(Shown("ModeHorizontalLayout2"));
    EXPECT_FALSE(Shown("ServiceGroupBox"));
    EXPECT_EQ(Height("ModeGroupBox"), before);
}

// Unlike a list with no choice, a missing list leaves even the heights alone.
TEST_F(RuleTables, ProtocolModelMissingChangesNothing) {
    Remove("Protocolmodel");
    const auto before = Snapshot();
    EXPECT_EQ(Run(window::REFRESH_PROTOCOL_MODEL), Codes{});
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
}

// --- Code 1 -----------------------------------------------------------------------------------

// Columns: items 0 to 5; column 5 twice, as "IOactivationmethods" (I) is on item 0 or not.
const std::vector<TableRow> kActivateTable = {
    // items                            0123455   (last two: item 5 with I on 0, on 1)
    {"ActivateHorizontalLayout1", "HSSHSHH"},
    {"ActivateHorizontalLayout1.2", ".....HH"},
    {"ActivateHorizontalLayout2", "HHHSSHH"},
    {"ActivateHorizontalLayout3", "HHHSSHH"},
    {"ActivateHorizontalLayout4", "HHHHHSS"},
    {"ActivateHorizontalLayout7", "HHSHSHH"},
    {"ActivateHorizontalLayout8", "HSHHSHH"},
    {"ActivateHorizontalLayout9", "HHHHSHH"},
    {"ActivateHorizontalLayout5", "HHHHHSH"},
    {"ActivateHorizontalLayout6", "HHHHHHS"},
    {"ActivateHorizontalLayout6.1", "HSHHSHS"},
    {"ActivateHorizontalLayout6.1.1", "HHHHHHS"},
    {"ActivateHorizontalLayout6.1.2", "HSHHSHH"},
    {"IO1GroupBox", "SSSS..."},
    {"IO2GroupBox", "SSSS..."},
    {"IO3GroupBox", "SSSSS.."},
    {"IOTab", "SSSSS.."},
};
// By column of kActivateTable. The last two both belong to item 5: 110 with "IOactivationmethods"
// on item 0, and 135 on item 1.
const int kActivateGroupBox[] = {60, 110, 85, 110, 185, 110, 135};
// Code 15 leads in all columns and the rest depends on the method. The comparison covers order and
// repeats, so column 5 really expects code 10 twice.
const Codes kActivatePosts[] = {
    {15, 7, 8, 9},   {15, 7, 8, 9}, {15, 7, 8, 9},    {15, 7, 8, 9},
    {15, 9, 17, 18}, {15, 10, 10},  {15, 11, 12, 13},
};

// Seven columns cover six items. Columns 0 to 5 select the item of the same number with
// "IOactivationmethods" on 0; column 6 selects item 5 again with it on 1.
TEST_F(RuleTables, ActivateMethodColumnsSetTheirLayoutsPostsAndHeights) {
    for (int column = 0; column < 7; ++column) {
        // A '.' cell marks a control the rule must leave as it finds it. Prime and Expect get the
        // same blankAs, so such a control is tried once from hidden and once from shown.
        for (bool blankAs : {false, true}) {
            SCOPED_TRACE("column " + std::to_string(column));
            Select("ActivateMethod", column < 6 ? column : 5);
            Select("IOactivationmethods", column == 6 ? 1 : 0);
            Prime(kActivateTable, column, blankAs);
            // The flag starts cleared, so finding it set for columns 0 to 4 proves a write. In
            // columns 5 and 6 the "IOTab" cell is '.', and the flag has to stay cleared.
            frame->tabGroups[3].shown = false;
            const auto before = Snapshot();
            EXPECT_EQ(Run(window::REFRESH_ACTIVATE_METHOD), kActivatePosts[column]);
            Expect(kActivateTable, column, blankAs);
            EXPECT_EQ(frame->tabGroups[3].shown, column <= 4);
            EXPECT_EQ(Height("ActivateGroupBox"), kActivateGroupBox[column]);
            std::set<std::string> allowed = Names(kActivateTable);
            allowed.insert("ActivateGroupBox");
            ExpectOnlyChanged(before, allowed);
        }
    }
}

// Code 15 does not depend on the choice. It is posted although no row is touched and the box falls
// back to its height of 60.
TEST_F(RuleTables, ActivateMethodWithoutAChoicePostsOnlyTheFollowUp) {
    Select("ActivateMethod", -1);
    frame->tabGroups[3].shown = false;
    const auto before = Snapshot();
    EXPECT_EQ(Run(window::REFRESH_ACTIVATE_METHOD), Codes{15});
    EXPECT_EQ(Height("ActivateGroupBox"), 60);
    ExpectOnlyChanged(before, {"ActivateGroupBox"});
    EXPECT_FALSE(frame->tabGroups[3].shown);
}

TEST_F(RuleTables, ActivateByDioStopsAfterItsRow9WithoutIoActivationMethods) {
    Select("ActivateMethod", 5);
    Remove("IOactivationmethods");
    // The start states are picked to show where the rule stops. Row 9 must be hidden, so it was
    // reached; 6.1.2 is hidden in both columns of item 5, so finding it still shown means the rule
    // ended before it. The height and the further posts come later still and are absent.
    SetShown("ActivateHorizontalLayout9", true);
    SetShown("ActivateHorizontalLayout5", false);
    SetShown("ActivateHorizontalLayout6.1.2", true);
    const int height = Height("ActivateGroupBox");
    EXPECT_EQ(Run(window::REFRESH_ACTIVATE_METHOD), Codes{15});
    EXPECT_FALSE(Shown("ActivateHorizontalLayout9"));
    EXPECT_FALSE(Shown("ActivateHorizontalLayout5"));
    EXPECT_TRUE(Shown("ActivateHorizontalLayout6.1.2"));
    EXPECT_EQ(Height("ActivateGroupBox"), height);
}

// Here even code 15 is missing, in contrast to a list that is present with nothing chosen.
TEST_F(RuleTables, ActivateMethodMissingPostsNothing) {
    Remove("ActivateMethod");
    const auto before = Snapshot();
    EXPECT_EQ(Run(window::REFRESH_ACTIVATE_METHOD), Codes{});
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
}

// --- Codes 2, 4, 5, 6, 14 ---------------------------------------------------------------------

TEST_F(RuleTables, OneLayoutRulesFollowTheirDropDown) {
    struct Case {
        int code;
        const char* dropDown;
        const char* layout;
        int selection;
        bool shown;
        const char* box;  // "" for none
        int height;
    };
    // The -1 rows tell two kinds of rule apart. Codes 2, 4, 5 and 6 hide their layout for item 0
    // only, so no choice counts as shown. Code 14 shows its layout for item 1 only, so both no
    // choice and item 2 hide it.
    const Case cases[] = {
        {2, "Debug Level", "DebugHorizontalLayout1", 0, false, "", 0},
        {2, "Debug Level", "DebugHorizontalLayout1", 1, true, "", 0},
        {2, "Debug Level", "DebugHorizontalLayout1", 2, true, "", 0},
        {2, "Debug Level", "DebugHorizontalLayout1", -1, true, "", 0},
        {4, "LCP ECHO", "GlobalHorizontalLayout1", 0, false, "PPPGroupBox", 60},
        {4, "LCP ECHO", "GlobalHorizontalLayout1", 1, true, "PPPGroupBox", 85},
        {4, "LCP ECHO", "GlobalHorizontalLayout1", -1, true, "PPPGroupBox", 85},
        {5, "EXFUN", "GlobalHorizontalLayout2", 0, false, "ICMPGroupBox", 60},
        {5, "EXFUN", "GlobalHorizontalLayout2", 1, true, "ICMPGroupBox", 110},
        {5, "EXFUN", "GlobalHorizontalLayout2", -1, true, "ICMPGroupBox", 110},
        {6, "dtu is connect to dtu manage platform", "EquimentLayout1", 0, false,
         "DtumanageGroupBox", 60},
        {6, "dtu is connect to dtu manage platform", "EquimentLayout1", 1, true,
         "DtumanageGroupBox", 110},
        {6, "dtu is connect to dtu manage platform", "EquimentLayout1", -1, true,
         "DtumanageGroupBox", 110},
        {14, "DTU SMS configure fun", "EquimentLayout2", 0, false, "DtumanageGroupBox1", 60},
        {14, "DTU SMS configure fun", "EquimentLayout2", 1, true, "DtumanageGroupBox1", 110},
        {14, "DTU SMS configure fun", "EquimentLayout2", 2, false, "DtumanageGroupBox1", 60},
        {14, "DTU SMS configure fun", "EquimentLayout2", -1, false, "DtumanageGroupBox1", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dropDown) + " " + std::to_string(c.selection));
        Select(c.dropDown, c.selection);
        // The layout starts in the opposite state, so a rule that did nothing would fail.
        SetShown(c.layout, !c.shown);
        const auto before = Snapshot();
        EXPECT_EQ(Run(c.code), Codes{});
        EXPECT_EQ(Shown(c.layout), c.shown);
        std::set<std::string> allowed = {c.layout};
        if (*c.box != '\0') {
            EXPECT_EQ(Height(c.box), c.height);
            allowed.insert(c.box);
        }
        ExpectOnlyChanged(before, allowed);
    }
}

TEST_F(RuleTables, OneLayoutRuleWithoutItsDropDownDoesNothing) {
    for (const char* dropDown :
         {"Debug Level", "LCP ECHO", "EXFUN", "dtu is connect to dtu manage platform",
          "DTU SMS configure fun"}) {
        // All five lists are taken away before the first code runs, so one snapshot serves for the
        // whole loop.
        Remove(dropDown);
    }
    const auto before = Snapshot();
    for (int code : {2, 4, 5, 6, 14}) EXPECT_EQ(Run(code), Codes{});
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
}

TEST_F(RuleTables, AMissingHeightBoxIsPassedOver) {
    // The boxes hold their drop-downs: take only their names away.
    Find("ICMPGroupBox")->SetName("Renamed1");
    Find("serial2Groupbox")->SetName("Renamed2");
    Select("EXFUN", 1);
    SetShown("GlobalHorizontalLayout2", false);
    Run(window::REFRESH_EXFUN);
    EXPECT_TRUE(Shown("GlobalHorizontalLayout2"));
    Select("Protocolmodel", 1);
    Run(window::REFRESH_PROTOCOL_MODEL);
    EXPECT_EQ(Height("ModeGroupBox"), 85);
    EXPECT_EQ(Height("serialGroupbox"), 110);
    // This box comes after the missing one, so its height shows that the rule goes on past the gap
    // instead of stopping there.
    EXPECT_EQ(Height("serial3Groupbox"), 110);
}

// --- Code 3 -----------------------------------------------------------------------------------

// Columns: the counts "0" to "5".
const std::vector<TableRow> kServerTable = {
    {"ServiceHorizontalLayout0", "HSSSSS"}, {"ServiceHorizontalLayout1", "HSHHHH"},
    {"ServiceHorizontalLayout2", "HHSSSS"}, {"ServiceHorizontalLayout3", "HHHSSS"},
    {"ServiceHorizontalLayout4", "HHHHSS"}, {"ServiceHorizontalLayout5", "HHHHHS"},
    {"ServiceHorizontalLayout6", "SSHHHH"},
};
// Counts 0 and 1 take the texts ending in "1", and counts from 2 up those ending in "2".
const char* const kTitleSuffix[] = {"1", "1", "2", "2", "2", "2"};
// From count 2 on, one more server row adds 25: 110, 135, 160, 185. Count 1 also needs 110, as it
// shows rows 0 and 1 besides row 6, while count 0 keeps row 6 alone and gets 60.
const int kServiceGroupBox[] = {60, 110, 110, 135, 160, 185};
const int kServiceGroupBox2[] = {110, 110, 85, 85, 85, 85};

TEST_F(RuleTables, ServerCountColumnsSetTheRowsTitlesAndHeights) {
    // Needed for the first pass: without "K3m24" in the device type a count of 0 is refused and
    // column 0 could not be checked. The suffix shows that the type need not match as a whole.
    frame->params.at("Device Type").value = "K3m24-Z";
    for (int count = 0; count <= 5; ++count) {
        SCOPED_TRACE("count " + std::to_string(count));
        Select("ThePPPauthentication", count);
        Prime(kServerTable, count, false);
        const auto before = Snapshot();
        EXPECT_EQ(Run(window::REFRESH_SERVER_COUNT), Codes{});
        EXPECT_EQ(result, 0);
        Expect(kServerTable, count, false);
        const std::string suffix = kTitleSuffix[count];
        EXPECT_EQ(Find("ServerTitle")->GetText(),
                  window::GetLangText("ModeTabItemChange", "ServerTitle" + suffix, ""));
        EXPECT_EQ(Find("Server's Label")->GetText(),
                  window::GetLangText("ModeTabItemChange", "Server's Label" + suffix, ""));
        EXPECT_EQ(Height("ServiceGroupBox"), kServiceGroupBox[count]);
        EXPECT_EQ(Height("ServiceGroupBox2"), kServiceGroupBox2[count]);
        std::set<std::string> allowed = Names(kServerTable);
        allowed.insert({"ServiceGroupBox", "ServiceGroupBox2"});
        ExpectOnlyChanged(before, allowed);
    }
    // The rows carry the server addresses into the write-back.
    EXPECT_TRUE(frame->params.at("Server5's Ip").active);
    // The loop ended on count 5, which hides "ServiceHorizontalLayout1"; the parameter in a hidden
    // row must not stay active.
    EXPECT_FALSE(frame->params.at("Secondary Server's Port").active);
}

TEST_F(RuleTables, ACountOfZeroIsRefusedUnlessTheTerminalIsAK3m24) {
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService service(&boxes);
    // None of these contains "K3m24": an unknown type is refused like another model, and "k3m24"
    // shows that letter case counts.
    for (const char* deviceType : {"", "K7m24", "k3m24"}) {
        SCOPED_TRACE(deviceType);
        frame->params.at("Device Type").value = deviceType;
        Select("ThePPPauthentication", 0);
        // The rows start opposite to column 1. The refused run must leave them so, and the
        // repeated run for item 1 must then set them, which the last check of the loop confirms.
        Prime(kServerTable, 1, false);
        Find("ServerTitle")->SetText("untouched");
        const std::size_t shownBefore = boxes.CallCount();
        const auto before = Snapshot();
        // Selecting item 1 makes the drop-down's notification post the code again.
        EXPECT_EQ(Run(window::REFRESH_SERVER_COUNT), Codes{3});
        // The handler returns 1 for a refusal and 0 when it has applied the count.
        EXPECT_EQ(result, 1);
        ASSERT_EQ(boxes.CallCount(), shownBefore + 1);
        const platform::MessageBoxRequest box = boxes.Calls().back().request;
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.text, window::GetLangText("Notify", "ServerCount", ""));
        EXPECT_EQ(box.caption, "K7m24");
        EXPECT_EQ(FindAs<toolkit::CComboUI>("ThePPPauthentication")->GetCurSel(), 1);
        EXPECT_EQ(Find("ServerTitle")->GetText(), "untouched");
        // A refusal returns before rows and heights are set; apart from the selection nothing on
        // the page moves until the repeated code runs.
        ExpectOnlyChanged(before, {});
        // The repeated code runs for item 1.
        EXPECT_EQ(Run(window::REFRESH_SERVER_COUNT), Codes{});
        EXPECT_EQ(result, 0);
        Expect(kServerTable, 1, false);
    }
}

// A rule frame whose memory comes straight from the system and is made unreadable when freed: a
// window touched after it went faults at once, in every build, rather than reading what is left
// of it. The pages stay reserved, so nothing else comes to lie there while the test runs.
class UnreadableWhenFreedFrame final : public RuleFrame {
  public:
    static void* operator new(std::size_t size) {
        // Anonymous pages come in whole pages, so no other object shares them and mprotect can
        // later close them without touching anything else. mmap reports failure as MAP_FAILED, not
        // as null, hence the test before the pointer is handed on.
        void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) throw std::bad_alloc();
        return at;
    }
    // The size is that of the complete object, the same one operator new was given, so the whole
    // mapping is closed. The class is final, which rules out a larger derived object.
    static void operator delete(void* at, std::size_t size) { mprotect(at, size, PROT_NONE); }
};

class FreedWindowFaults : public RuleTables {
  protected:
    RuleFrame* MakeFrame() override { return new UnreadableWhenFreedFrame; }
};

// The refusal box serves the window's messages while it is open; a window that goes meanwhile
// (closed from outside) is not touched once the box has closed.
TEST_F(FreedWindowFaults, AWindowThatGoesWhileTheRefusalBoxIsOpenIsNotTouchedAgain) {
    // Stands in for a user closing the window from outside: Show destroys the window while
    // ModeTabItemChange is still on the stack, then returns into it.
    class ClosingBoxes : public platform::MessageBoxService {
      public:
        explicit ClosingBoxes(std::function<void()> close) : close_(std::move(close)) {}
        void Show(const platform::MessageBoxRequest&, const platform::Event*) override { close_(); }

      private:
        std::function<void()> close_;
    } boxes([&] { Close(); });
    testsupport::ScopedMessageBoxService service(&boxes);
    Select("ThePPPauthentication", 0);
    window::CK7M24FrameWnd* window = frame;
    bool handled = true;
    // Called directly, with `handled` on the test's own stack, so the handler's result can still
    // be read after the frame has gone. The return value is 1, as for an ordinary refusal.
    EXPECT_EQ(window->ModeTabItemChange(window::WM_PARAM_REFRESH, window::REFRESH_SERVER_COUNT, 0,
                                        handled),
              1);
    EXPECT_TRUE(Released());
}

TEST_F(RuleTables, ARefusalThatSelectsAnItemAlreadySelectedEndsTheCascade) {
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService service(&boxes);
    // A list whose item 1 is "0" too: the refusal finds item 1 selected and nothing follows.
    auto* count = FindAs<toolkit::CComboUI>("ThePPPauthentication");
    // The rule goes by the item's text, not its position, so item 1 is now refused as well.
    count->GetItemAt(1)->SetText("0");
    Select("ThePPPauthentication", 1);
    EXPECT_EQ(Cascade(window::REFRESH_SERVER_COUNT), Codes{3});
    EXPECT_EQ(boxes.CallCount(), 1u);
    Select("ThePPPauthentication", 0);
    // From item 0 the first refusal moves the selection to item 1, which posts code 3 again. That
    // run refuses "0" a second time but finds item 1 already selected, so the chain ends: two
    // codes here, and three boxes counting the one above.
    EXPECT_EQ(Cascade(window::REFRESH_SERVER_COUNT), (Codes{3, 3}));
    EXPECT_EQ(boxes.CallCount(), 3u);
}

TEST_F(RuleTables, AnyOtherCountSetsOnlyTheHeights) {
    auto* count = FindAs<toolkit::CComboUI>("ThePPPauthentication");
    // Gives item 5 a text outside "0" to "5". It must be treated like no choice: no refusal, no
    // row written, just the starting heights.
    count->GetItemAt(5)->SetText("6");
    for (int selection : {-1, 5}) {
        Select("ThePPPauthentication", selection);
        const auto before = Snapshot();
        EXPECT_EQ(Run(window::REFRESH_SERVER_COUNT), Codes{});
        EXPECT_EQ(Height("ServiceGroupBox"), 60);
        EXPECT_EQ(Height("ServiceGroupBox2"), 110);
        ExpectOnlyChanged(before, {"ServiceGroupBox", "ServiceGroupBox2"});
    }
}

// The rule looks for its three controls before it does anything, so with one gone not even the
// starting heights are set.
TEST_F(RuleTables, ServerCountNeedsItsThreeControls) {
    Select("ThePPPauthentication", 2);
    for (const char* missing : {"Server's Label", "ServerTitle", "ThePPPauthentication"}) {
        Remove(missing);
        const auto before = Snapshot();
        EXPECT_EQ(Run(window::REFRESH_SERVER_COUNT), Codes{});
        EXPECT_TRUE(Changed(before, Snapshot()).empty()) << missing;
    }
}

TEST_F(RuleTables, WithoutServiceGroupBoxTheSecondBoxIsNotSet) {
    Select("ThePPPauthentication", 3);
    // A height that no column uses. Count 3 would make it 85, so finding 1 afterwards means the
    // second box was not written.
    Find("ServiceGroupBox2")->SetAttribute("height", "1");
    // The title controls and rows live in the box; move the box's name away instead.
    Find("ServiceGroupBox")->SetName("SomethingElse");
    Run(window::REFRESH_SERVER_COUNT);
    EXPECT_TRUE(Shown("ServiceHorizontalLayout3"));
    EXPECT_EQ(Height("ServiceGroupBox2"), 1);
}

// --- The frame --------------------------------------------------------------------------------

TEST_F(RuleTables, CodesOf20AndMoreDoNothing) {
    for (int item = 0; item < 3; ++item) Select("Protocolmodel", item);
    const auto before = Snapshot();
    const auto params = frame->params;
    // 20 is the first code past the table of rules. The largest WPARAM turns into -1 if it is
    // narrowed to a signed type, so a range check made on such a value would let it through.
    for (WPARAM code : {WPARAM{20}, WPARAM{21}, WPARAM{0x084C}, ~WPARAM{0}}) {
        bool handled = true;
        rules->holdRefreshes = true;
        EXPECT_EQ(frame->ModeTabItemChange(window::WM_PARAM_REFRESH, code, 1, handled), 0);
        EXPECT_TRUE(handled);
        Pump();
    }
    EXPECT_TRUE(rules->refreshes.empty());
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
    // The active flags belong to the parameters, not the controls, so they are compared on their
    // own.
    for (const auto& [name, rec] : params) EXPECT_EQ(frame->params.at(name).active, rec.active);
}

TEST_F(RuleTables, TheWindowHandsItsRefreshMessageToTheRules) {
    Select("Debug Level", 0);
    SetShown("DebugHorizontalLayout1", true);
    // Lets the refresh go on to the rules. The message is sent through the window here, so this
    // covers the dispatch that the direct calls to ModeTabItemChange pass by.
    rules->holdRefreshes = false;
    EXPECT_EQ(frame->SendMessage(window::WM_PARAM_REFRESH, window::REFRESH_DEBUG_LEVEL, 0), 0);
    EXPECT_FALSE(Shown("DebugHorizontalLayout1"));
    EXPECT_FALSE(frame->Defaulted(window::WM_PARAM_REFRESH));
}

// The order of arrival after a listing: code 0 for work mode 3 hides the I/O tab, the code 1
// posted after the fill shows it again.
TEST_F(RuleTables, TheActivationCodeAfterTheFillShowsTheIoTabAgain) {
    Select("Protocolmodel", 3);
    Select("ActivateMethod", 0);
    rules->holdRefreshes = false;
    // Both codes are queued before Pump runs either. The I/O tab is written by both rules, so the
    // later one decides; the activation rule has no row for "ServerTab", which therefore stays
    // hidden.
    frame->PostMessage(window::WM_PARAM_REFRESH, window::REFRESH_PROTOCOL_MODEL, 0);
    frame->PostMessage(window::WM_PARAM_REFRESH, window::REFRESH_ACTIVATE_METHOD, 0);
    Pump();
    EXPECT_TRUE(Shown("IOTab"));
    EXPECT_TRUE(frame->tabGroups[3].shown);
    EXPECT_FALSE(Shown("ServerTab"));
    EXPECT_FALSE(frame->tabGroups[1].shown);
}

using AfterAListing = FrameTest;

// The order of arrival after a full listing of a terminal in work mode TRNS: code 0 for item 3
// hides the I/O tab and clears its flag; the code 1 that the fill posts after its walk runs
// later and shows it again for activation AUTO. The server tab stays hidden.
TEST_F(AfterAListing, TheActivationCodeAfterTheWalkShowsTheIoTabAgain) {
    Open();
    frame->commandExchange.ReplaceReceived(testsupport::FullListing());
    frame->seen.clear();
    frame->SendMessage(exchange::WM_PARAMS_READ, 0, 0);
    Pump();
    // The rest of the test rests on these two values of the listing, so it stops here if the
    // fixture's text ever changes.
    ASSERT_EQ(frame->params.at("Protocolmodel").value, "TRNS");
    ASSERT_EQ(frame->params.at("ActivateMethod").value, "AUTO");
    std::vector<int> codes;
    for (const TestFrame::Message& m : frame->refreshes)
        codes.push_back(static_cast<int>(m.wParam));
    const auto lastOf = [&](int code) {
        // base() of a reverse iterator points one past the element found, so this gives the last
        // position plus one, and 0 when the code is absent. For codes 0, 3, 1 it gives 1 for code
        // 0 and 3 for code 1. That is why a result above 0 means the code arrived.
        return std::find(codes.rbegin(), codes.rend(), code).base() - codes.begin();
    };
    ASSERT_GT(lastOf(0), 0);
    EXPECT_GT(lastOf(1), lastOf(0));
    EXPECT_TRUE(Find("IOTab")->IsSelfVisible());
    EXPECT_TRUE(frame->tabGroups[3].shown);
    EXPECT_FALSE(Find("ServerTab")->IsSelfVisible());
    EXPECT_FALSE(frame->tabGroups[1].shown);
    // The rules ran on every code the fill posted, and the cascade ended.
    EXPECT_LT(codes.size(), 200u);
}

}  // namespace
}  // namespace windowtest
