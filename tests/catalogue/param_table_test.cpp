// The built table against an independent copy of the terminal's parameter table
// (data/param_table.tsv, in the table's own notation: R and B prefix forms, E/C/L kinds, "–").

#include "catalogue/param_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace catalogue {
namespace {

const std::string kNone = "\xE2\x80\x93";  // the table's "–"

struct TableRow {
    int number = 0;
    std::string name;
    std::string command;
    std::string prefixForm;  // "R", "B", kNone, or the prefix written out with "\r\n" escapes
    std::string kind;        // "E", "C", "L" or kNone
    int tab = 0;
};

// Each literal backslash-r-backslash-n becomes CR LF and everything else is copied, so the eight
// characters `\r\nAPN:` give six bytes. The step of 3 plus the loop's own increment passes over
// the whole escape. Near the end of the text compare() sees fewer than four characters and finds
// no match, so a cut-off escape stays as written.
std::string Unescape(const std::string& written) {
    std::string out;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written.compare(i, 4, "\\r\\n") == 0) {
            out += "\r\n";
            i += 3;
        } else {
            out += written[i];
        }
    }
    return out;
}

// For a row named "APN", R gives "\r\nAPN:" and B gives "APN:". A cell that is neither R, B nor
// the dash counts as a prefix written out.
std::string ExpectedPrefix(const TableRow& row) {
    if (row.prefixForm == "R") return "\r\n" + row.name + ":";
    if (row.prefixForm == "B") return row.name + ":";
    if (row.prefixForm == kNone) return "";
    return Unescape(row.prefixForm);
}

// The dash gives the empty kind, but so does an unknown letter; such a typo in the data shows up
// as a wrong count in the tally.
std::string ExpectedKind(const TableRow& row) {
    if (row.kind == "E") return "Edit";
    if (row.kind == "C") return "Combobox";
    if (row.kind == "L") return "Line";
    return "";
}

// The file is read once, on the first call, and the tests share the result. If it can't be opened
// the loop ends at once and the table is empty, which the check for 179 rows reports.
const std::vector<TableRow>& Table() {
    static const std::vector<TableRow> rows = [] {
        std::vector<TableRow> out;
        std::ifstream in(std::string(K7_SOURCE_DIR) + "/tests/catalogue/data/param_table.tsv");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> cells;
            std::stringstream fields(line);
            // getline yields no cell after a trailing tab, so a line whose last cell is empty has
            // five cells and counts as malformed.
            for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
            if (cells.size() != 6) {
                ADD_FAILURE() << "malformed table line: " << line;
                continue;
            }
            TableRow row;
            // stoi throws when the cell doesn't start with a number; the static then stays unset
            // and the next call reads the file again.
            row.number = std::stoi(cells[0]);
            row.name = cells[1];
            // Only the command is translated here; prefixForm and kind keep the dash, which
            // ExpectedPrefix and ExpectedKind resolve later.
            row.command = cells[2] == kNone ? "" : cells[2];
            row.prefixForm = cells[3];
            row.kind = cells[4];
            row.tab = std::stoi(cells[5]);
            out.push_back(row);
        }
        return out;
    }();
    return rows;
}

// Prefix form, kind and tab counts, as the table states them.
struct Tally {
    std::map<std::string, int> forms;  // "R", "B", "written", "empty"
    std::map<std::string, int> kinds;  // controlType
    std::map<int, int> tabs;
    bool operator==(const Tally&) const = default;
};

// Each of the three groups adds up to the 179 rows (71 + 45 + 62 + 1 for the forms), so moving a
// row from one class to another changes two numbers.
const Tally kStatedCounts = {
    {{"R", 71}, {"B", 45}, {"written", 62}, {"empty", 1}},
    {{"Edit", 99}, {"Combobox", 75}, {"Line", 4}, {"", 1}},
    {{0, 46},
     {1, 16},
     {2, 9},
     {3, 44},
     {4, 10},
     {5, 15},
     {6, 8},
     {7, 11},
     {8, 6},
     {9, 13},
     {100, 1}},
};

// Works back from the finished prefix to its form. A prefix written out in the table that happens
// to equal the R or B form would count as that form here, but as "written" in the tally of the
// data file.
std::string FormOf(const std::string& name, const std::string& prefix) {
    if (prefix.empty()) return "empty";
    if (prefix == "\r\n" + name + ":") return "R";
    if (prefix == name + ":") return "B";
    return "written";
}

void PrintTo(const Tally& t, std::ostream* os) {
    for (const auto& [k, n] : t.forms) *os << k << ":" << n << " ";
    for (const auto& [k, n] : t.kinds) *os << "'" << k << "':" << n << " ";
    for (const auto& [k, n] : t.tabs) *os << "tab" << k << ":" << n << " ";
}

ParamMap Built() {
    ParamMap params;
    BuildParamTable(params);
    return params;
}

TEST(ParamTableData, CopyOfTheTableHoldsItsStatedCounts) {
    const auto& rows = Table();
    ASSERT_EQ(rows.size(), 179u);
    std::set<std::string> names;
    Tally tally;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Numbers run from 1 without gaps, so the row at index 0 carries 1 and a lost or swapped
        // line is noticed.
        EXPECT_EQ(rows[i].number, static_cast<int>(i) + 1);
        names.insert(rows[i].name);
        const std::string& form = rows[i].prefixForm;
        ++tally.forms[form == "R" || form == "B" ? form : form == kNone ? "empty" : "written"];
        ++tally.kinds[ExpectedKind(rows[i])];
        ++tally.tabs[rows[i].tab];
    }
    EXPECT_EQ(names.size(), 179u) << "names must all differ";
    EXPECT_EQ(tally, kStatedCounts);
}

TEST(ParamTable, EveryRowReadsBackAsTheTableGivesIt) {
    const ParamMap params = Built();
    // Equal sizes, together with every name being found below, rule out extra entries in the built
    // map.
    EXPECT_EQ(params.size(), Table().size());
    for (const TableRow& row : Table()) {
        SCOPED_TRACE("row " + std::to_string(row.number) + " \"" + row.name + "\"");
        const auto it = params.find(row.name);
        ASSERT_NE(it, params.end());
        const ParamRec& rec = it->second;
        EXPECT_EQ(rec.atCommand, row.command);
        EXPECT_EQ(rec.listingPrefix, ExpectedPrefix(row));
        EXPECT_EQ(rec.controlType, ExpectedKind(row));
        EXPECT_EQ(rec.tabGroup, row.tab);
        EXPECT_EQ(rec.value, "");
        EXPECT_EQ(rec.active, row.name != "LORA ver") << "only \"LORA ver\" starts inactive";
    }
}

// Compares the built map with the constants alone, so it still checks something when the data file
// can't be read.
TEST(ParamTable, BuiltMapHoldsTheStatedCounts) {
    Tally tally;
    for (const auto& [name, rec] : Built()) {
        ++tally.forms[FormOf(name, rec.listingPrefix)];
        ++tally.kinds[rec.controlType];
        ++tally.tabs[rec.tabGroup];
    }
    EXPECT_EQ(tally, kStatedCounts);
}

}  // namespace
}  // namespace catalogue
