// The notification dispatch: clicks, tab headers, drop-down choices and focus changes.
#include <gtest/gtest.h>

#include <cctype>

#include "exchange/commands.h"
#include "exchange/messages.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/window/window_fixture.h"
#include "toolkit/button.h"
#include "toolkit/combo.h"
#include "toolkit/edit.h"
#include "window/lang_text.h"
#include "window/window_messages.h"

namespace windowtest {
namespace {

using exchange::WorkerJob;

// Raises control notifications on an open window and checks what follows: jobs in the exchange's
// queue, refresh codes, posted messages, log text or message boxes. SetUp() opens the window for
// every test, and Control() adds the controls that the skin does not have, so each name can be
// tried. Raise() hands the notification straight to the paint manager, whether or not the control
// is enabled. Jobs() and Refreshes() both empty what they read, so a second call shows only what
// came in between. Jobs() relies on no work thread running, as that thread would take the jobs
// first.
class Dispatcher : public FrameTest {
  protected:
    void SetUp() override {
        Open();
        // Set after Open(), so it does not cover what is served during set-up. From here on the
        // refresh messages are found in frame->refreshes, where Refreshes() reads them.
        frame->holdRefreshes = true;
    }
    // A control of that name, added to the tree when the skin has none.
    template <class T = toolkit::CButtonUI>
    toolkit::CControlUI* Control(const std::string& name) {
        // A control the skin already has is returned whatever its class; T matters only for one
        // that is created here.
        if (toolkit::CControlUI* found = Find(name)) return found;
        auto* control = new T;
        control->SetName(name);
        EXPECT_TRUE(
            dynamic_cast<toolkit::CContainerUI*>(frame->paintManager.GetRoot())->Add(control));
        return control;
    }
    void Raise(const char* type, toolkit::CControlUI* sender) {
        // No mouse input is involved, so a button that is disabled while logged out, such as Load,
        // can be raised as well.
        frame->paintManager.SendNotify(sender, type);
    }
    void ClickOn(const std::string& name) { Raise(toolkit::kNotifyClick, Control(name)); }
    std::vector<WorkerJob> Jobs() {
        std::vector<WorkerJob> jobs;
        WorkerJob job;
        while (frame->commandExchange.PopJob(job)) jobs.push_back(job);
        return jobs;
    }
    // The refresh codes that reached the window, as (code, argument).
    std::vector<std::pair<WPARAM, LPARAM>> Refreshes() {
        // Refresh codes are posted, so they reach the frame only once the queue is served.
        Pump();
        std::vector<std::pair<WPARAM, LPARAM>> codes;
        for (const TestFrame::Message& m : frame->refreshes) codes.emplace_back(m.wParam, m.lParam);
        // Without this a later call would return the earlier codes again, and tests that call it
        // after each step would fail.
        frame->refreshes.clear();
        return codes;
    }
};

// A button name with the one job its click must queue. The command is compared as it stands,
// including letter case and line end.
struct JobRow {
    const char* button;
    std::int32_t type;
    const char* command;
};

// The row's name in test listings.
void PrintTo(const JobRow& row, std::ostream* os) {
    *os << row.button;
}

class ClickQueues : public Dispatcher, public ::testing::WithParamInterface<JobRow> {};

TEST_P(ClickQueues, TheButtonsCommand) {
    ClickOn(GetParam().button);
    // The whole queue is compared, so a second job fails too. The last two fields, parameter name
    // and value, have to be empty for these commands.
    EXPECT_EQ(Jobs(), (std::vector<WorkerJob>{{GetParam().type, GetParam().command, "", ""}}));
}

// The prefix is written at+, At+ or AT+ depending on the button, and the rows keep that spelling.
// For the raw rows the command is the control's name plus the line end: xAT+LID=5 is sent with its
// leading x.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ClickQueues,
    ::testing::Values(JobRow{"Load", exchange::JOB_READ_ALL, "AT+SHOW\r\n"},
                      JobRow{"RestoreFactory", exchange::JOB_FACTORY, "AT+FACTORY\r\n"},
                      JobRow{"READFILELOG", exchange::JOB_READ_LOG, "at+READFILELOG\r\n"},
                      JobRow{"CPIN", exchange::JOB_PIN, "At+CPIN?\r\n"},
                      JobRow{"CSQ", exchange::JOB_SIGNAL, "At+CSQ\r\n"},
                      JobRow{"GetVer", exchange::JOB_VERSION, "At+VER\r\n"},
                      JobRow{"quit", exchange::JOB_QUIT, "at+quit\r\n"},
                      // A name holding "AT+" anywhere is sent whole as a command.
                      JobRow{"AT+CSQ", exchange::JOB_RAW, "AT+CSQ\r\n"},
                      JobRow{"xAT+LID=5", exchange::JOB_RAW, "xAT+LID=5\r\n"}),
    [](const auto& info) {
        std::string name = info.param.button;
        // Test names may hold only letters, digits and underscores, so AT+CSQ becomes AT_CSQ,
        // which stays distinct from the row CSQ. The cast is needed because isalnum must not be
        // given a negative char.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(Dispatcher, OtherNamesQueueNothing) {
    // LOAD and at+lower show that names and the AT+ mark are matched by letter case. SerialPort is
    // a control of the skin that has no click command.
    for (const char* name : {"at+lower", "Nothing", "LOAD", "", "SerialPort"}) ClickOn(name);
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(Dispatcher, SetTimeWritesThePcsClock) {
    ClickOn("SetTime");
    const std::vector<WorkerJob> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].jobType, exchange::JOB_WRITE);
    // AT+EXCCLK="dddd/dd/dd,dd:dd:dd",5 and the line end.
    const std::string pattern = "AT+EXCCLK=\"9999/99/99,99:99:99\",5\r\n";
    const std::string& command = jobs[0].command;
    // Asserted before the loop, which uses the same index in both strings.
    ASSERT_EQ(command.size(), pattern.size()) << command;
    // A 9 in the pattern stands for any digit, and every other character must match itself. Index
    // 11, the first after the opening quote, may be any digit, while the 5 before the line end is
    // fixed. This keeps the test independent of the current time.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '9') {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(command[i]))) << command;
        } else {
            EXPECT_EQ(command[i], pattern[i]) << command;
        }
    }
    // An empty name marks a write that belongs to no parameter, so its confirmation stores no
    // value in the map.
    EXPECT_TRUE(jobs[0].paramName.empty());
}

