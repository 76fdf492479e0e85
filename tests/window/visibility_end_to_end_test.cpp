// The visibility rules in the real window, over its serial port and work thread, against the
// simulated terminal: each work mode and each activation method that the terminal lists shows
// the fields of that mode and hides the others, "Save" writes only fields that are shown, and a
// server count of 0 is refused where the terminal does not allow it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "tests/support/scripted_message_boxes.h"
#include "tests/window/terminal_window_fixture.h"
#include "toolkit/combo.h"
#include "toolkit/tab_layout.h"
#include "window/lang_text.h"

namespace windowtest {
namespace {

constexpr int kPort = 201;

class VisibilityEndToEnd : public TerminalWindowTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenWindow(kPort));
        ASSERT_NO_FATAL_FAILURE(OpenPortAndLogIn());
    }

    // "Load" with the terminal holding these values (by command); returns once the listing is
    // shown and every refresh code it caused has run.
    void Load(const std::vector<std::pair<std::string, std::string>>& values) {
        for (const auto& [command, value] : values) {
            ASSERT_TRUE(terminal.SetValue(command, value)) << command;
        }
        const std::size_t reads = Reads();
        // Writes of an earlier "Save" may still be going out.
        ASSERT_TRUE(PumpUntil([&] { return Enabled("Load"); }, std::chrono::seconds(60)));
        Click("Load");
        ASSERT_TRUE(PumpUntil([&] {
            if (Reads() <= reads || !Enabled("Load")) return false;
            for (const auto& [command, value] : values) {
                bool stored = false;
                for (const auto& [name, rec] : frame->params) {
                    if (SameCommand(rec.atCommand, command) && rec.value == value) stored = true;
                }
                if (!stored) return false;
            }
            return true;
        })) << frame->logEdit->GetText();
        Pump();
    }
    // Commands compare without regard to letter case, as the terminal takes them.
    static bool SameCommand(const std::string& a, const std::string& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }
    std::size_t Reads() const { return Received("AT+SHOW\r\n"); }
    bool Shown(const std::string& name) const {
        const toolkit::CControlUI* control = Find(name);
        EXPECT_NE(control, nullptr) << name;
        return control != nullptr && control->IsSelfVisible();
    }
    // Shown on its page: the control and every container up to its tab page, and the page's tab
    // in the strip. Which page is selected does not matter.
    bool ShownOnItsPage(const toolkit::CControlUI* control) const {
        const auto* pages = FindAs<toolkit::CTabLayoutUI>("switch");
        for (; control != nullptr; control = control->GetParent()) {
            if (control->GetParent() == pages) {
                const int page = pages->GetItemIndex(const_cast<toolkit::CControlUI*>(control));
                return page >= 0 && frame->tabGroups[page].shown;
            }
            if (!control->IsSelfVisible()) return false;
        }
        return false;
    }
};

// A column of the work-mode table: the value the terminal lists, and each layout, header and
// tab flag it decides ('S' shown, 'H' hidden).
struct ModeCase {
    const char* value;
    const char* layouts;  // the rows below, in order
    const char* tabs;     // `shown` of ServerTab, WirelessTab, GlobalTab, EquimentTab
};
const char* const kModeRows[] = {
    "ModeHorizontalLayout1",
    "ModeHorizontalLayout1.1",
    "ModeHorizontalLayout1.2",
    "ModeLayout1.1",
    "ModeLayout1.2",
    "DtumanageGroupBox",
    "bindingCenterGroupBox",
    "ActivateGroupBox",
    "ServiceGroupBox",
    "HttpLayout",
    "MQTTLayout",
    "ServerTab",
    "WirelessTab",
    "GlobalTab",
    "EquimentTab",
};
const ModeCase kModes[] = {
    {"PROT", "SSSHHSSSSHHSSSS", "SSSS"},   {"DCUDP", "SHHHHSSSSHHSSSS", "SSSS"},
    {"DCTCP", "SHHHHSSSSHHSSSS", "SSSS"},  {"TRNS", "HHHHHSSHSHHHHHH", "HHHH"},
    {"SMSCLI", "HHHSSHHHSHHHHSS", "HHSS"}, {"SMSSER", "HHHHSHSHSHHHHSS", "HHSS"},
    {"HTTP", "HHHHHSSSSSHSSSS", "SSSS"},   {"MTCP/MRTU", "SSSHHSSSSHHSSSS", "SSSS"},
    {"MQTT", "HHHHHSSSSHSSSSS", "SSSS"},
};

