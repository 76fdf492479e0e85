// The top-level window: creation through WM_CREATE, and the default handling that the main window
// leaves its system commands, its close and its caption clicks to.
#include <gtest/gtest.h>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using platform::HTCAPTION;
using platform::HTCLIENT;
using platform::SC_CLOSE;
using platform::SC_MAXIMIZE;
using platform::SC_MINIMIZE;
using platform::SC_RESTORE;

// WS_VISIBLE makes Create show the window without a ShowWindow call; WS_OVERLAPPEDWINDOW brings
// the caption and sizing frame that a later test takes away.
constexpr DWORD kStyle = platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE;

// Logs the messages that the tests follow and passes all but WM_CREATE and WM_USER on to the base
// class. The steps that the default handling starts by itself, such as a close after SC_CLOSE,
// come back through HandleMessage and so show up in the log in their order.
class TestWindow : public CWindowWnd {
  public:
    const char* GetWindowClassName() const override { return "K7M24"; }
    UINT GetClassStyle() const override { return platform::CS_DBLCLKS; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
            case platform::WM_CREATE:
                // The handle must already be set while WM_CREATE runs, since a window may use it
                // there; the other text would make the log comparison fail.
                log.push_back(GetHWND() != nullptr ? "create" : "create without handle");
                // As in Win32, -1 from WM_CREATE refuses the creation and 0 lets it go on.
                return failCreate ? -1 : 0;
            case platform::WM_SYSCOMMAND:
                log.push_back("syscommand:" + std::to_string(wParam));
                // Leaves the switch instead of returning, so the base class still carries out the
                // command after it is logged.
                break;
            case platform::WM_CLOSE:
                log.push_back("close");
                break;
            case platform::WM_DESTROY:
                log.push_back("destroy");
                break;
            case platform::WM_USER:
                log.push_back("user:" + std::to_string(wParam));
                return 0;
            default:
                break;
        }
        return CWindowWnd::HandleMessage(msg, wParam, lParam);
    }
    void OnFinalMessage(HWND hwnd) override {
        // By this point the window has let go of its handle; the old value is available only
        // through the parameter.
        log.push_back(GetHWND() == nullptr ? "final" : "final with handle");
        finalHandle = hwnd;
        // Must stay the last statement, because no member may be touched once the object is gone.
        // Only a window made with new may set the flag.
        if (deleteSelf) delete this;
    }
    std::vector<std::string> log;
    HWND finalHandle = nullptr;
    bool failCreate = false;
    bool deleteSelf = false;
};

TEST(WindowCreate, RunsWmCreateAndShowsAVisibleWindow) {
    TestWindow window;
    HWND hwnd = window.Create(nullptr, "K7m24", kStyle, 0, 0, 0, 1400, 800);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(window.GetHWND(), hwnd);
    EXPECT_TRUE(platform::IsWindow(hwnd));
    EXPECT_EQ(window.log, (std::vector<std::string>{"create"}));
    EXPECT_EQ(window.GetRegisteredClassName(), "K7M24");
    EXPECT_EQ(window.GetRegisteredClassStyle(), platform::CS_DBLCLKS);
    EXPECT_EQ(window.GetTitle(), "K7m24");
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(window.GetStyle(), kStyle);
    EXPECT_EQ(window.GetClientRect().right, 1400);
    EXPECT_EQ(window.GetClientRect().bottom, 800);
    // A window that already has a handle cannot be created a second time; the call gives null.
    EXPECT_EQ(window.Create(nullptr, "again", kStyle, 0, 0, 0, 10, 10), nullptr);
}

