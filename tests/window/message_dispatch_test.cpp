// The window's set-up and its message dispatch: start-up state, messages with and without a
// handler, the caption test, the system commands and closing.
#include <gtest/gtest.h>

#include "catalogue/param_table.h"
#include "exchange/commands.h"
#include "exchange/messages.h"
#include "serial/serial_messages.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/scripted_process_starter.h"
#include "tests/support/wait.h"
#include "tests/window/window_fixture.h"
#include "toolkit/button.h"
#include "toolkit/combo.h"
#include "window/lang_text.h"
#include "window/window_messages.h"

namespace windowtest {
namespace {

// Drives one frame, opened by the fixture, with sent and posted window messages and checks what
// each leaves behind: control states, parameter values, log text, or an entry in frame->defaulted,
// where messages that go on to default processing are recorded. A test changes ports or the skin
// folder before it calls Open(), because the window takes them in while it is set up. The effect
// of SendMessage can be checked as soon as it returns, while posted texts and the timer need
// PumpUntil first. The last tests end the window by system command, by WM_CLOSE or by Close(),
// with and without a work thread running.
constexpr int kLogLimit = 300000;  // characters the log view holds
// Serves as the upper bound when queued texts are dropped: three of them shown with their pauses
// would take at least 300 ms, so even one pause is enough to fail that test.
constexpr int kLogPauseMs = 100;   // before each append

using namespace platform;

using Dispatch = FrameTest;

// Reads the state that Open() leaves, so the group change the window posts to itself has to be
// served by then. Only the version line comes later, and the test waits for it at the end.
TEST_F(Dispatch, CreatingTheWindowSetsUpItsStartState) {
    Open();
    EXPECT_EQ(frame->GetRegisteredClassName(), "K7M24");
    EXPECT_EQ(frame->GetRegisteredClassStyle(), CS_DBLCLKS);
    // The title differs from the class name in the case of one letter, K7m24 against K7M24, and
    // both are compared exactly.
    EXPECT_EQ(frame->GetTitle(), "K7m24");
    // No system caption or border; system menu, minimise and maximise boxes stay.
    EXPECT_EQ(frame->GetStyle(), (WS_OVERLAPPEDWINDOW & ~(WS_CAPTION | WS_THICKFRAME)) |
                                     WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE);
    EXPECT_EQ(frame->GetIconFile(), kEnglishSkin + "/icon108.png");
    // The frame keeps its own pointers to these controls. Comparing them with a lookup by name
    // shows that each points into the tree that was just built.
    EXPECT_EQ(frame->closeButton, Find("closebtn"));
    EXPECT_EQ(frame->maxButton, Find("maxbtn"));
    EXPECT_EQ(frame->restoreButton, Find("restorebtn"));
    EXPECT_EQ(frame->minButton, Find("minbtn"));
    // An assertion, because the lines below dereference the pointer.
    ASSERT_NE(frame->logEdit, nullptr);
    EXPECT_EQ(frame->logEdit, Find("richedit"));
    EXPECT_EQ(frame->logEdit->GetLimitText(), kLogLimit);
    for (int i = 0; i < window::kTabCount; ++i) {
        // Index i has to mean the same tab in both arrays, so the order of the names counts as
        // well as their presence.
        EXPECT_EQ(frame->tabGroups[i].name, window::kTabNames[i]);
        EXPECT_TRUE(frame->tabGroups[i].shown);
    }
    // The number of entries in the parameter map right after set-up. AConfirmedWriteStoresItsValue
    // compares with the same number to show that no entry was added.
    EXPECT_EQ(frame->params.size(), 179u);
    EXPECT_FALSE(frame->commandExchange.replyEvent.IsSet());
    EXPECT_FALSE(frame->commandExchange.stopEvent.IsSet());
    EXPECT_EQ(frame->commandExchange.CurrentJobType(), exchange::JOB_NONE);
    EXPECT_EQ(frame->commandExchange.TimeoutFactor(), 1);
    // The posted group change: commands and "Login" off, port choices on, logged out.
    for (const char* name : {"Load", "Save", "quit", "Login"}) {
        EXPECT_FALSE(Find(name)->IsEnabled()) << name;
    }
    for (const char* name : {"SerialPort", "BaudRate1", "Checkcode", "Open"}) {
        EXPECT_TRUE(Find(name)->IsEnabled()) << name;
    }
    EXPECT_FALSE(frame->commandExchange.DeviceLoggedIn());
    EXPECT_EQ(Find("DeviceState")->GetText(),
              window::GetLangText("SetDeviceState", "szLoginOff", ""));
    // The port list with its first port chosen; the first tab selected.
    EXPECT_EQ(FindAs<toolkit::CComboUI>("SerialPort")->GetText(), "COM3");
    EXPECT_TRUE(FindAs<toolkit::COptionUI>("WorkMode")->IsSelected());
    // The one-shot timer fills in the version line.
    EXPECT_TRUE(PumpUntil([&] { return frame->InitValueRuns() == 1; }));
    // Checked only after the timer has run. The text itself is left open, so a new version number
    // does not break the test.
    EXPECT_FALSE(Find("Ver")->GetText().empty());
}

TEST_F(Dispatch, AnEmptyPortListLeavesNoPortChosen) {
    // Has to come before Open(), which fills the drop-down from this list. With no items the
    // selection must be -1, since 0 would be the index of an item that does not exist.
    ports.clear();
    Open();
    auto* combo = FindAs<toolkit::CComboUI>("SerialPort");
    EXPECT_EQ(combo->GetCount(), 0);
    EXPECT_EQ(combo->GetCurSel(), -1);
}

// A message that the frame must leave to default processing. The name becomes part of the test's
// name, so it has to be unique among the rows and hold only letters, digits or underscores.
struct DefaultRow {
    const char* name;
    UINT msg;
};

// The row's name in test listings.
void PrintTo(const DefaultRow& row, std::ostream* os) {
    *os << row.name;
}

class ToDefaultProcessing : public FrameTest, public ::testing::WithParamInterface<DefaultRow> {};

TEST_P(ToDefaultProcessing, GoesOnToDefaultProcessing) {
    Open();
    // Drops what set-up has recorded, so that the comparison below sees this one message alone.
    frame->defaulted.clear();
    EXPECT_EQ(frame->SendMessage(GetParam().msg, 5, 7), 0);
    // 5 and 7 differ, so swapped or lost parameters show up. Comparing the whole list also fails
    // when the message is passed on twice.
    EXPECT_EQ(frame->defaulted, (std::vector<TestFrame::Message>{{GetParam().msg, 5, 7}}));
}

INSTANTIATE_TEST_SUITE_P(Messages, ToDefaultProcessing,
                         ::testing::Values(DefaultRow{"Unused084F", 0x084F},
                                           DefaultRow{"SerialBreak", serial::WM_SERIAL_BREAK},
                                           DefaultRow{"SerialCts", serial::WM_SERIAL_CTS},
                                           DefaultRow{"SerialError", serial::WM_SERIAL_ERROR},
                                           DefaultRow{"SerialRing", serial::WM_SERIAL_RING},
                                           DefaultRow{"SerialRxFlag", serial::WM_SERIAL_RXFLAG},
                                           DefaultRow{"Timer", WM_TIMER}),
                         [](const auto& info) { return std::string(info.param.name); });

// The record is cleared once and checked once at the end, so a single message of the whole run
// that goes on to default processing fails the test.
TEST_F(Dispatch, HandledMessagesDoNotReachDefaultProcessing) {
    Open();
    frame->defaulted.clear();
    EXPECT_EQ(frame->SendMessage(exchange::WM_ENABLE_GROUP, 0, 99), 1);
    EXPECT_EQ(frame->SendMessage(exchange::WM_ADD_LOG, 0, 0), 0);
    EXPECT_EQ(frame->SendMessage(WM_NCHITTEST, 0, MakePointParam(700, 700)), HTCLIENT);
    EXPECT_EQ(frame->SendMessage(exchange::WM_PARAMS_READ, 0, 0), 0);
    EXPECT_EQ(frame->SendMessage(window::WM_PARAM_REFRESH, window::REFRESH_DEBUG_LEVEL, 0), 0);
    char bytes[] = "x";
    // The length travels in lParam. It is 1 here, so the array's terminating zero is not counted
    // as received.
    EXPECT_EQ(frame->SendMessage(serial::WM_SERIAL_DATA, reinterpret_cast<WPARAM>(bytes), 1), 0);
    // Without a dialog service the file dialogs are cancelled.
    EXPECT_EQ(frame->SendMessage(window::WM_SAVE_TO_FILE, 5, 7), 0);
    EXPECT_EQ(frame->SendMessage(window::WM_LOAD_FROM_FILE, 5, 7), 0);
    EXPECT_TRUE(frame->defaulted.empty());
}

TEST_F(Dispatch, ChangeLanguageRunsTheSwitchAndGoesOnToDefaultProcessing) {
    // Declared before the scope object that holds its address, so it is destroyed after it. While
    // installed, it records the program start that the language switch asks for.
    testsupport::ScriptedProcessStarter starter;
    testsupport::ScopedProcessStarter installed(&starter);
    Open();
    // The choice itself (the posted switch message stays queued: it is sent below).
    FindAs<toolkit::CComboUI>("Language")->SelectItem(1);
    frame->defaulted.clear();
    frame->SendMessage(window::WM_CHANGE_LANGUAGE, 0, 0);
    // One path means that the switch ran once, from the message sent above. The one that
    // SelectItem posted has not been served.
    EXPECT_EQ(starter.Paths().size(), 1u);
    EXPECT_TRUE(frame->Defaulted(window::WM_CHANGE_LANGUAGE));
}

TEST_F(Dispatch, AddLogAppendsAPostedTextAndIgnoresANullOne) {
    Open();
    frame->commandExchange.PostLogText("posted line\r\n");
    // The text is posted and appended after a pause, so the test has to serve the queue until the
    // log holds something.
    EXPECT_TRUE(PumpUntil([&] { return frame->logEdit->GetTextLength() > 0; }));
    EXPECT_EQ(frame->logEdit->GetText(), "posted line\r\n");
    // A zero wParam is the missing text. The 42 in lParam must not lead to an append, so the log
    // stays as it was.
    EXPECT_EQ(frame->SendMessage(exchange::WM_ADD_LOG, 0, 42), 0);
    EXPECT_EQ(frame->logEdit->GetText(), "posted line\r\n");
}

TEST_F(Dispatch, ReceivedBytesGoToTheReplyMatcher) {
    Open();
    // The awaited reply is armed before the bytes arrive, as it is when a command has just been
    // sent.
    frame->commandExchange.ArmReply(exchange::JOB_VERSION);
    char bytes[] = "+VER: 1.2\r\n";
    // 11 is the length of the reply with its carriage return and line feed, without the
    // terminating zero.
    frame->SendMessage(serial::WM_SERIAL_DATA, reinterpret_cast<WPARAM>(bytes), 11);
    EXPECT_EQ(
        frame->commandExchange.ReadReceived([](std::string_view t) { return std::string(t); }),
        "+VER: 1.2\r\n");
}

TEST_F(Dispatch, ParamsReadParsesTheReceivedListing) {
    Open();
    // WM_PARAMS_READ carries no data of its own: the handler takes the listing from the exchange's
    // received text, so that has to be filled first.
    frame->commandExchange.ReplaceReceived(testsupport::FullListing());
    EXPECT_EQ(frame->SendMessage(exchange::WM_PARAMS_READ, 0, 0), 0);
    for (const auto& [name, value] : testsupport::FullListingValues()) {
        // at() throws for a name that is not in the map, so a missing parameter fails the test
        // instead of being added by the lookup.
        EXPECT_EQ(frame->params.at(std::string(name)).value, value) << name;
    }
}

TEST_F(Dispatch, AConfirmedWriteStoresItsValue) {
    Open();
    // The first key will do for the test, which then does not depend on a particular parameter
    // name.
    const std::string name = frame->params.begin()->first;
    exchange::WorkerJob write = exchange::WriteJob(name, "AT+X", "new value");
    // The message carries a pointer to a job on this stack. That works because SendMessage returns
    // only after the message has been handled; a posted message could outlive the job.
    frame->SendMessage(exchange::WM_JOB_RESULT, exchange::JOB_WRITE,
                       reinterpret_cast<LPARAM>(&write));
    EXPECT_EQ(frame->params.at(name).value, "new value");
    // A job that names no parameter (the clock) adds none.
    exchange::WorkerJob clock = exchange::WriteJob("", "AT+EXCCLK", "x");
    frame->SendMessage(exchange::WM_JOB_RESULT, exchange::JOB_WRITE,
                       reinterpret_cast<LPARAM>(&clock));
    // A plain operator[] with the empty name would insert an entry and make this 180.
    EXPECT_EQ(frame->params.size(), 179u);
}

// --- Caption test ---------------------------------------------------------------------------

constexpr const char* kCaptionSkin = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="1400,300" caption="0,0,100,400">
  <VerticalLayout>
    <HorizontalLayout name="bar" height="40">
      <Label name="title" width="100"/>
      <Button name="button" width="50"/>
      <Option name="option" width="50"/>
      <Text name="text" width="50"/>
      <Edit name="edit" width="50"/>
      <Control width="1000"/>
      <Label name="right" width="100"/>
    </HorizontalLayout>
    <Label name="body"/>
  </VerticalLayout>
</Window>)";

// One point and the hit-test answer expected there. Negative values lie left of or above the
// client area.
struct HitRow {
    const char* name;
    int x;  // client coordinates; the window lies at (100, 50) on the screen
    int y;
    LRESULT result;
};

// The row's name in test listings.
void PrintTo(const HitRow& row, std::ostream* os) {
    *os << row.name;
}

class CaptionTest : public FrameTest, public ::testing::WithParamInterface<HitRow> {};

// WM_NCHITTEST carries screen coordinates, so the row's point is moved by the window's origin: the
// row Label at (10, 10) is sent as (110, 60).
TEST_P(CaptionTest, DragsOnlyWhereNoButtonOptionOrTextIs) {
    // Open() loads the skin, so the file has to be in the folder before it.
    folder.Write("skin.xml", kCaptionSkin);
    Open(folder.Path(""), 0, 100, 50);
    const HitRow& row = GetParam();
    EXPECT_EQ(frame->SendMessage(WM_NCHITTEST, 0, MakePointParam(100 + row.x, 50 + row.y)),
              row.result);
    EXPECT_TRUE(frame->defaulted.empty());
}

// Adding up the widths in the bar gives the x ranges: title 0 to 99, button 100 to 149, option 150
// to 199, text 200 to 249, edit 250 to 299, spacer 300 to 1299. The caption rectangle ends before
// x = 1300 (1400 less the margin of 100) and before y = 400, which is why 1299 still drags while
// 1300 and y = 400 do not.
INSTANTIATE_TEST_SUITE_P(
    Points, CaptionTest,
    ::testing::Values(HitRow{"Label", 10, 10, HTCAPTION}, HitRow{"Button", 120, 10, HTCLIENT},
                      HitRow{"Option", 170, 10, HTCLIENT}, HitRow{"Text", 220, 10, HTCLIENT},
                      HitRow{"Edit", 270, 10, HTCAPTION}, HitRow{"Spacer", 400, 39, HTCAPTION},
                      HitRow{"SpacerAtTheMargin", 1299, 10, HTCAPTION},
                      HitRow{"LabelBelowTheBar", 10, 100, HTCAPTION},
                      // Past the root's 300 pixels, still inside the caption rectangle.
                      HitRow{"NoControl", 10, 350, HTCLIENT},
                      // The last 100 pixels of the 1400-pixel client area are not caption.
                      HitRow{"LabelInTheMargin", 1300, 10, HTCLIENT},
                      HitRow{"LeftOfTheWindow", -5, 10, HTCLIENT},
                      HitRow{"AboveTheWindow", 10, -5, HTCLIENT},
                      HitRow{"BelowTheCaption", 10, 400, HTCLIENT}),
    [](const auto& info) { return std::string(info.param.name); });

// --- System commands and closing -------------------------------------------------------------

TEST_F(Dispatch, MaximisingSwapsTheMaxAndRestoreButtons) {
    Open();
    toolkit::CControlUI* max = frame->maxButton;
    toolkit::CControlUI* restore = frame->restoreButton;
    // The start state is asserted, because the swaps below mean nothing if the two buttons do not
    // begin this way.
    ASSERT_TRUE(max->IsSelfVisible());
    ASSERT_FALSE(restore->IsSelfVisible());
    frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_FALSE(max->IsSelfVisible());
    EXPECT_TRUE(restore->IsSelfVisible());
    // An unchanged state leaves both alone.
    restore->SetVisible(false);
    // The restore button was hidden by hand just before. If the repeated command ran the swap
    // again, the button would be visible now.
    frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(restore->IsSelfVisible());
    // Brings back the state that belongs to a maximised window, so that the restore command starts
    // from it.
    restore->SetVisible(true);
    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(frame->IsZoomed());
    EXPECT_TRUE(max->IsSelfVisible());
    EXPECT_FALSE(restore->IsSelfVisible());
    // A double click in the caption maximises, a second one restores.
    frame->SendMessage(WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(HTCAPTION), 0);
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(restore->IsSelfVisible());
    frame->SendMessage(WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(HTCAPTION), 0);
    EXPECT_FALSE(frame->IsZoomed());
    EXPECT_TRUE(max->IsSelfVisible());
    EXPECT_FALSE(restore->IsSelfVisible());
    // Minimising a window that is not maximised changes neither.
    frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(frame->IsIconic());
    EXPECT_TRUE(max->IsSelfVisible());
    EXPECT_FALSE(restore->IsSelfVisible());
}

TEST_F(Dispatch, MaximisingWithoutTheButtonsStillWorks) {
    // This skin has no control named maxbtn or restorebtn, so the frame's pointer stays null and
    // the command must not reach through it.
    folder.Write("skin.xml", kCaptionSkin);
    Open(folder.Path(""));
    ASSERT_EQ(frame->maxButton, nullptr);
    frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(frame->IsZoomed());
}

class CloseCommand : public FrameTest, public ::testing::WithParamInterface<WPARAM> {};

// A close by system command posts the quit but leaves both the window and its object alive, and no
// WM_CLOSE goes on to default processing.
TEST_P(CloseCommand, EndsTheLoopAndKeepsTheWindow) {
    Open();
    const HWND hwnd = frame->GetHWND();
    EXPECT_EQ(frame->SendMessage(WM_SYSCOMMAND, GetParam(), 0), 0);
    // Starts at -1, so that the 0 checked below can only come from the quit message.
    int code = -1;
    EXPECT_TRUE(TakeQuit(&code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_FALSE(Released());
    EXPECT_FALSE(frame->Defaulted(WM_CLOSE));
}

// The system ignores the low four bits; a close with them set must not destroy the window
// under the call that handles it.
INSTANTIATE_TEST_SUITE_P(SystemClose, CloseCommand,
                         ::testing::Values(SC_CLOSE, SC_CLOSE | 2, SC_CLOSE | 0xF),
                         [](const auto& info) { return "Command" + std::to_string(info.param); });

TEST_F(Dispatch, CloseFromOutsideDestroysTheWindowReleasesItAndEndsTheLoop) {
    Open();
    ASSERT_TRUE(frame->StartWorkThread());
    // Copied now, because the frame object is released along with its window and must not be read
    // after WM_CLOSE.
    const HWND hwnd = frame->GetHWND();
    frame->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(Released());
    EXPECT_TRUE(TakeQuit());
    // The object is gone by now, so the pointer is cleared to keep later code from using it.
    frame = nullptr;
}

// The result tells whether a thread is running, not whether the job was kept: the next test adds a
// job before the start, and the thread still picks it up.
TEST_F(Dispatch, AddingAJobTellsWhetherAWorkThreadRunsToTakeIt) {
    Open();
    using exchange::JOB_PIN;
    using exchange::MakeJob;
    // Before the work thread starts (as when it cannot be made), after it and once it stopped.
    EXPECT_FALSE(frame->commandExchange.AddJob(MakeJob(JOB_PIN)));
    ASSERT_TRUE(frame->StartWorkThread());
    EXPECT_TRUE(frame->commandExchange.AddJob(MakeJob(JOB_PIN)));
    frame->StopWorkThread();
    EXPECT_FALSE(frame->commandExchange.AddJob(MakeJob(JOB_PIN)));
}

TEST_F(Dispatch, DestroyingTheWindowObjectDoesNotWaitOnAHandOverOfTheWorkThread) {
    Open();
    // A queued job makes the work thread send its busy notice, which this thread never serves.
    frame->commandExchange.AddJob(exchange::MakeJob(exchange::JOB_VERSION));
    ASSERT_TRUE(frame->StartWorkThread());
    // WaitUntil gets no pump, so the sent message stays pending and the work thread stays blocked
    // in its send. If Close() simply waited for that thread, each would wait for the other.
    ASSERT_TRUE(testsupport::WaitUntil([] { return (QueueStatus() & QS_SENDMESSAGE) != 0; }));
    const auto start = std::chrono::steady_clock::now();
    Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(Dispatch, DestroyingTheWindowObjectFreesTheLogTextsStillQueued) {
    Open();
    for (int i = 0; i < 3; ++i) frame->commandExchange.PostLogText("never shown\r\n");
    const auto start = std::chrono::steady_clock::now();
    Close();
    // Freed without their pause: nothing is shown any more.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLogPauseMs));
    // No posted message may be left in this thread's queue, since a log text still there would
    // never be freed.
    EXPECT_EQ(QueueStatus() & QS_POSTMESSAGE, 0u);
}

}  // namespace
}  // namespace windowtest
