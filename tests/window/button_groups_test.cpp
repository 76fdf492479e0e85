// The button groups of WM_ENABLE_GROUP, the setting-mode label and the help box.
#include <gtest/gtest.h>

#include "exchange/messages.h"
#include "tests/window/window_fixture.h"
#include "window/lang_text.h"

namespace windowtest {
namespace {

using exchange::WM_ENABLE_GROUP;

// Sends WM_ENABLE_GROUP to the frame and checks which controls it switches, which login state it
// stores and what becomes of the help box. The parameterised test sorts controls into commands,
// port choices and Login, and each GroupRow gives an Effect for each kind. It puts the controls in
// a known state, sends one message and compares them with Expected(). The Groups tests send
// several messages in a row or use a reduced skin, to show what must last and what may be absent.
const char* const kCommands[] = {
    "Save",   "Load",        "RestoreFactory", "LoadFromFile", "SaveToFile", "SetTime",
    "GetVer", "READFILELOG", "CPIN",           "CSQ",          "quit"};
// Where a group touches these, it sets them against its own state: they are disabled when it is
// switched on.
const char* const kPortChoices[] = {"Checkcode", "BaudRate1", "SerialPort"};

// What a group does to a kind of control.
enum class Effect { Untouched, On, Opposite };

// The row {1, 0, On, Opposite, Untouched, true} reads: group 0 switched on enables the commands,
// disables Login, leaves the port choices and stores the device as logged in.
struct GroupRow {
    const char* name;
    WPARAM wParam;
    LPARAM group;
    Effect commands;
    Effect login;
    Effect ports;
    bool setsDeviceState;
};

// The row's name in test listings.
void PrintTo(const GroupRow& row, std::ostream* os) {
    *os << row.name;
}

class EnableGroup : public FrameTest, public ::testing::WithParamInterface<GroupRow> {
  protected:
    void SetAll(bool enabled) {
        for (const char* name : kCommands) Find(name)->SetEnabled(enabled);
        for (const char* name : kPortChoices) Find(name)->SetEnabled(enabled);
        Find("Login")->SetEnabled(enabled);
    }
    // before matters only for Untouched: with on true, On gives true and Opposite false, whatever
    // the control was.
    static bool Expected(Effect effect, bool on, bool before) {
        switch (effect) {
            case Effect::On:
                return on;
            case Effect::Opposite:
                return !on;
            default:
                return before;
        }
    }
};

TEST_P(EnableGroup, SetsItsControlsAndNoOthers) {
    Open();
    const GroupRow& row = GetParam();
    // Only the value 1 means on; the row with 2 expects the same as the one with 0.
    const bool on = row.wParam == 1;
    // Both starting states are needed, as a group that sets a control to the value it already has
    // would look as if it left it alone.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "all enabled before" : "all disabled before");
        SetAll(before);
        // The opposite of what the group would store, so a change shows.
        frame->commandExchange.SetDeviceLoggedIn(!on);
        Find("DeviceState")->SetText("unchanged");
        // The answer is 1 for unknown groups too, so it does not tell whether anything was
        // switched.
        EXPECT_EQ(frame->SendMessage(WM_ENABLE_GROUP, row.wParam, row.group), 1);
        for (const char* name : kCommands) {
            EXPECT_EQ(Find(name)->IsEnabled(), Expected(row.commands, on, before)) << name;
        }
        for (const char* name : kPortChoices) {
            EXPECT_EQ(Find(name)->IsEnabled(), Expected(row.ports, on, before)) << name;
        }
        EXPECT_EQ(Find("Login")->IsEnabled(), Expected(row.login, on, before));
        if (row.setsDeviceState) {
            EXPECT_EQ(frame->commandExchange.DeviceLoggedIn(), on);
            EXPECT_EQ(Find("DeviceState")->GetText(),
                      window::GetLangText("SetDeviceState", on ? "szLoginOn" : "szLoginOff", ""));
        } else {
            // Still the opposite value stored before the message, so the group did not write it.
            EXPECT_EQ(frame->commandExchange.DeviceLoggedIn(), !on);
            EXPECT_EQ(Find("DeviceState")->GetText(), "unchanged");
        }
    }
}

using E = Effect;
// Groups 0 to 3 are covered on and off. The numbers 4, -1 and 1000000 lie outside them and must
// change nothing.
INSTANTIATE_TEST_SUITE_P(
    Groups, EnableGroup,
    ::testing::Values(
        GroupRow{"SettingModeOn", 1, 0, E::On, E::Opposite, E::Untouched, true},
        GroupRow{"SettingModeOff", 0, 0, E::On, E::Opposite, E::Untouched, true},
        GroupRow{"SettingModeTwoIsOff", 2, 0, E::On, E::Opposite, E::Untouched, true},
        GroupRow{"AllCommandsOn", 1, 1, E::On, E::On, E::Opposite, true},
        GroupRow{"AllCommandsOff", 0, 1, E::On, E::On, E::Opposite, true},
        GroupRow{"QueueIdleOn", 1, 2, E::On, E::Untouched, E::Untouched, false},
        GroupRow{"QueueIdleOff", 0, 2, E::On, E::Untouched, E::Untouched, false},
        GroupRow{"PortOpenOn", 1, 3, E::Untouched, E::On, E::Opposite, false},
        GroupRow{"PortOpenOff", 0, 3, E::Untouched, E::On, E::Opposite, false},
        GroupRow{"GroupFour", 1, 4, E::Untouched, E::Untouched, E::Untouched, false},
        GroupRow{"GroupMinusOne", 1, -1, E::Untouched, E::Untouched, E::Untouched, false},
        GroupRow{"GroupHuge", 0, 1000000, E::Untouched, E::Untouched, E::Untouched, false}),
    [](const auto& info) { return std::string(info.param.name); });

using Groups = FrameTest;

TEST_F(Groups, ReachingSettingModeHidesTheHelpForGood) {
    Open();
    toolkit::CControlUI* help = Find("helpGroupBox");
    // Switching the mode off before it was ever on must leave the help showing.
    frame->SendMessage(WM_ENABLE_GROUP, 0, exchange::GROUP_SETTING_MODE);
    EXPECT_TRUE(help->IsSelfVisible());
    frame->SendMessage(WM_ENABLE_GROUP, 1, exchange::GROUP_SETTING_MODE);
    EXPECT_FALSE(help->IsSelfVisible());
    frame->SendMessage(WM_ENABLE_GROUP, 0, exchange::GROUP_SETTING_MODE);
    // Neither kind of off message may bring the help back once it has been hidden.
    frame->SendMessage(WM_ENABLE_GROUP, 0, exchange::GROUP_ALL_COMMANDS);
    EXPECT_FALSE(help->IsSelfVisible());
}

TEST_F(Groups, JobsInSettingModeKeepLoginOffAndTheStateOn) {
    Open();
    frame->SendMessage(WM_ENABLE_GROUP, 1, exchange::GROUP_SETTING_MODE);
    // A running job disables the commands and its end enables them again. This group does not
    // touch Login or the stored state, so both keep what setting mode gave them.
    frame->SendMessage(WM_ENABLE_GROUP, 0, exchange::GROUP_QUEUE_IDLE);
    EXPECT_FALSE(Find("Load")->IsEnabled());
    frame->SendMessage(WM_ENABLE_GROUP, 1, exchange::GROUP_QUEUE_IDLE);
    EXPECT_TRUE(Find("Load")->IsEnabled());
    EXPECT_FALSE(Find("Login")->IsEnabled());
    EXPECT_TRUE(frame->commandExchange.DeviceLoggedIn());
}

TEST_F(Groups, MissingControlsAreSkipped) {
    // A skin with only some of the group's controls, without the state label.
    folder.Write("skin.xml", R"(<Window size="400,300"><VerticalLayout>
        <Button name="Load"/><Button name="Login"/>
        <GroupBox name="helpGroupBox"/></VerticalLayout></Window>)");
    // The skin has to be written before this call, which opens the window from that folder.
    Open(folder.Path(""));
    frame->SendMessage(WM_ENABLE_GROUP, 1, exchange::GROUP_SETTING_MODE);
    EXPECT_TRUE(Find("Load")->IsEnabled());
    EXPECT_FALSE(Find("Login")->IsEnabled());
    // The state is stored even though there is no label to show it.
    EXPECT_TRUE(frame->commandExchange.DeviceLoggedIn());
    // Without the label the help box is left as it was.
    EXPECT_TRUE(Find("helpGroupBox")->IsSelfVisible());
}

}  // namespace
}  // namespace windowtest
