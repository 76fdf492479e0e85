// The real skins of both languages hold every control that the visibility rules look up: a name
// missing there would silently switch its rule off.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/window/window_fixture.h"

namespace windowtest {
namespace {

std::set<std::string> RuleNames() {
    std::ifstream in(kSourceDir + "/tests/window/data/rules_page.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    std::set<std::string> names;
    const std::regex name("name=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), name);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

using RulesSkin = FrameTest;

TEST_F(RulesSkin, BothSkinsHoldEveryControlTheRulesLookUp) {
    const std::set<std::string> names = RuleNames();
    ASSERT_GT(names.size(), 100u);
    for (const std::string& skin : {kEnglishSkin, kChineseSkin}) {
        SCOPED_TRACE(skin);
        Open(skin, skin == kEnglishSkin ? 0 : 1);
        for (const std::string& name : names) EXPECT_NE(Find(name), nullptr) << name;
        Close();
    }
}

}  // namespace
}  // namespace windowtest
