// The real skins of both languages hold every control that the visibility rules look up: a name
// missing there would silently switch its rule off.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/window/window_fixture.h"

namespace windowtest {
namespace {

std::set<std::string> RuleNames() {
    const std::string page = ReadFile(kSourceDir + "/tests/window/data/rules_page.xml");
    std::set<std::string> names;
    const std::string mark = "name=\"";
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at)) {
        at += mark.size();
        const std::size_t end = page.find('"', at);
        if (end == std::string::npos) break;
        names.insert(page.substr(at, end - at));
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
