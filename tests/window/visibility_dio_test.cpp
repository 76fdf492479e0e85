// The visibility rules of the I/O and LoRa pages (codes 7 to 13 and 15 to 19), their tables as
// the tables give them, and the cascades of all the rules.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/scripted_message_boxes.h"
#include "tests/window/rules_fixture.h"
#include "toolkit/tab_layout.h"
#include "window/lang_text.h"

namespace windowtest {
namespace {

// Puts the line number between two name parts: Line("IOLayout", 2, ".2.1") gives "IOLayout2.2.1".
std::string Line(const char* before, int line, const char* after) {
    return before + std::to_string(line) + after;
}

// --- Codes 7, 8, 9 ----------------------------------------------------------------------------

// Rows of line n are "IOLayout<n><suffix>"; columns Text1 to Text5. Cells: S, H; I interface on
// item 3; 1 and 0 reported methods on that item; P protocol on item 1; X H for lines 1 and 2, S
// for line 3.
struct DioRow {
    const char* suffix;
    // One character per work mode, indexed by the drop-down's item: cells[0] belongs to Text1 and
    // cells[4] to Text5.
    const char* cells;
};
// Read across a row: ".2.1" with "HIIHH" is hidden for Text1, Text4 and Text5, and for Text2 and
// Text3 it shows only while the interface is on item 3.
const DioRow kDioTable[] = {
    {".1", "HSSHH"},   {".2", "HSSHX"},   {".2.1", "HIIHH"}, {".3", "HSHHH"},
    {".3.1", "H1HHH"}, {".3.2", "H0HHH"}, {".4", "HPSHH"},   {".4.1", "HPPHH"},
    {".4.2", "HHSHH"}, {".5", "HPPHH"},   {".6", "HHHSH"},   {".7", "HHHHS"},
};

// Expected height of a line's group box, where p1 means that the protocol is on item 1. Interface
// and reported methods are no parameters because they change rows but not the height.
int DioHeight(int line, int column, bool p1) {
    switch (column) {
        case 0:
            return 60;
        case 1:
            return p1 ? 160 : 110;
        case 2:
            return p1 ? 135 : (line == 3 ? 85 : 110);
        case 3:
            return 85;
        default:
            return line == 3 ? 135 : 85;
    }
}

// Turns a table cell into the expected visibility. Cells '1' and '0' test the same drop-down, so
// ".3.1" and ".3.2" exclude each other, and a selection that is neither item hides both.
bool DioShown(char cell, int line, int interface, int reported, int protocol) {
    switch (cell) {
        case 'S':
            return true;
        case 'I':
            return interface == 3;
        case '1':
            return reported == 1;
        case '0':
            return reported == 0;
        case 'P':
            return protocol == 1;
        case 'X':
            return line == 3;
        default:
            return false;
    }
}

class DioRules : public RuleTables {
  protected:
    // The twelve row names of one line, used both to list what a rule may change and to set or
    // check the rows together.
    std::set<std::string> LineRows(int line) const {
        std::set<std::string> names;
        for (const DioRow& row : kDioTable) names.insert(Line("IOLayout", line, row.suffix));
        return names;
    }
};

// Walks 3 lines, 5 columns and 2 values for each of three further drop-downs, 120 combinations in
// one window. Since state carries over from one round to the next, each round sets all four
// drop-downs and all rows of its line again.
TEST_F(DioRules, WorkModeColumnsSetTheRowsOfTheLineAndItsHeight) {
    for (int line = 1; line <= 3; ++line) {
        for (int column = 0; column < 5; ++column) {
            for (int interface : {3, 0}) {
                for (int reported : {0, 1}) {
                    for (int protocol : {1, 0}) {
                        SCOPED_TRACE(
                            "line " + std::to_string(line) + " Text" + std::to_string(column + 1) +
                            " interface " + std::to_string(interface) + " reported " +
                            std::to_string(reported) + " protocol " + std::to_string(protocol));
                        Select(Line("DIO", line, " workmode"), column);
                        Select(Line("DIO", line, " interface"), interface);
                        Select(Line("DIO", line, " reported methods"), reported);
                        Select(Line("DIO", line, " protocol"), protocol);
                        for (const DioRow& row : kDioTable) {
                            const bool shown =
                                DioShown(row.cells[column], line, interface, reported, protocol);
                            // Each row starts as the opposite of what is expected, so a row that
                            // the rule fails to set cannot pass by chance.
                            SetShown(Line("IOLayout", line, row.suffix), !shown);
                        }
                        const auto before = Snapshot();
                        EXPECT_EQ(Run(7 + line - 1), Codes{});
                        for (const DioRow& row : kDioTable) {
                            EXPECT_EQ(
                                Shown(Line("IOLayout", line, row.suffix)),
                                DioShown(row.cells[column], line, interface, reported, protocol))
                                << row.suffix;
                        }
                        const std::string box = Line("IO", line, "GroupBox");
                        EXPECT_EQ(Height(box), DioHeight(line, column, protocol == 1));
                        // Only the rows of this line and its box may differ from the snapshot, so
                        // a rule that reaches into another line's rows fails here.
                        std::set<std::string> allowed = LineRows(line);
                        allowed.insert(box);
                        ExpectOnlyChanged(before, allowed);
                    }
                }
            }
        }
    }
}

TEST_F(DioRules, TheLinesParametersFollowTheirRows) {
    Select("DIO1 workmode", 3);  // Text4: only the mapping centre
    Run(window::REFRESH_DIO1_WORKMODE);
    // Hiding a row is not enough: the parameters behind the rows must change their active flag in
    // the same run.
    EXPECT_TRUE(frame->params.at("DIO1 and mapping center").active);
    EXPECT_FALSE(frame->params.at("DIO1 protocol").active);
    EXPECT_FALSE(frame->params.at("DIO1 upper threshold").active);
}

TEST_F(DioRules, AWorkModeTextOfNoColumnSetsOnlyTheHeight) {
    // Item 5 lies just past the five columns, and -1 selects nothing. Neither text matches a work
    // mode, so the rows must keep their state.
    for (int selection : {5, -1}) {
        Select("DIO2 workmode", selection);
        // A height that the rule does not produce, so that the 60 below must come from this run.
        Find("IO2GroupBox")->SetAttribute("height", "1");
        const auto before = Snapshot();
        EXPECT_EQ(Run(window::REFRESH_DIO2_WORKMODE), Codes{});
        EXPECT_EQ(Height("IO2GroupBox"), 60);
        ExpectOnlyChanged(before, {"IO2GroupBox"});
    }
}

TEST_F(DioRules, WithoutTheWorkModeTextsAnEmptyWorkModeHidesEveryRow) {
    // With no Language.ini at this path the work mode texts come back empty, so the empty text of
    // an unset drop-down now matches. The outcome is that of Text1: all rows hidden and height 60.
    window::LanguageIniPath = folder.Path("missing/Language.ini");
    Select("DIO1 workmode", -1);
    for (const std::string& row : LineRows(1)) SetShown(row, true);
    Run(window::REFRESH_DIO1_WORKMODE);
    for (const std::string& row : LineRows(1)) EXPECT_FALSE(Shown(row)) << row;
    EXPECT_EQ(Height("IO1GroupBox"), 60);
    // Any other text matches nothing.
    Select("DIO1 workmode", 1);
    // The run above hid these rows. They are shown again so that "left alone" can be told from
    // "hidden".
    for (const std::string& row : LineRows(1)) SetShown(row, true);
    Run(window::REFRESH_DIO1_WORKMODE);
    for (const std::string& row : LineRows(1)) EXPECT_TRUE(Shown(row)) << row;
}

TEST_F(DioRules, AMissingFurtherDropDownLeavesItsRowsUntouched) {
    struct Case {
        const char* removed;
        int column;
        std::vector<const char*> untouched;
        int height;
    };
    // The untouched lists follow the drop-down that a group of rows hangs on, not single cells:
    // without the protocol, ".4.2" stays as it was for Text3 although its cell there is a plain S.
    // The height then stays at 60 as well, where protocol item 1 would give 160 or 135. Losing one
    // of the other two drop-downs leaves the height as usual.
    const Case cases[] = {
        {" protocol", 1, {".4", ".4.1", ".4.2", ".5"}, 60},
        {" protocol", 2, {".4", ".4.1", ".4.2", ".5"}, 60},
        {" interface", 1, {".2.1"}, 160},
        {" reported methods", 1, {".3.1", ".3.2"}, 160},
        // Text3 does not read the reported methods.
        {" reported methods", 2, {}, 135},
    };
    int line = 0;
    for (const Case& c : cases) {
        ++line;
        if (line > 3) line = 1;
        SCOPED_TRACE(std::string(c.removed) + " Text" + std::to_string(c.column + 1));
        // A fresh line for each case: the removal stays.
        Close();
        SetUp();
        Select(Line("DIO", line, " workmode"), c.column);
        // These three items are the 3, 0 and 1 passed to DioShown below; change them together.
        // They are selected before the removal because the removed drop-down can no longer be
        // found afterwards.
        Select(Line("DIO", line, " interface"), 3);
        Select(Line("DIO", line, " reported methods"), 0);
        Select(Line("DIO", line, " protocol"), 1);
        Remove(Line("DIO", line, c.removed));
        const auto before = Snapshot();
        Run(7 + line - 1);
        const auto after = Snapshot();
        std::set<std::string> untouched;
        for (const char* suffix : c.untouched) untouched.insert(Line("IOLayout", line, suffix));
        for (const DioRow& row : kDioTable) {
            const std::string name = Line("IOLayout", line, row.suffix);
            if (untouched.count(name)) {
                // Rows of the missing drop-down are compared with their own earlier state, as the
                // table does not apply to them. The rows in the other branch must still follow the
                // table.
                EXPECT_EQ(after.at(name).shown, before.at(name).shown) << name;
            } else {
                EXPECT_EQ(after.at(name).shown, DioShown(row.cells[c.column], line, 3, 0, 1))
                    << name;
            }
        }
        EXPECT_EQ(Height(Line("IO", line, "GroupBox")), c.height);
    }
}

// Unlike a text that matches no column, a missing work mode drop-down does not even set the
// height: the whole snapshot stays equal.
TEST_F(DioRules, WorkModeWithoutItsDropDownDoesNothing) {
    Remove("DIO3 workmode");
    const auto before = Snapshot();
    EXPECT_EQ(Run(window::REFRESH_DIO3_WORKMODE), Codes{});
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
}

// --- Code 10 ----------------------------------------------------------------------------------

TEST_F(DioRules, IoSelectionHidesTheBoxOfTheLineThatActivationTakes) {
    struct Case {
        int selection;
        const char* boxes;  // IO1GroupBox to IO3GroupBox
        Codes posted;
    };
    const Case cases[] = {
        {0, "HSS", {8, 9}},
        {1, "SHS", {7, 9}},
        {2, "SSH", {7, 8}},
        {-1, "SSS", {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        Select("I/O selection", c.selection);
        // The tab's visibility is held twice, by the control and by tabGroups[3]. Both start
        // hidden so that the rule has to show both.
        SetShown("IOTab", false);
        frame->tabGroups[3].shown = false;
        EXPECT_EQ(Run(window::REFRESH_IO_SELECTION), c.posted);
        // The boxes are not reset between cases, so a box hidden by one selection has to be
        // brought back by the next: box 1 goes in the first case and returns in the second.
        for (int line = 1; line <= 3; ++line) {
            EXPECT_EQ(Shown(Line("IO", line, "GroupBox")), c.boxes[line - 1] == 'S') << line;
        }
        EXPECT_TRUE(Shown("IOTab"));
        EXPECT_TRUE(frame->tabGroups[3].shown);
    }
}

TEST_F(DioRules, IoSelectionOutOfSightShowsAllThreeBoxes) {
    auto hideByLayout = [&] { SetShown("ActivateHorizontalLayout5", false); };
    auto hideByPage = [&] {
        FindAs<toolkit::CTabLayoutUI>("switch")->SelectItem(3);
        ASSERT_FALSE(Find("I/O selection")->IsVisible());
    };
    for (const auto& hide :
         {std::function<void()>(hideByLayout), std::function<void()>(hideByPage)}) {
        // Item 1 would hide box 2 if the drop-down were in sight. All three boxes showing proves
        // that the selection is ignored.
        Select("I/O selection", 1);
        for (int line = 1; line <= 3; ++line) SetShown(Line("IO", line, "GroupBox"), false);
        SetShown("IOTab", false);
        frame->tabGroups[3].shown = false;
        hide();
        EXPECT_EQ(Run(window::REFRESH_IO_SELECTION), (Codes{7, 8, 9}));
        for (int line = 1; line <= 3; ++line) EXPECT_TRUE(Shown(Line("IO", line, "GroupBox")));
        // Out of sight, the rule leaves the tab alone, whereas the same rule shows it when the
        // drop-down is visible.
        EXPECT_FALSE(Shown("IOTab"));
        EXPECT_FALSE(frame->tabGroups[3].shown);
    }
}

// --- Codes 11, 12, 13 -------------------------------------------------------------------------

// Items of the control-line drop-downs in the rules page: 0 to 5 claim the line, item 6 is
// "None", item 7 another free one.
TEST_F(DioRules, AControlLineClaimsItsBoxForItems0To5AndUpdatesTheIoTab) {
    for (int line = 1; line <= 3; ++line) {
        for (int selection : {0, 3, 5, 6, 7, -1}) {
            SCOPED_TRACE("line " + std::to_string(line) + " item " + std::to_string(selection));
            // Items past 5 and an unset drop-down both leave the line free; the box and the posted
            // code depend on this alone.
            const bool free = selection > 5 || selection < 0;
            // The other two lines say "None" or not, so that the tab follows this line alone.
            for (int other = 1; other <= 3; ++other) {
                if (other != line) Select(Line("I/O", other, " control"), 0);
            }
            Select(Line("I/O", line, " control"), selection);
            SetShown(Line("IO", line, "GroupBox"), !free);
            // The tab starts opposite to the expected state, which depends on item 6 and not on
            // free: item 7 and -1 free the box but must hide the tab.
            frame->tabGroups[3].shown = selection != 6;
            SetShown("IOTab", selection != 6);
            EXPECT_EQ(Run(10 + line), free ? Codes{5 + line + 1} : Codes{});
            EXPECT_EQ(Shown(Line("IO", line, "GroupBox")), free);
            EXPECT_EQ(frame->tabGroups[3].shown, selection == 6);
            EXPECT_EQ(Shown("IOTab"), selection == 6);
        }
    }
}

TEST_F(DioRules, AControlLineOutOfSightShowsItsBoxAndLeavesTheTab) {
    const char* rows[] = {"ActivateHorizontalLayout6", "ActivateHorizontalLayout6",
                          "ActivateHorizontalLayout6.1"};
    for (int line = 1; line <= 3; ++line) {
        SCOPED_TRACE(line);
        // Item 6 is the choice that shows the tab in the visible case, so a tab that stays hidden
        // below shows that the rule left it alone.
        for (int other = 1; other <= 3; ++other) Select(Line("I/O", other, " control"), 6);
        SetShown(rows[line - 1], false);
        SetShown(Line("IO", line, "GroupBox"), false);
        frame->tabGroups[3].shown = false;
        SetShown("IOTab", false);
        EXPECT_EQ(Run(10 + line), Codes{6 + line});
        EXPECT_TRUE(Shown(Line("IO", line, "GroupBox")));
        EXPECT_FALSE(frame->tabGroups[3].shown);
        EXPECT_FALSE(Shown("IOTab"));
        // The row comes back before the next round, which hides only the row of its own line.
        SetShown(rows[line - 1], true);
    }
}

// --- Codes 15 and 16 --------------------------------------------------------------------------

TEST_F(DioRules, DataFormatCodesHandTheLineToTheDependants) {
    // Stored and typed texts differ, and the selected format 2 differs from the stored "1", so the
    // text alone tells whether the rule cleared the command, restored it or left it.
    for (int line = 1; line <= 3; ++line) {
        frame->params.at(Line("1The DIO", line, " data format")).value = "1";
        frame->params.at(Line("DIO", line, " query command")).value = "stored";
        Select(Line("1The DIO", line, " data format"), 2);
        Find(Line("DIO", line, " query command"))->SetText("typed");
    }
    auto text = [&](int line) { return Find(Line("DIO", line, " query command"))->GetText(); };
    // Code 15 comes with 0, and arguments that name no line change nothing.
    for (LPARAM argument : {LPARAM{0}, LPARAM{4}, LPARAM{-1}, (LPARAM{1} << 32) | 2}) {
        EXPECT_EQ(Run(window::REFRESH_ACTIVATE_FOLLOW_UP, argument), Codes{});
        EXPECT_EQ(Run(window::REFRESH_DIO_DATA_FORMAT, argument), Codes{});
    }
    for (int line = 1; line <= 3; ++line) EXPECT_EQ(text(line), "typed");
    EXPECT_EQ(Run(window::REFRESH_DIO_DATA_FORMAT, 2), Codes{});
    EXPECT_EQ(text(2), "");
    Select("1The DIO2 data format", 1);
    Run(window::REFRESH_DIO_DATA_FORMAT, 2);
    EXPECT_EQ(text(2), "stored");
    EXPECT_EQ(text(1), "typed");
    EXPECT_EQ(text(3), "typed");
}

// --- Code 17 ----------------------------------------------------------------------------------

TEST_F(DioRules, LoraModeAndVersionArrangeTheLoraRows) {
    struct Case {
        int mode;  // 0 "TRNS", 1 another mode, 2 "trns"
        const char* version;
        int height;
    };
    // The height starts at 260 and loses 25 for each of three things: a mode other than "TRNS",
    // "v1" in the version and "R5Q20M-K" in the version. Mode 1 with "R5Q20M-K v1" loses all three
    // and gives 185. The last two cases show that upper and lower case matter, for the mode and
    // for the version.
    const Case cases[] = {
        {0, "", 260}, {0, "R5Q20M-K", 235},     {0, "L-v1.2", 235}, {0, "v1 R5Q20M-K", 210},
        {1, "", 235}, {1, "xR5Q20M-Kx", 210},   {1, "v1", 210},     {1, "R5Q20M-K v1", 185},
        {2, "", 235}, {-1, "V1 r5q20m-k", 235},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.version);
        Select("LORA Mode", c.mode);
        frame->loraVersion = c.version;
        // The mark may stand anywhere in the version, so "L-v1.2" counts, while "V1" does not.
        const bool noPid = std::string(c.version).find("v1") != std::string::npos;
        const bool noPower = std::string(c.version).find("R5Q20M-K") != std::string::npos;
        for (const char* row : {"LoraLayout", "LoraPID", "LoraType", "LoraPower"}) {
            SetShown(row, !Shown(row));
        }
        // This row is expected to be hidden in all cases, so it starts shown instead of flipped.
        SetShown("LoraType", true);
        const auto before = Snapshot();
        EXPECT_EQ(Run(window::REFRESH_LORA_MODE), Codes{});
        EXPECT_EQ(Shown("LoraLayout"), c.mode == 0);
        EXPECT_EQ(Shown("LoraPID"), !noPid);
        EXPECT_FALSE(Shown("LoraType"));
        EXPECT_EQ(Shown("LoraPower"), !noPower);
        EXPECT_EQ(frame->params.at("LORA Power").active, !noPower);
        EXPECT_EQ(Height("LoraGroupBox"), c.height);
        ExpectOnlyChanged(before,
                          {"LoraLayout", "LoraPID", "LoraType", "LoraPower", "LoraGroupBox"});
    }
}

TEST_F(DioRules, LoraModeWithoutItsDropDownDoesNothing) {
    Remove("LORA Mode");
    const auto before = Snapshot();
    EXPECT_EQ(Run(window::REFRESH_LORA_MODE), Codes{});
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
}

// --- Codes 18 and 19 --------------------------------------------------------------------------

TEST_F(DioRules, IoModesClaimTheirLines) {
    struct Case {
        const char* what;
        int code;
        bool io2Visible;
        int io2;
        bool io1Visible;
        int io1;    // -2: "I/O1 Mode" missing
        char box2;  // 'S', 'H' or '.' untouched
        char box1;
        Codes posted;
    };
    const Case cases[] = {
        {"both free", 18, true, 0, true, 0, 'S', 'S', {8, 7}},
        {"both claimed", 18, true, 1, true, 2, 'H', 'H', {}},
        {"line 2 unset, line 1 claimed", 18, true, -1, true, 1, 'S', 'H', {8}},
        {"line 2 out of sight", 18, false, 2, true, 2, 'S', '.', {8}},
        {"line 1 out of sight", 18, true, 2, false, 2, 'H', 'S', {7}},
        {"no I/O1 Mode", 18, true, 1, true, -2, 'H', '.', {}},
        {"code 19 free", 19, true, 2, true, 0, '.', 'S', {7}},
        {"code 19 claimed", 19, true, 0, true, 1, '.', 'H', {}},
        {"code 19 out of sight", 19, true, 0, false, 1, '.', 'S', {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        // A new window for each case, because a removed I/O1 Mode would be missing in the later
        // cases too.
        SetUp();
        Select("I/O2 Mode", c.io2);
        SetShown("I/O2 Mode", c.io2Visible);
        if (c.io1 == -2) {
            Remove("I/O1 Mode");
        } else {
            Select("I/O1 Mode", c.io1);
            SetShown("I/O1 Mode", c.io1Visible);
        }
        // Each box starts opposite to what the case expects; untouched ones start hidden.
        SetShown("IO2GroupBox", c.box2 != 'S');
        SetShown("IO1GroupBox", c.box1 != 'S');
        SetShown("IO3GroupBox", false);
        const auto before = Snapshot();
        EXPECT_EQ(Run(c.code), c.posted);
        // A box marked '.' is not 'S', so the setup above shows it, and it must still be shown
        // after the run.
        EXPECT_EQ(Shown("IO2GroupBox"), c.box2 == 'S' || c.box2 == '.');
        EXPECT_EQ(Shown("IO1GroupBox"), c.box1 == 'S' || c.box1 == '.');
        ExpectOnlyChanged(before, {"IO1GroupBox", "IO2GroupBox"});
        EXPECT_FALSE(Shown("IO3GroupBox"));
    }
}

TEST_F(DioRules, IoModeCode18WithoutItsDropDownDoesNothing) {
    Remove("I/O2 Mode");
    Select("I/O1 Mode", 0);
    SetShown("IO1GroupBox", false);
    EXPECT_EQ(Run(window::REFRESH_IO2_MODE), Codes{});
    EXPECT_FALSE(Shown("IO1GroupBox"));
}

// --- Cascades ---------------------------------------------------------------------------------

TEST_F(DioRules, TheCascadeOfAWorkModeRunsInTheOrderPosted) {
    Select("Protocolmodel", 0);
    Select("ActivateMethod", 0);
    Select("ThePPPauthentication", 1);
    // 0 shows the activation box (1) and the server box (3); 1 posts 15 and shows the three
    // DIO boxes (7, 8, 9).
    EXPECT_EQ(Cascade(window::REFRESH_PROTOCOL_MODEL), (Codes{0, 1, 3, 15, 7, 8, 9}));
    // Posted codes wait behind those already queued. Code 18 posts 8 and 7, which therefore run
    // last, and code 9 runs long before them.
    Select("ActivateMethod", 4);
    EXPECT_EQ(Cascade(window::REFRESH_ACTIVATE_METHOD), (Codes{1, 15, 9, 17, 18, 8, 7}));
    Select("ActivateMethod", 5);
    Select("IOactivationmethods", 0);
    // Selection 2 makes code 10 post 7 and 8. Code 10 is queued twice here and handled twice, and
    // both runs come before the first 7, which gives 10, 10, 7, 8, 7, 8.
    Select("I/O selection", 2);
    EXPECT_EQ(Cascade(window::REFRESH_ACTIVATE_METHOD), (Codes{1, 15, 10, 10, 7, 8, 7, 8}));
}

TEST_F(DioRules, EveryCascadeEnds) {
    // Declared before the service that takes its address, so it is destroyed after it.
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService service(&boxes);
    const char* dropDowns[] = {"Protocolmodel",  "DeviceModel",         "RegistrationAndHeart",
                               "ActivateMethod", "IOactivationmethods", "I/O selection",
                               "I/O1 control",   "I/O2 control",        "I/O3 control",
                               "I/O1 Mode",      "I/O2 Mode",           "ThePPPauthentication",
                               "DIO1 workmode",  "DIO2 workmode",       "DIO3 workmode",
                               "LORA Mode"};
    // Covers an unset drop-down, ordinary items and 9, which lies beyond the items that the rules
    // tell apart.
    for (int choice : {-1, 0, 1, 2, 4, 5, 9}) {
        for (const char* name : dropDowns) Select(name, choice);
        for (int code = 0; code <= 19; ++code) {
            // Code 16 needs a line number as its argument, since 0 names no line and would change
            // nothing; the other codes run with 0.
            const Codes handled = Cascade(code, code == 16 ? 1 : 0);
            // Rules that keep posting each other would exceed this bound. The longest cascade
            // spelled out in the test above has eight codes, so 40 leaves ample room.
            EXPECT_LT(handled.size(), 40u) << "code " << code << " choice " << choice;
            EXPECT_EQ(handled.front(), code);
        }
    }
}

}  // namespace
}  // namespace windowtest
