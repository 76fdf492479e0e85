// Showing and hiding layouts against an independent copy of the layout table
// (data/layout_table.tsv) and of the parameters that no layout names
// (data/layout_free_params.txt), and the I/O tab's rule.

#include "catalogue/layouts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/layout_table.h"
#include "catalogue/param_table.h"
#include "tests/catalogue/fake_layout_controls.h"

namespace catalogue {
namespace {

// The data files are read from the source tree, whose path the build supplies as a macro.
const std::string kData = std::string(K7_SOURCE_DIR) + "/tests/catalogue/data/";

// A row of the copied table. The parameters in offWhenHidden go inactive along with params when
// the layout is hidden, but showing the layout does not bring them back.
struct TableRow {
    std::string layout;
    std::set<std::string> params;
    // Empty, or the one code of the row; a vector so that it compares directly with the fixture's
    // posted list.
    std::vector<int> posts;  // when shown
    std::set<std::string> offWhenHidden;
};

// Splits a cell at the bars: "A|B" gives A and B. The words "none" and "-" both stand for no
// names, and an empty cell gives none either.
std::set<std::string> SplitNames(const std::string& cell) {
    std::set<std::string> names;
    if (cell == "none" || cell == "-") return names;
    std::stringstream in(cell);
    std::string name;
    while (std::getline(in, name, '|')) names.insert(name);
    return names;
}

const std::vector<TableRow>& Table() {
    // The file is read on the first call and the rows are shared by later ones. If it cannot be
    // opened the table is empty and loops over it check nothing, which is why one test asserts the
    // number of rows.
    static const std::vector<TableRow> rows = [] {
        std::vector<TableRow> out;
        std::ifstream in(kData + "layout_table.tsv");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::stringstream fields(line);
            std::string layout, params, code, hidden;
            std::getline(fields, layout, '\t');
            std::getline(fields, params, '\t');
            std::getline(fields, code, '\t');
            // If a line ends before this field, hidden stays empty and yields an empty set.
            std::getline(fields, hidden, '\t');
            TableRow row{layout, SplitNames(params), {}, SplitNames(hidden)};
            // A "-" means that the row posts nothing. Other text must begin with a number, as
            // std::stoi throws otherwise.
            if (code != "-") row.posts.push_back(std::stoi(code));
            out.push_back(row);
        }
        return out;
    }();
    return rows;
}

std::vector<std::string> FreeParams() {
    std::vector<std::string> names;
    std::ifstream in(kData + "layout_free_params.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') names.push_back(line);
    }
    return names;
}

// Holds a full parameter table, an initially empty window and a list of posted codes. SetAll
// brings the flags to a known state, and Active or Inactive then gives exactly what a call has
// changed.
class Layouts : public ::testing::Test {
  protected:
    Layouts() { BuildParamTable(params); }

    void SetAll(bool active) {
        for (auto& [name, rec] : params) rec.active = active;
    }
    std::set<std::string> Active() const {
        std::set<std::string> names;
        for (const auto& [name, rec] : params) {
            if (rec.active) names.insert(name);
        }
        return names;
    }
    std::set<std::string> Inactive() const {
        std::set<std::string> names;
        for (const auto& [name, rec] : params) {
            if (!rec.active) names.insert(name);
        }
        return names;
    }

