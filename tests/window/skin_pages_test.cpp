// The parameter pages of both skins as the window builds them: every parameter that the window
// shows has its control, of the kind its conversions need, on the page of its tab, the secrets
// are hidden while typed, and the drop-downs start without a choice. The XML itself is checked
// by scripts/check-skins.py; this is what the toolkit made of it.
#include <gtest/gtest.h>

#include "catalogue/param_table.h"
#include "tests/window/window_fixture.h"
#include "toolkit/combo.h"
#include "toolkit/edit.h"
#include "toolkit/tab_layout.h"

namespace windowtest {
namespace {

struct SkinRow {
    const char* name;
    const std::string* folder;
    int language;
};

void PrintTo(const SkinRow& row, std::ostream* os) {
    *os << row.name;
}

class SkinPages : public FrameTest, public ::testing::WithParamInterface<SkinRow> {
  protected:
    void SetUp() override { Open(*GetParam().folder, GetParam().language); }

    // Whether control stands on page tab of the tab layout "switch".
    bool OnPage(toolkit::CControlUI* control, int tab) const {
        auto* pages = FindAs<toolkit::CTabLayoutUI>("switch");
        if (pages == nullptr || tab < 0 || tab >= pages->GetCount()) return false;
        const toolkit::CControlUI* page = pages->GetItemAt(tab);
        for (const toolkit::CControlUI* c = control; c != nullptr; c = c->GetParent()) {
            if (c == page) return true;
        }
        return false;
    }
};

// The switch pictures that show each data-route parameter, bit by bit.
const std::map<std::string, std::vector<std::string>> kSwitches = {
    {"EL transmit channel", {"Lora2COM", "COM2Lora", "Lora2GPRS", "GPRS2Lora"}},
    {"EL transmit channel_Z", {"Zigbee2COM", "COM2Zigbee", "Zigbee2GPRS", "GPRS2Zigbee"}},
    {"EL transmit channel_G",
     {"GPS2COM", "COM2GPS", "GPS2GPRS", "GPRS2GPS", "GPRS2COM", "COM2GPRS"}},
};

TEST_P(SkinPages, EveryParameterHasItsControlOnItsTab) {
    catalogue::ParamMap params;
    catalogue::BuildParamTable(params);
    int edits = 0, combos = 0, switches = 0;
    for (const auto& [name, rec] : params) {
        SCOPED_TRACE(name);
        if (name == "LORA ver" || name == "Device Type") {
            // Only remembered or only deciding which tabs show: no control.
            EXPECT_EQ(Find(name), nullptr);
            continue;
        }
        if (rec.controlType == catalogue::kLine) {
            for (const std::string& bit : kSwitches.at(name)) {
                toolkit::CControlUI* control = Find(bit);
                ASSERT_NE(control, nullptr) << bit;
                EXPECT_TRUE(OnPage(control, rec.tabGroup)) << bit;
                EXPECT_NE(control->GetBkImage().find("disable"), std::string::npos) << bit;
                ++switches;
            }
            continue;
        }
        toolkit::CControlUI* control = Find(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(OnPage(control, rec.tabGroup));
        if (rec.controlType == catalogue::kCombobox) {
            auto* combo = dynamic_cast<toolkit::CComboUI*>(control);
            ASSERT_NE(combo, nullptr);
            EXPECT_GT(combo->GetCount(), 0);
            EXPECT_EQ(combo->GetCurSel(), -1);
            ++combos;
        } else {
            EXPECT_NE(dynamic_cast<toolkit::CEditUI*>(control), nullptr);
            ++edits;
        }
    }
    // The catalogue's counts: 99 edits, 75 drop-downs, the fourteen switches.
    EXPECT_EQ(edits, 99);
    EXPECT_EQ(combos, 75);
    EXPECT_EQ(switches, 14);
}

TEST_P(SkinPages, SecretsAreHiddenWhileTyped) {
    for (const char* name : {"Password", "MQTT Password", "DTU SMS configure password",
                             "Sms Daemon Password", "On-line data", "Offline data"}) {
        auto* edit = FindAs<toolkit::CEditUI>(name);
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_TRUE(edit->IsPasswordMode()) << name;
    }
    // A field that is no secret shows what is typed.
    auto* apn = FindAs<toolkit::CEditUI>("Access Point Name");
    ASSERT_NE(apn, nullptr);
    EXPECT_FALSE(apn->IsPasswordMode());
}

INSTANTIATE_TEST_SUITE_P(Languages, SkinPages,
                         ::testing::Values(SkinRow{"English", &kEnglishSkin, 0},
                                           SkinRow{"Chinese", &kChineseSkin, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace windowtest