TEST(WindowCreate, FailedWmCreateGivesNoWindow) {
    TestWindow window;
    window.failCreate = true;
    EXPECT_EQ(window.Create(nullptr, "K7m24", kStyle, 0, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(window.GetHWND(), nullptr);
    EXPECT_FALSE(window.IsShown());
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running without a window. The corner
        // at 100, 50 is what the coordinate test counts from.
        ASSERT_NE(window.Create(nullptr, "K7m24", kStyle, 0, 100, 50, 1400, 800), nullptr);
        // Removes the "create" entry, so each test's log holds only what the test itself caused.
        window.log.clear();
    }
    TestWindow window;
};

// One step: the command to send and the state expected after it.
struct StateCase {
    WPARAM command;
    bool zoomed;
    bool iconic;
};

TEST_F(WindowTest, SystemCommandsChangeTheWindowState) {
    // The rows are one sequence on one window, so their order matters: each starts from the state
    // that the row before left. The first restore returns to maximised because the window was
    // maximised when it was minimised; the second returns to normal.
    const StateCase steps[] = {
        {SC_MAXIMIZE, true, false},
        {SC_MINIMIZE, false, true},  // minimised: not zoomed
        {SC_RESTORE, true, false},   // back to maximised
        {SC_RESTORE, false, false},
        {SC_MINIMIZE, false, true},
        {SC_RESTORE, false, false},
        {SC_MAXIMIZE | 0x2, true, false},  // low bits are the system's own
        {0xF010, true, false},             // SC_MOVE: nothing here
    };
    for (const StateCase& s : steps) {
        // The command is compared without its low four bits, so 0xF032 acts as SC_MAXIMIZE,
        // 0xF030. The last row expects a zoomed window only because the row before maximised it.
        EXPECT_EQ(window.SendMessage(platform::WM_SYSCOMMAND, s.command, 0), 0);
        EXPECT_EQ(window.IsZoomed(), s.zoomed) << std::hex << s.command;
        EXPECT_EQ(window.IsIconic(), s.iconic) << std::hex << s.command;
    }
}

TEST_F(WindowTest, CloseDestroysThenCallsTheFinalMessage) {
    // Kept for the checks below, as the window no longer knows its handle after the close.
    HWND hwnd = window.GetHWND();
    window.SendMessage(platform::WM_SYSCOMMAND, SC_CLOSE, 0);
    // One system command runs the whole chain before SendMessage returns: close, then destroy,
    // then the final message.
    EXPECT_EQ(window.log, (std::vector<std::string>{"syscommand:" + std::to_string(SC_CLOSE),
                                                    "close", "destroy", "final"}));
    EXPECT_EQ(window.finalHandle, hwnd);
    EXPECT_EQ(window.GetHWND(), nullptr);
    EXPECT_FALSE(platform::IsWindow(hwnd));
    // With the handle gone there is nothing to post to, so posting reports failure.
    EXPECT_FALSE(window.PostMessage(platform::WM_USER));
    EXPECT_FALSE(window.IsShown());
}

TEST(WindowFinal, WindowMayFreeItselfInTheFinalMessage) {
    // On the heap, because OnFinalMessage deletes the object; the test has no delete of its own
    // and must not read the pointer after the close.
    auto* window = new TestWindow;
    window->deleteSelf = true;
    ASSERT_NE(window->Create(nullptr, "K7m24", kStyle, 0, 0, 0, 10, 10), nullptr);
    window->SendMessage(platform::WM_CLOSE, 0, 0);  // frees the window: the sanitizer watches
}

TEST_F(WindowTest, HitTestCaptionClicksAndTheRest) {
    EXPECT_EQ(window.SendMessage(platform::WM_NCHITTEST, 0, platform::MakePointParam(5, 5)),
              HTCLIENT);
    // A message that neither class gives a meaning to is answered with 0.
    EXPECT_EQ(window.SendMessage(0x084F, 1, 2), 0);
    // A double click on the caption toggles the state by way of WM_SYSCOMMAND, maximise first and
    // restore next, so a window that handles system commands itself also sees these.
    window.SendMessage(platform::WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_TRUE(window.IsZoomed());
    window.SendMessage(platform::WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_FALSE(window.IsZoomed());
    // Outside the caption the double click does nothing; the log still holds the two commands from
    // before.
    window.SendMessage(platform::WM_NCLBUTTONDBLCLK, HTCLIENT, 0);
    EXPECT_EQ(window.log, (std::vector<std::string>{"syscommand:" + std::to_string(SC_MAXIMIZE),
                                                    "syscommand:" + std::to_string(SC_RESTORE)}));
}

TEST_F(WindowTest, PostedMessagesArriveInOrderFromTheLoop) {
    EXPECT_TRUE(window.PostMessage(platform::WM_USER, 1));
    EXPECT_TRUE(window.PostMessage(platform::WM_USER, 2));
    // Close posts its message instead of sending it, so it waits behind the two user messages, as
    // the empty log shows.
    window.Close();
    EXPECT_TRUE(window.log.empty());  // posting returns at once
    int exitCode = 0;
    // Empties the queue in the order of posting; the destroy and the final message then follow
    // from handling the close.
    platform::DispatchPending(&exitCode);
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"user:1", "user:2", "close", "destroy", "final"}));
}

TEST_F(WindowTest, HeadlessCoordinatesFollowTheCreatedRectangle) {
    // With no host the window works from its own rectangle: 110 - 100 and 60 - 50 give 10 and 10,
    // with nothing taken off for a caption or border.
    const POINT pt = window.ScreenToClient(POINT{110, 60});
    EXPECT_EQ(pt.x, 10);
    EXPECT_EQ(pt.y, 10);
    window.ShowWindow(false);
    EXPECT_FALSE(window.IsShown());
    // Hiding also clears the style bit, so the style and IsShown agree.
    EXPECT_EQ(window.GetStyle() & platform::WS_VISIBLE, 0u);
}

