// The four texts of a DIO line that depend on its data format: emptied while the drop-down shows
// another format than the stored one, restored while it shows the stored one.

#include "catalogue/dio_data_format.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/param_table.h"
#include "tests/catalogue/fake_layout_controls.h"

namespace catalogue {
namespace {

// These are the endings of parameter names, spelled as BuildParamTable registers them. The fixture
// finds each record with at(), so an ending the table lacks fails in the setup, before a test
// runs.
const char* const kRoles[] = {"query command", "output control result", "high level information",
                              "low level information"};

std::string Dependant(int line, const char* role) {
    return "DIO" + std::to_string(line) + " " + role;
}
std::string Format(int line) {
    return "1The DIO" + std::to_string(line) + " data format";
}

// Each line starts with selection 0 and stored index "0", so the two agree. The controls hold
// "typed ..." and the parameters "stored ...", which lets a test tell an untouched text from a
// restored one and from an emptied one.
class DioDataFormat : public ::testing::Test {
  protected:
    DioDataFormat() {
        BuildParamTable(params);
        for (int line = 1; line <= 3; ++line) {
            controls.AddCombo(Format(line), {"ASCII", "HEX", "Modbus"}, 0);
            params.at(Format(line)).value = "0";
            for (const char* role : kRoles) {
                const std::string name = Dependant(line, role);
                params.at(name).value = "stored " + name;
                controls.AddControl(name, "typed " + name);
            }
        }
    }
    // The subscript inserts an empty control for a missing name and would then read "". For an
    // erased control, check the map with count() instead.
    std::string Text(int line, const char* role) {
        return controls.controls[Dependant(line, role)].text;
    }
    // All four texts of a line: "" for emptied, "stored" or "typed" by what they hold.
    void ExpectLine(int line, const std::string& state) {
        for (const char* role : kRoles) {
            const std::string text = Text(line, role);
            const std::string expected = state.empty() ? "" : state + " " + Dependant(line, role);
            EXPECT_EQ(text, expected) << Dependant(line, role);
        }
    }

    FakeLayoutControls controls;
    ParamMap params;
};

TEST_F(DioDataFormat, TheSelectionAgainstTheStoredIndexEmptiesOrRestores) {
    struct Case {
        const char* what;
        int selection;
        const char* stored;
        bool emptied;
    };
    // The stored text is read as a number and compared with the selection: "2ab" and "  +2" count
    // as 2, and "" as 0. The stored "7" is not pulled back to the last item, 2, so it differs from
    // selection 2 and empties the texts.
    const Case cases[] = {
        {"the stored format", 2, "2", false},
        {"another format", 1, "2", true},
        {"nothing selected, stored -1", -1, "-1", false},
        {"nothing selected, stored 0", -1, "0", true},
        {"nothing selected, stored empty", -1, "", true},
        {"stored empty reads as item 0", 0, "", false},
        {"letters after the digits", 2, "2ab", false},
        {"leading blanks and a sign", 2, "  +2", false},
        {"stored beyond the last item", 2, "7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controls.controls[Format(2)].selection = c.selection;
        params.at(Format(2)).value = c.stored;
        // Typed again for each case, since the result of the case before would otherwise satisfy
        // the next one even if the call did nothing.
        for (const char* role : kRoles) controls.SetControlText(Dependant(2, role), "typed");
        OnDioDataFormat(controls, params, 2);
        ExpectLine(2, c.emptied ? "" : "stored");
    }
    // The other lines are not touched.
    ExpectLine(1, "typed");
    ExpectLine(3, "typed");
}

TEST_F(DioDataFormat, ReturningToTheStoredFormatLosesTheTypedTexts) {
    controls.controls[Format(1)].selection = 1;
    OnDioDataFormat(controls, params, 1);
    ExpectLine(1, "");
    // Selection 1 against the stored 0 has emptied the texts. What is typed now goes into the
    // controls only, so the return to selection 0 overwrites "new" with the stored values.
    for (const char* role : kRoles) controls.SetControlText(Dependant(1, role), "new");
    controls.controls[Format(1)].selection = 0;
    OnDioDataFormat(controls, params, 1);
    ExpectLine(1, "stored");
}

TEST_F(DioDataFormat, ALineNumberOutsideOneToThreeChangesNothing) {
    for (int line : {0, -1, 4, 10}) {
        controls.controls[Format(1)].selection = 1;
        OnDioDataFormat(controls, params, line);
    }
    for (int line = 1; line <= 3; ++line) ExpectLine(line, "typed");
    EXPECT_EQ(params.size(), 179u);
}

TEST_F(DioDataFormat, AMissingDropDownRestoresTheTexts) {
    controls.controls.erase(Format(3));
    // A missing drop-down reports selection -1, which differs from the stored 2. The expected
    // restore therefore shows that a missing drop-down is treated differently from one with
    // nothing selected.
    params.at(Format(3)).value = "2";
    OnDioDataFormat(controls, params, 3);
    ExpectLine(3, "stored");
}

TEST_F(DioDataFormat, AMissingDependantIsPassedOverAndTheOthersAreSet) {
    controls.controls.erase(Dependant(1, "output control result"));
    controls.controls[Format(1)].selection = 2;
    OnDioDataFormat(controls, params, 1);
    EXPECT_EQ(Text(1, "query command"), "");
    EXPECT_EQ(Text(1, "high level information"), "");
    EXPECT_EQ(Text(1, "low level information"), "");
    EXPECT_EQ(controls.controls.count(Dependant(1, "output control result")), 0u);
}

TEST_F(DioDataFormat, AControlWithoutItsParameterIsPassedOver) {
    params.erase(Dependant(1, "query command"));
    controls.controls[Format(1)].selection = 2;
    OnDioDataFormat(controls, params, 1);
    // The selection 2 against the stored 0 empties the line, but this control keeps its typed
    // text: even emptying needs the parameter's record.
    EXPECT_EQ(Text(1, "query command"), "typed DIO1 query command");
    EXPECT_EQ(Text(1, "low level information"), "");
}

TEST_F(DioDataFormat, StoredValuesAreNeverChanged) {
    // Selection 1 differs from the stored 0, so the controls are emptied while the records must
    // keep their values, from which a later restore is made.
    controls.controls[Format(2)].selection = 1;
    OnDioDataFormat(controls, params, 2);
    EXPECT_EQ(params.at(Format(2)).value, "0");
    for (const char* role : kRoles) {
        EXPECT_EQ(params.at(Dependant(2, role)).value, "stored " + Dependant(2, role));
    }
}

}  // namespace
}  // namespace catalogue