TEST_F(VisibilityEndToEnd, EachWorkModeShowsItsFieldsAndSaveWritesOnlyShownOnes) {
    // Per mode: where its writes start in the terminal's command log, and the commands of the
    // fields that were shown.
    std::vector<std::pair<std::size_t, std::set<std::string>>> saves;
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.value);
        Load({{"AT+PROMODE", mode.value}, {"AT+ACTI", "AUTO"}});
        for (std::size_t i = 0; i < std::size(kModeRows); ++i) {
            EXPECT_EQ(Shown(kModeRows[i]), mode.layouts[i] == 'S') << kModeRows[i];
        }
        const int tabs[] = {1, 4, 5, 6};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(frame->tabGroups[tabs[i]].shown, mode.tabs[i] == 'S') << tabs[i];
        }

        // Every text field of the work-mode and server pages gets a new text; "Save" writes
        // only those the user can see.
        std::set<std::string> shown;
        for (const auto& [name, rec] : frame->params) {
            if (rec.controlType != "Edit" || rec.atCommand.empty() || rec.tabGroup > 1) continue;
            toolkit::CControlUI* control = Find(name);
            if (control == nullptr) continue;
            control->SetText("9" + rec.value);
            if (ShownOnItsPage(control)) shown.insert(rec.atCommand);
        }
        saves.emplace_back(terminal.CommandCount(), shown);
        Click("Save");
    }
    // Queued behind the last writes: once it is read, every write has been made.
    Load({{"AT+PROMODE", "PROT"}});
    const std::vector<std::string> commands = terminal.Commands();
    std::size_t writes = 0;
    for (std::size_t mode = 0; mode < saves.size(); ++mode) {
        SCOPED_TRACE(kModes[mode].value);
        const std::size_t end = mode + 1 < saves.size() ? saves[mode + 1].first : commands.size();
        for (std::size_t i = saves[mode].first; i < end; ++i) {
            const std::string& c = commands[i];
            const std::size_t equals = c.find('=');
            if (equals == std::string::npos) continue;
            ++writes;
            EXPECT_TRUE(saves[mode].second.count(c.substr(0, equals))) << c << " is not shown";
        }
    }
    EXPECT_GT(writes, 0u);
}

TEST_F(VisibilityEndToEnd, ACustomProtocolFollowsTheDeviceModelAndTheRegistration) {
    struct Case {
        const char* model;
        const char* registration;
        const char* rows;  // the work-mode rows, then ModeHorizontalLayout4, 5, 7, 8
        int height;
    };
    const Case cases[] = {
        {"CLI", "1",
         "HHHHHSSSSHHSSSS"
         "SHSS",
         185},
        {"CLI", "0",
         "HHHHHSSSSHHSSSS"
         "SHHH",
         110},
        {"SVR", "1",
         "HHHHHSHSHHHSSSS"
         "HSHH",
         110},
    };
    const char* const own[] = {"ModeHorizontalLayout4", "ModeHorizontalLayout5",
                               "ModeHorizontalLayout7", "ModeHorizontalLayout8"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.registration);
        Load({{"AT+PROMODE", "CUST"}, {"AT+DEVMODE", c.model}, {"At+ENHRT", c.registration}});
        for (std::size_t i = 0; i < std::size(kModeRows); ++i) {
            EXPECT_EQ(Shown(kModeRows[i]), c.rows[i] == 'S') << kModeRows[i];
        }
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Shown(own[i]), c.rows[std::size(kModeRows) + i] == 'S') << own[i];
        }
        EXPECT_EQ(Find("ModeGroupBox")->GetFixedHeight(), c.height);
    }
}