    FakeLayoutControls controls;
    ParamMap params;
    bool ioTabShown = true;
    std::vector<int> posted;
    // The target works on the members above, so a test sees the effects of a call in them
    // directly. It is declared last because members are initialised in order of declaration.
    LayoutTarget target{controls, params, ioTabShown, [this](int code) { posted.push_back(code); }};
};

TEST_F(Layouts, TheCopyOfTheTableHasItsEightyRowsAndNamesOnlyKnownParameters) {
    // Stops the test at a wrong count, as the comparisons below would mean little with an
    // incomplete file.
    ASSERT_EQ(Table().size(), 80u);
    std::set<std::string> named;
    for (const TableRow& row : Table()) {
        named.insert(row.params.begin(), row.params.end());
        named.insert(row.offWhenHidden.begin(), row.offWhenHidden.end());
    }
    EXPECT_EQ(named.size(), 116u);
    const std::vector<std::string> free = FreeParams();
    // The 116 named and 63 free parameters add up to 179. As their union must also equal the
    // registered names, no parameter can be in both groups.
    ASSERT_EQ(free.size(), 63u);
    std::set<std::string> all(named);
    all.insert(free.begin(), free.end());
    std::set<std::string> registered;
    for (const auto& [name, rec] : params) registered.insert(name);
    // Every name of the table is a parameter of the catalogue; with the free ones, all 179.
    EXPECT_EQ(all, registered);
    // The program's table has the same layouts, no more: a row the copy lacks would be tested by
    // nothing below.
    std::set<std::string> layouts;
    for (const TableRow& row : Table()) layouts.insert(row.layout);
    std::set<std::string> programs;
    for (const LayoutRow& row : LayoutTable()) programs.insert(std::string(row.layout));
    EXPECT_EQ(programs, layouts);
    // The sets above drop duplicates, so the sizes are compared as well to notice a layout listed
    // twice.
    EXPECT_EQ(LayoutTable().size(), Table().size());
}

// Each row: hidden, exactly its parameters and further ones go inactive and nothing is posted;
// shown, exactly its parameters go active and its code, if any, is posted once.
TEST_F(Layouts, EachRowSetsExactlyItsParametersAndPostsItsCode) {
    for (const TableRow& row : Table()) {
        SCOPED_TRACE(row.layout);
        controls.AddControl(row.layout);

        // All parameters start active, so the inactive ones after the call are exactly those that
        // hiding switched off.
        SetAll(true);
        posted.clear();
        SetLayoutVisible(target, row.layout, false);
        std::set<std::string> off(row.params);
        off.insert(row.offWhenHidden.begin(), row.offWhenHidden.end());
        EXPECT_EQ(Inactive(), off);
        EXPECT_TRUE(posted.empty());
        EXPECT_FALSE(controls.controls[row.layout].visible);

        // Now the reverse: all start inactive, so the active ones are exactly those that showing
        // switched on. A parameter found only in offWhenHidden has to stay off.
        SetAll(false);
        SetLayoutVisible(target, row.layout, true);
        EXPECT_EQ(Active(), row.params);
        // The list was cleared before the hide, which posted nothing, so it can hold only what the
        // show posted.
        EXPECT_EQ(posted, row.posts);
        EXPECT_TRUE(controls.controls[row.layout].visible);
    }
}

TEST_F(Layouts, NoRowChangesTheParametersThatNoLayoutNames) {
    // Every other one active, so that a row that set or cleared one of them shows either way.
    const std::vector<std::string> free = FreeParams();
    for (std::size_t i = 0; i < free.size(); ++i) params.at(free[i]).active = i % 2 == 0;
    // Lists the names whose flag no longer fits the pattern of even positions active and odd ones
    // inactive. Comparing names rather than a count lets a failure say which parameters changed.
    const auto changed = [&] {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < free.size(); ++i) {
            if (params.at(free[i]).active != (i % 2 == 0)) names.push_back(free[i]);
        }
        return names;
    };
    for (const TableRow& row : Table()) {
        controls.AddControl(row.layout);
        // Hiding comes first and again after showing, so the change is tried in both directions.
        // The flags are not reset between rows, so a parameter changed by one row may be reported
        // for later rows too.
        for (const bool show : {false, true, false}) {
            SetLayoutVisible(target, row.layout, show);
            EXPECT_EQ(changed(), std::vector<std::string>{})
                << row.layout << (show ? " shown" : " hidden");
        }
    }
}

TEST_F(Layouts, ATableNameTheSkinLacksChangesNothing) {
    SetAll(true);
    // No control was added, so the window has neither layout. A parameter switched off by hiding
    // would appear in Inactive(), and a code sent by showing would appear in posted.
    SetLayoutVisible(target, "ServiceGroupBox", false);
    SetLayoutVisible(target, "IO1GroupBox", true);
    EXPECT_TRUE(Inactive().empty());
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(controls.visibilityCalls.empty());
}

TEST_F(Layouts, ANameOfTheSkinButNotOfTheTableOnlyChangesItsVisibility) {
    const char* names[] = {"ModeHorizontalLayout3", "ActivateHorizontalLayout1",
                           "ActivateHorizontalLayout1.2", "ActivateHorizontalLayout6.1",
                           "ServiceHorizontalLayout6", "IOLayout1.4", "IOLayout2.4", "IOLayout3.4",
                           "ServerTab", "IOTab", "WirelessTab", "GlobalTab", "EquimentTab",
                           // case counts
                           "servicegroupbox"};
    // One parameter starts inactive, so that switching everything on would be noticed as well as
    // switching something off.
    params.at("LORA ver").active = false;
    const std::set<std::string> before = Inactive();
    for (const char* name : names) {
        controls.AddControl(name);
        SetLayoutVisible(target, name, true);
        SetLayoutVisible(target, name, false);
        EXPECT_FALSE(controls.controls[name].visible) << name;
    }
    EXPECT_EQ(Inactive(), before);
    EXPECT_TRUE(posted.empty());
    // Shows that a name outside the table did not add a record to the map.
    EXPECT_EQ(params.size(), 179u);
}