TEST_F(Dispatcher, QuitTurnsSettingModeOffAtOnce) {
    // Setting mode is switched on first, because the window starts logged out and the checks below
    // would hold even if the click did nothing.
    frame->SendMessage(exchange::WM_ENABLE_GROUP, 1, exchange::GROUP_SETTING_MODE);
    ClickOn("quit");
    Pump();
    // No device has answered here: the change follows from the click and the served queue alone.
    EXPECT_FALSE(Find("Load")->IsEnabled());
    EXPECT_TRUE(Find("Login")->IsEnabled());
    EXPECT_FALSE(frame->commandExchange.DeviceLoggedIn());
    EXPECT_EQ(Find("DeviceState")->GetText(),
              window::GetLangText("SetDeviceState", "szLoginOff", ""));
}

TEST_F(Dispatcher, FileButtonsPostTheirMessages) {
    testsupport::ScriptedFileDialogs dialogs;
    testsupport::ScopedFileDialogService installed(&dialogs);
    ClickOn("SaveToFile");
    ClickOn("LoadFromFile");
    // Posted: no dialog before the queue is served.
    EXPECT_TRUE(dialogs.Calls().empty());
    Pump();
    const auto calls = dialogs.Calls();
    // The order of the calls follows the order of the clicks, as posted messages are served in
    // turn. The count is asserted because both entries are read next.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, testsupport::ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(calls[1].kind, testsupport::ScriptedFileDialogs::Kind::Open);
    // Both cancelled.
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(Dispatcher, CaptionButtonsCommandTheWindow) {
    ClickOn("maxbtn");
    // The click takes effect through the queue, so it has to be served before the window's state
    // is read.
    Pump();
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(Find("restorebtn")->IsSelfVisible());
    ClickOn("restorebtn");
    Pump();
    EXPECT_FALSE(frame->IsZoomed());
    EXPECT_TRUE(Find("maxbtn")->IsSelfVisible());
    ClickOn("minbtn");
    Pump();
    EXPECT_TRUE(frame->IsIconic());
    // Shows that no quit was waiting before the close button is clicked, so the one taken below
    // belongs to that click.
    EXPECT_FALSE(TakeQuit());
    ClickOn("closebtn");
    int code = -1;
    EXPECT_TRUE(TakeQuit(&code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Released());
}

TEST_F(Dispatcher, OpenWithAPortThatCannotBeOpenedSaysSo) {
    ports = {"COM250"};
    // The window is already open, so changing ports alone would not reach the drop-down: the list
    // has to be read again.
    frame->EnumSerialPorts();
    FindAs<toolkit::CComboUI>("SerialPort")->SelectItem(0);
    ClickOn("Open");
    EXPECT_FALSE(frame->comPort.PortOpen());
    // Read without serving the queue: this text is in the log as soon as the click returns, unlike
    // the posted one in the login test below.
    EXPECT_EQ(frame->logEdit->GetText(), window::GetLangText("OnStartCom", "OpenError", "\r\n"));
}

TEST_F(Dispatcher, LoginSendsTheRequestAndAwaitsItsAnswer) {
    ClickOn("Login");
    // Login does not go through the job queue. The click itself makes it the current job, which is
    // why Jobs() finds nothing.
    EXPECT_EQ(frame->commandExchange.CurrentJobType(), exchange::JOB_LOGIN);
    EXPECT_TRUE(Jobs().empty());
    ASSERT_TRUE(PumpUntil([&] { return frame->logEdit->GetTextLength() > 0; }));
    EXPECT_EQ(frame->logEdit->GetText(), window::GetLangText("ComSend", "send", "") + ":+++\r\n");
}

// --- Drop-downs -----------------------------------------------------------------------------

struct RefreshRow {
    const char* name;
    WPARAM code;
    LPARAM argument;
};

// The row's name in test listings.
void PrintTo(const RefreshRow& row, std::ostream* os) {
    *os << row.name;
}

// Each row gives a drop-down and the code and argument its notification must post. Control() makes
// the drop-down when the skin has none of that name.
class ItemSelect : public Dispatcher, public ::testing::WithParamInterface<RefreshRow> {};

TEST_P(ItemSelect, PostsTheRefreshCodeOfTheDropDown) {
    Raise(toolkit::kNotifyItemSelect, Control<toolkit::CComboUI>(GetParam().name));
    EXPECT_EQ(Refreshes(),
              (std::vector<std::pair<WPARAM, LPARAM>>{{GetParam().code, GetParam().argument}}));
}

// Drop-downs that affect the same rows share a code: the four for DIO1 post 7, those for DIO2 post
// 8 and those for DIO3 post 9. Only code 16 uses the argument, where 1, 2 or 3 tells which data
// format was changed.
INSTANTIATE_TEST_SUITE_P(
    DropDowns, ItemSelect,
    ::testing::Values(RefreshRow{"Protocolmodel", 0, 0}, RefreshRow{"DeviceModel", 0, 0},
                      RefreshRow{"RegistrationAndHeart", 0, 0},
                      RefreshRow{"Transferprotocol", 0, 0}, RefreshRow{"ActivateMethod", 1, 0},
                      RefreshRow{"Debug Level", 2, 0}, RefreshRow{"ThePPPauthentication", 3, 0},
                      RefreshRow{"LCP ECHO", 4, 0}, RefreshRow{"EXFUN", 5, 0},
                      RefreshRow{"dtu is connect to dtu manage platform", 6, 0},
                      RefreshRow{"DIO2 workmode", 8, 0}, RefreshRow{"DIO2 reported methods", 8, 0},
                      RefreshRow{"DIO2 interface", 8, 0}, RefreshRow{"DIO2 protocol", 8, 0},
                      RefreshRow{"DIO1 workmode", 7, 0}, RefreshRow{"DIO1 reported methods", 7, 0},
                      RefreshRow{"DIO1 interface", 7, 0}, RefreshRow{"DIO1 protocol", 7, 0},
                      RefreshRow{"DIO3 workmode", 9, 0}, RefreshRow{"DIO3 reported methods", 9, 0},
                      RefreshRow{"DIO3 interface", 9, 0}, RefreshRow{"DIO3 protocol", 9, 0},
                      RefreshRow{"I/O selection", 10, 0}, RefreshRow{"I/O1 control", 11, 0},
                      RefreshRow{"I/O2 control", 12, 0}, RefreshRow{"I/O3 control", 13, 0},
                      RefreshRow{"DTU SMS configure fun", 14, 0},
                      RefreshRow{"1The DIO1 data format", 16, 1},
                      RefreshRow{"1The DIO2 data format", 16, 2},
                      RefreshRow{"1The DIO3 data format", 16, 3}, RefreshRow{"LORA Mode", 17, 0},
                      RefreshRow{"I/O2 Mode", 18, 0}, RefreshRow{"I/O1 Mode", 19, 0}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Blanks and slashes are not allowed in test names: I/O1 control becomes I_O1_control.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Code 1 comes first whatever is chosen. The first item adds 10, the second adds 11, 12 and 13 in
// that order, and the third adds no further code.
TEST_F(Dispatcher, IoActivationPostsItsFollowUpsByItsChoice) {
    auto* combo =
        dynamic_cast<toolkit::CComboUI*>(Control<toolkit::CComboUI>("IOactivationmethods"));
    for (const char* text : {"by I/O", "by control", "other"}) {
        auto* item = new toolkit::CListLabelElementUI;
        item->SetText(text);
        combo->Add(item);
    }
    using Codes = std::vector<std::pair<WPARAM, LPARAM>>;
    // Raised by hand while no item is selected, which must give code 1 alone.
    Raise(toolkit::kNotifyItemSelect, combo);
    EXPECT_EQ(Refreshes(), (Codes{{1, 0}}));
    combo->SelectItem(0);  // raises the notification itself
    EXPECT_EQ(Refreshes(), (Codes{{1, 0}, {10, 0}}));
    combo->SelectItem(1);
    EXPECT_EQ(Refreshes(), (Codes{{1, 0}, {11, 0}, {12, 0}, {13, 0}}));
    combo->SelectItem(2);
    EXPECT_EQ(Refreshes(), (Codes{{1, 0}}));
}

TEST_F(Dispatcher, OtherDropDownsPostNothing) {
    // protocolmodel differs from the row Protocolmodel only in its first letter, so it also shows
    // that the case of the name counts.
    for (const char* name : {"SerialPort", "BaudRate1", "Checkcode", "protocolmodel"}) {
        Raise(toolkit::kNotifyItemSelect, Control<toolkit::CComboUI>(name));
    }
    EXPECT_TRUE(Refreshes().empty());
    EXPECT_FALSE(frame->Defaulted(window::WM_CHANGE_LANGUAGE));
}

TEST_F(Dispatcher, TheLanguageDropDownPostsTheSwitch) {
    frame->defaulted.clear();
    FindAs<toolkit::CComboUI>("Language")->SelectItem(0);  // the current one: no change
    Pump();
    EXPECT_FALSE(frame->Defaulted(window::WM_CHANGE_LANGUAGE));
    // Raised directly, the same choice does post the switch. The test for an unchanged selection
    // therefore lies in the drop-down, not in the frame's handling of the notification.
    Raise(toolkit::kNotifyItemSelect, Find("Language"));
    Pump();
    EXPECT_TRUE(frame->Defaulted(window::WM_CHANGE_LANGUAGE));
    EXPECT_TRUE(Refreshes().empty());
}

// --- Focus ----------------------------------------------------------------------------------

TEST_F(Dispatcher, FocusOnTheNetworkModeAsksForItInSettingModeOnly) {
    toolkit::CControlUI* field = Control<toolkit::CEditUI>("FINDNETMODE");
    Raise(toolkit::kNotifySetFocus, field);
    // The window starts logged out, so gaining the focus must not queue a query yet.
    EXPECT_TRUE(Jobs().empty());
    frame->commandExchange.SetDeviceLoggedIn(true);
    Raise(toolkit::kNotifySetFocus, field);
    Raise(toolkit::kNotifySetFocus, field);
    const WorkerJob query{exchange::JOB_FIND_NET_MODE, "AT+FINDNETMODE\r\n", "", ""};
    // Two focus changes give two equal jobs: a query that is already waiting does not hold back
    // the next.
    EXPECT_EQ(Jobs(), (std::vector<WorkerJob>{query, query}));
    Raise(toolkit::kNotifyKillFocus, field);
    Raise(toolkit::kNotifySetFocus, Control<toolkit::CEditUI>("Other"));
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(Dispatcher, AServerAddressWithABlankRaisesTheNoticeAtEveryLossOfFocus) {
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService installed(&boxes);
    for (const char* name : {"Server's Ip", "Secondary Server's Ip", "Server2's Ip", "Server3's Ip",
                             "Server4's Ip", "Server5's Ip"}) {
        toolkit::CControlUI* edit = Control<toolkit::CEditUI>(name);
        edit->SetText("10.0.0.1");
        // The address without a blank must pass silently. Only the two losses of focus after the
        // next change raise a box.
        Raise(toolkit::kNotifyKillFocus, edit);
        edit->SetText("10.0. 0.1");
        Raise(toolkit::kNotifyKillFocus, edit);
        Raise(toolkit::kNotifyKillFocus, edit);
        // The notice leaves the text as typed, so the user can correct it.
        EXPECT_EQ(edit->GetText(), "10.0. 0.1");
    }
    // Another field with a blank raises nothing.
    toolkit::CControlUI* other = Control<toolkit::CEditUI>("Server6's Ip");
    other->SetText("a b");
    Raise(toolkit::kNotifyKillFocus, other);
    const std::vector<testsupport::ScriptedMessageBoxes::Call> calls = boxes.Calls();
    // Six fields with two notices each. A box for a clean address or for the field Server6's Ip
    // would raise the count, and showing the notice only once per text would halve it.
    ASSERT_EQ(calls.size(), 12u);
    EXPECT_EQ(calls[0].request.text, window::GetLangText("Notify", "IpNotice", ""));
    EXPECT_EQ(calls[0].request.caption, "K7m24");
    EXPECT_EQ(calls[0].request.owner, nullptr);
}

TEST_F(Dispatcher, OtherNotificationTypesDoNothing) {
    for (const char* type : {"windowinit", "textchanged", "tabselect", "Click", ""}) {
        // Load would queue a job and closebtn would end the loop if one of these types were taken
        // for a click. The capitalised Click shows that the type is compared exactly.
        Raise(type, Find("Load"));
        Raise(type, Find("closebtn"));
    }
    EXPECT_TRUE(Jobs().empty());
    EXPECT_FALSE(TakeQuit());
}

}  // namespace
}  // namespace windowtest