TEST(WindowCreate, AHugeRectangleIsKeptWithinTheLargestSkinLength) {
    TestWindow window;
    ASSERT_NE(
        window.Create(nullptr, "K7m24", kStyle, 0, 2000000000, -2000000000, 2000000000, 2000000000),
        nullptr);
    // 32767 pixels each way at most, from a corner at most 32767 out.
    const RECT client = window.GetClientRect();
    EXPECT_EQ(client.right, 32767);
    EXPECT_EQ(client.bottom, 32767);
    const POINT corner = window.ScreenToClient(POINT{32767, -32767});
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
}

// The real window's side, recorded.
class FakeHost : public IWindowHost {
  public:
    // Only the right edge is logged; the hosted windows here start at 0, so it equals the width.
    void SetGeometry(const RECT& rc) override { Log("geometry:" + std::to_string(rc.right)); }
    void SetStyle(DWORD style, DWORD) override {
        Log((style & platform::WS_CAPTION) ? "style:caption" : "style:none");
    }
    void SetTitle(const std::string& title) override { Log("title:" + title); }
    void SetIconFile(const std::string& path) override { Log("icon:" + path); }
    void Show(bool show, bool) override { Log(show ? "show" : "hide"); }
    void Center() override { Log("center"); }
    void Minimize() override { Log("minimize"); }
    void Maximize() override {
        Log("maximize");
        // Kept in step with the commands, so that IsZoomed answers as a real window would after
        // them.
        zoomed = true;
    }
    void Restore() override {
        Log("restore");
        zoomed = false;
    }
    bool IsZoomed() const override { return zoomed; }
    bool IsIconic() const override { return false; }
    // The shift of 7 here and the 333 by 222 client area below differ from what the window would
    // work out alone, so a test can tell that the answer came from the host.
    POINT ScreenToClient(POINT pt) const override { return POINT{pt.x - 7, pt.y - 7}; }
    RECT GetClientRect() const override { return RECT{0, 0, 333, 222}; }
    void StartSystemMove() override { Log("move"); }
    void Destroyed() override { Log("destroyed"); }
    void Log(const std::string& entry) { log.push_back(entry); }
    std::vector<std::string> log;
    bool zoomed = false;
};

TEST(WindowHost, GetsTheStateAndCarriesOutTheCommands) {
    toolkit_test::SkinFolder skins;
    FakeHost host;
    TestWindow window;
    // The host is set before Create, so it receives geometry, style, title and show as part of the
    // creation. It is declared before the window and therefore outlives it.
    window.SetHost(&host);
    ASSERT_NE(window.Create(nullptr, "K7m24", kStyle, 0, 0, 0, 1400, 800), nullptr);
    // With the caption bit removed, the host logs "style:none".
    window.SetStyle(window.GetStyle() & ~(platform::WS_CAPTION | platform::WS_THICKFRAME));
    window.CenterWindow();
    // The number becomes a file name in the resource folder, icon108.png, which is why the test
    // needs a skin folder. No such file is written, so only the path is checked.
    window.SetIcon(108);
    window.SendMessage(platform::WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(window.IsZoomed());
    // The window is zoomed at this point, so the double click must choose restore; a window
    // unaware of the host's state would maximise again.
    window.SendMessage(platform::WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_FALSE(window.IsZoomed());
    // A press on the caption hands the move over to the host.
    window.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    // The host's shift applies: 10 - 7 = 3.
    EXPECT_EQ(window.ScreenToClient(POINT{10, 10}).x, 3);
    EXPECT_EQ(window.GetClientRect().right, 333);
    window.SendMessage(platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"geometry:1400", "style:caption", "title:K7m24",
                                                  "show", "style:none", "center",
                                                  "icon:" + skins.Path() + "/icon108.png",
                                                  "maximize", "restore", "move", "destroyed"}));
}

TEST(WindowHost, HostSetLaterIsBroughtUpToDate) {
    FakeHost host;
    TestWindow window;
    ASSERT_NE(window.Create(nullptr, "K7m24", kStyle, 0, 0, 0, 640, 480), nullptr);
    // A host that comes after the creation is told the current state, in the same order as one
    // that was there from the start.
    window.SetHost(&host);
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"geometry:640", "style:caption", "title:K7m24", "show"}));
    window.SetHost(nullptr);
}

}  // namespace