TEST_F(Layouts, ALayoutWithoutParametersKeepsTheMapAsItWas) {
    controls.AddControl("ModeHorizontalLayout6");
    // A full copy is taken before the calls. The sizes are compared first, so that going through
    // the copy afterwards covers the whole map.
    const ParamMap before = params;
    SetLayoutVisible(target, "ModeHorizontalLayout6", false);
    SetLayoutVisible(target, "ModeHorizontalLayout6", true);
    ASSERT_EQ(params.size(), before.size());
    for (const auto& [name, rec] : before) EXPECT_EQ(params.at(name).active, rec.active) << name;
}

TEST_F(Layouts, ShowingAGroupBoxTwicePostsTwiceAndHidingNeverPosts) {
    controls.AddControl("ActivateGroupBox");
    SetLayoutVisible(target, "ActivateGroupBox", true);
    // The layout is already visible here, yet its code 1 is posted again: posting follows the
    // call, not a change of visibility. The hide that follows leaves the list at two entries.
    SetLayoutVisible(target, "ActivateGroupBox", true);
    SetLayoutVisible(target, "ActivateGroupBox", false);
    EXPECT_EQ(posted, (std::vector<int>{1, 1}));
}

TEST_F(Layouts, TheLastCallSetsAParameterThatTwoLayoutsHold) {
    controls.AddControl("ModeHorizontalLayout1");
    controls.AddControl("ModeHorizontalLayout1.1");
    SetLayoutVisible(target, "ModeHorizontalLayout1", true);
    // Both layouts hold "Modem'sID number", and hiding the second switches it off although the
    // first is still shown. No count of showing layouts is kept. "PhoneNO." is not in the second
    // layout and stays active.
    SetLayoutVisible(target, "ModeHorizontalLayout1.1", false);
    EXPECT_FALSE(params.at("Modem'sID number").active);
    EXPECT_TRUE(params.at("PhoneNO.").active);
    SetLayoutVisible(target, "ModeHorizontalLayout1", true);
    EXPECT_TRUE(params.at("Modem'sID number").active);
}

// --- UpdateIOTab ------------------------------------------------------------------------------

TEST_F(Layouts, TheIoTabIsShownWhileOneControlLineShowsNone) {
    struct Case {
        const char* what;
        int io1, io2, io3;  // selections; items {"None", "none", "DIO1", "DIO2"}
        bool shown;
    };
    // The comparison is with the exact text "None": item 1, "none", does not count, nor does the
    // empty text of selection -1. In the last case the second line alone shows "None", which is
    // enough.
    const Case cases[] = {
        {"first None", 0, 2, 3, true},  {"last None", 3, 2, 0, true},
        {"all None", 0, 0, 0, true},    {"none is None", 2, 3, 2, false},
        {"lower case", 1, 1, 1, false}, {"nothing selected", -1, -1, -1, false},
        {"one empty", -1, 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> items = {"None", "none", "DIO1", "DIO2"};
        controls.AddCombo("I/O1 control", items, c.io1);
        controls.AddCombo("I/O2 control", items, c.io2);
        controls.AddCombo("I/O3 control", items, c.io3);
        controls.AddControl("IOTab");
        // Starts at the opposite of the expected value, so the check fails if the call leaves the
        // flag alone.
        ioTabShown = !c.shown;
        UpdateIOTab(target);
        EXPECT_EQ(ioTabShown, c.shown);
        EXPECT_EQ(controls.controls["IOTab"].visible, c.shown);
    }
    EXPECT_TRUE(posted.empty());
}

TEST_F(Layouts, TheIoTabStaysAsItWasWhenAControlLineIsMissing) {
    for (const char* missing : {"I/O1 control", "I/O2 control", "I/O3 control"}) {
        SCOPED_TRACE(missing);
        // Removes the controls of the round before, so that exactly one of the three lines is
        // missing in each round.
        controls.controls.clear();
        for (const char* name : {"I/O1 control", "I/O2 control", "I/O3 control"}) {
            // The two lines that remain show "None", which would be enough to show the tab if all
            // three existed. Flag and header start hidden and must stay so.
            if (std::string(name) != missing) controls.AddCombo(name, {"None"}, 0);
        }
        controls.AddControl("IOTab");
        controls.controls["IOTab"].visible = false;
        ioTabShown = false;
        UpdateIOTab(target);
        EXPECT_FALSE(ioTabShown);
        EXPECT_FALSE(controls.controls["IOTab"].visible);
    }
}

TEST_F(Layouts, TheIoTabFlagFollowsEvenWithoutTheHeader) {
    for (const char* name : {"I/O1 control", "I/O2 control", "I/O3 control"}) {
        // Item 1 is "DIO1" on each line, so no line shows "None" and the flag must go from true to
        // false. There is no "IOTab" control here, so the flag cannot depend on the header being
        // found.
        controls.AddCombo(name, {"None", "DIO1"}, 1);
    }
    UpdateIOTab(target);
    EXPECT_FALSE(ioTabShown);
}

}  // namespace
}  // namespace catalogue