// Columns of the activation table that the terminal's "AUTO" to "DIO" choose (work mode PROT,
// whose activation box is shown).
struct ActivateCase {
    const char* value;
    const char* io;  // "IOactivationmethods": "0" one input line, "1" control lines
    const char* rows;
    int height;
};
const char* const kActivateRows[] = {
    "ActivateHorizontalLayout1",   "ActivateHorizontalLayout2",     "ActivateHorizontalLayout3",
    "ActivateHorizontalLayout4",   "ActivateHorizontalLayout7",     "ActivateHorizontalLayout8",
    "ActivateHorizontalLayout9",   "ActivateHorizontalLayout5",     "ActivateHorizontalLayout6",
    "ActivateHorizontalLayout6.1", "ActivateHorizontalLayout6.1.2",
};
const ActivateCase kMethods[] = {
    {"AUTO", "0", "HHHHHHHHHHH", 60},  {"SMSD", "0", "SHHHHSHHHSS", 110},
    {"CTRL", "0", "SHHHSHHHHHH", 85},  {"DATA", "0", "HSSHHHHHHHH", 110},
    {"MIXD", "0", "SSSHSSSHHSS", 185}, {"DIO", "0", "HHHSHHHSHHH", 110},
    {"DIO", "1", "HHHSHHHHSSH", 135},
};

TEST_F(VisibilityEndToEnd, EachActivationMethodShowsItsFields) {
    for (const ActivateCase& method : kMethods) {
        SCOPED_TRACE(std::string(method.value) + " " + method.io);
        Load({{"AT+PROMODE", "PROT"}, {"AT+ACTI", method.value}, {"AT+IOACTMTH", method.io}});
        for (std::size_t i = 0; i < std::size(kActivateRows); ++i) {
            EXPECT_EQ(Shown(kActivateRows[i]), method.rows[i] == 'S') << kActivateRows[i];
        }
        EXPECT_EQ(Find("ActivateGroupBox")->GetFixedHeight(), method.height);
        // The parameters of hidden rows are out of the write-back.
        EXPECT_EQ(frame->params.at("SMSActivationNO.").active, method.rows[5] == 'S');
    }
}

TEST_F(VisibilityEndToEnd, AServerCountOf0IsRefusedOnAK7m24AndTakenOnAK3m24) {
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService service(&boxes);
    Load({{"AT+PROMODE", "PROT"}, {"AT+SVRCNT", "2"}});
    ASSERT_EQ(frame->params.at("Device Type").value.find("K3m24"), std::string::npos);
    auto* count = FindAs<toolkit::CComboUI>("ThePPPauthentication");
    ASSERT_EQ(count->GetText(), "2");
    count->SelectItem(0);
    Pump();
    ASSERT_EQ(boxes.CallCount(), 1u);
    EXPECT_EQ(boxes.Calls()[0].request.text, window::GetLangText("Notify", "ServerCount", ""));
    EXPECT_EQ(boxes.Calls()[0].request.caption, "K7m24");
    EXPECT_EQ(count->GetCurSel(), 1);
    // The count of 1 then shows the main and the secondary server.
    EXPECT_TRUE(Shown("ServiceHorizontalLayout0"));
    EXPECT_TRUE(Shown("ServiceHorizontalLayout1"));
    EXPECT_FALSE(Shown("ServiceHorizontalLayout2"));
    EXPECT_EQ(Find("ServiceGroupBox")->GetFixedHeight(), 110);

    terminal.SetValue("Device Type:", "K3m24-G");
    Load({{"AT+SVRCNT", "3"}});
    count->SelectItem(0);
    Pump();
    EXPECT_EQ(boxes.CallCount(), 1u);
    EXPECT_EQ(count->GetCurSel(), 0);
    for (int row = 0; row <= 5; ++row) {
        EXPECT_FALSE(Shown("ServiceHorizontalLayout" + std::to_string(row))) << row;
    }
    EXPECT_TRUE(Shown("ServiceHorizontalLayout6"));
    EXPECT_EQ(Find("ServiceGroupBox")->GetFixedHeight(), 60);
}

}  // namespace
}  // namespace windowtest
