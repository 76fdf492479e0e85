// What the user does reaches the model as its notifications; the caption area moves, maximises
// and restores the window; closing it from the window manager is SC_CLOSE.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "tests/view/view_fixture.h"

namespace {

using Note = viewtest::TestWindow::Note;
using viewtest::WaitFor;

// Drives the real widgets with simulated mouse, keyboard and window-system input and checks what
// arrives in the model. The first part is a table: each row acts on a freshly opened window, lists
// the exact notifications expected and then checks the state of model and widgets. The second part
// covers the window itself: focus on activation, dragging and double-clicking the caption, and the
// system commands in both directions. Results that pass through the window system are waited for,
// while those of a direct call are checked at once.
struct ActionCase {
    const char* name;
    std::function<void(const viewtest::ViewFixture&)> act;
    std::vector<Note> notes;
    std::function<bool(const viewtest::ViewFixture&)> after;  // the model's and widgets' state
};

// ViewFixture is no gtest fixture by itself, so SetUp and TearDown open and close its window for
// each row.
class UserActionTest : public ::testing::TestWithParam<ActionCase>, public viewtest::ViewFixture {
  protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

bool Checked(const viewtest::ViewFixture& f, const char* name) {
    // Options are shown as checkable push buttons, so the cast works for their names only; for
    // another kind of widget it gives null.
    return f.As<QPushButton>(name)->isChecked();
}

bool Selected(const viewtest::ViewFixture& f, const char* name) {
    return f.window->Find<toolkit::COptionUI>(name)->IsSelected();
}

// gtest finds this by its name and argument type and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const ActionCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(UserActionTest, ReachesTheModelAsItsNotifications) {
    const ActionCase& c = GetParam();
    c.act(*this);
    // The whole list is compared, so an extra, missing or reordered notification fails the row.
    EXPECT_EQ(window->notes, c.notes);
    EXPECT_TRUE(c.after(*this));
}

// An empty list of notifications is an expectation too: the action must stay silent.
const ActionCase kActions[] = {
    {"click a button",
     [](const viewtest::ViewFixture& f) { Click(f.W("okbtn")); },
     {{"setfocus", "okbtn"}, {"click", "okbtn"}},
     [](const viewtest::ViewFixture&) { return true; }},
    {"choose another option of the group",
     [](const viewtest::ViewFixture& f) { Click(f.W("opt2")); },
     {{"setfocus", "opt2"}, {"click", "opt2"}, {"selectchanged", "opt2"}},
     [](const viewtest::ViewFixture& f) {
         // Both options are checked on both sides, because choosing one has to clear the other in
         // the model and in the widgets.
         return Selected(f, "opt2") && !Selected(f, "opt1") && Checked(f, "opt2") &&
                !Checked(f, "opt1");
     }},
    {"press the option already chosen: it stays chosen",
     [](const viewtest::ViewFixture& f) { Click(f.W("opt1")); },
     {{"setfocus", "opt1"}, {"click", "opt1"}},
     [](const viewtest::ViewFixture& f) { return Selected(f, "opt1") && Checked(f, "opt1"); }},
    {"choose a drop-down item",
     [](const viewtest::ViewFixture& f) { QTest::keyClick(f.W("SerialPort"), Qt::Key_Down); },
     {{"itemselect", "SerialPort"}},
     [](const viewtest::ViewFixture& f) {
         // The skin selects COM2, index 1, so one press of Down moves to COM3, index 2, in the
         // model and in the widget.
         return f.window->Find<toolkit::CComboUI>("SerialPort")->GetCurSel() == 2 &&
                f.As<QComboBox>("SerialPort")->currentIndex() == 2;
     }},
    {"choose the drop-down item already chosen",
     [](const viewtest::ViewFixture& f) { emit f.As<QComboBox>("SerialPort")->activated(1); },
     {},
     [](const viewtest::ViewFixture& f) {
         // Index 1 is the item the skin has already selected. The signal is emitted directly, as
         // when a user picks that item again, and must cause no notification.
         return f.As<QComboBox>("SerialPort")->currentIndex() == 1;
     }},
    {"type into an edit",
     [](const viewtest::ViewFixture& f) {
         auto* edit = f.As<QLineEdit>("Server's Ip");
         edit->end(false);
         QTest::keyClicks(edit, ".5");
     },
     {{"textchanged", "Server's Ip"}, {"textchanged", "Server's Ip"}},
     [](const viewtest::ViewFixture& f) {
         return f.window->Find("Server's Ip")->GetText() == "10.0.0.1.5";
     }},
    {"focus moves from one edit to the next",
     [](const viewtest::ViewFixture& f) {
         // The first edit must report the loss before the second reports the gain; the model never
         // announces two focused controls.
         f.W("Server's Ip")->setFocus(Qt::TabFocusReason);
         f.W("password")->setFocus(Qt::TabFocusReason);
     },
     {{"setfocus", "Server's Ip"}, {"killfocus", "Server's Ip"}, {"setfocus", "password"}},
     [](const viewtest::ViewFixture& f) {
         return f.window->manager.GetFocus() == f.window->Find("password");
     }},
    {"focus leaves the controls",
     [](const viewtest::ViewFixture& f) {
         f.W("Server's Ip")->setFocus(Qt::TabFocusReason);
         // No other widget takes the focus here, so the model has to end with no focused control
         // rather than keep the old one.
         f.W("Server's Ip")->clearFocus();
     },
     {{"setfocus", "Server's Ip"}, {"killfocus", "Server's Ip"}},
     [](const viewtest::ViewFixture& f) { return f.window->manager.GetFocus() == nullptr; }},
    {"a disabled button does nothing",
     [](const viewtest::ViewFixture& f) {
         // Disabled through the model, not the widget, so the row also covers how that state
         // affects what the user can press.
         f.window->Find("okbtn")->SetEnabled(false);
         Click(f.W("okbtn"));
     },
     {},
     [](const viewtest::ViewFixture&) { return true; }},
};

INSTANTIATE_TEST_SUITE_P(Actions, UserActionTest, ::testing::ValuesIn(kActions),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in a test name,
                             // so other characters are dropped: "click a button" becomes
                             // "clickabutton". The names must still differ after that.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can have.
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             }
                             return name;
                         });

// ---- window behaviour --------------------------------------------------------------------------

class WindowBehaviourTest : public ::testing::Test, public viewtest::ViewFixture {
  protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }

    // A point in the title label's own coordinates, 10 pixels in and at half height. The label is
    // not a button, so the hit test answers HTCAPTION there.
    QPoint InTitle() const { return QPoint(10, W("title")->height() / 2); }
};

TEST_F(WindowBehaviourTest, ActivatingTheWindowGivesNoControlTheFocus) {
    EXPECT_EQ(window->manager.GetFocus(), nullptr);
    // Qt may focus some widget on activation; it must be one that stands for no control.
    EXPECT_TRUE(
        WaitFor([this] { return view->ControlOf(QApplication::focusWidget()) == nullptr; }));
    // Coming back to the window (after a dialog, another program) leaves the model's focus too.
    W("password")->setFocus(Qt::TabFocusReason);
    // Removes the notification caused by setting the focus just above, so the list shows only what
    // switching windows adds.
    window->notes.clear();
    QWidget other;
    other.show();
    // Qt takes the focus from the edit when its window turns inactive and gives it back on return.
    // Neither step may reach the model as killfocus or setfocus.
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(view.get());
    EXPECT_TRUE(WaitFor([this] { return QApplication::focusWidget() == W("password"); }));
    EXPECT_TRUE(window->notes.empty());
}

TEST_F(WindowBehaviourTest, DragInTheCaptionMovesTheWindowInsteadOfReachingTheControl) {
    const QPoint start = view->pos();
    QWidget* title = W("title");
    QTest::mousePress(title, Qt::LeftButton, {}, InTitle());
    // The press has to be put to the window as a hit test before it is treated as a drag.
    EXPECT_GT(window->hitTests, 0);
    QTest::mouseMove(title, InTitle() + QPoint(40, 25));
    QTest::mouseMove(title, InTitle() + QPoint(60, 30));
    QTest::mouseRelease(title, Qt::LeftButton, {}, InTitle() + QPoint(60, 30));
    // The mouse positions are relative to the title, which travels with the window, so the check
    // asks only whether the window moved.
    EXPECT_NE(view->pos(), start);
    EXPECT_TRUE(window->notes.empty());
}

TEST_F(WindowBehaviourTest, APressOutsideTheCaptionOrOnACaptionButtonReachesTheControl) {
    const QPoint start = view->pos();
    // The button lies inside the caption area, but the hit test excludes buttons, so it gets the
    // press. Its click closes nothing here because no onNotify is set.
    Click(W("closebtn"));
    // This label lies below the 30 pixel caption, so the same kind of drag leaves the window in
    // place, and a label sends no notification.
    QTest::mousePress(W("portlabel"), Qt::LeftButton);
    QTest::mouseMove(W("portlabel"), QPoint(40, 15));
    QTest::mouseRelease(W("portlabel"), Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(view->pos(), start);
    EXPECT_EQ(window->notes, (std::vector<Note>{{"setfocus", "closebtn"}, {"click", "closebtn"}}));
}

TEST_F(WindowBehaviourTest, DoubleClickInTheCaptionMaximisesAndRestoresAndSwapsTheButtons) {
    const QSize normal = view->size();
    QTest::mouseDClick(W("title"), Qt::LeftButton, {}, InTitle());
    EXPECT_TRUE(window->IsZoomed());
    // The zoomed state changes at once, while the widgets follow as events are served, hence the
    // waits.
    EXPECT_TRUE(WaitFor([&] { return !W("maxbtn")->isVisible() && W("restorebtn")->isVisible(); }));
    // Both conditions are needed: before the resize arrives, the old layout would still count as
    // settled.
    EXPECT_TRUE(WaitFor([&] { return view->size() != normal && Settled(); }));

    QTest::mouseDClick(W("title"), Qt::LeftButton, {}, InTitle());
    EXPECT_FALSE(window->IsZoomed());
    EXPECT_TRUE(WaitFor([&] { return W("maxbtn")->isVisible() && !W("restorebtn")->isVisible(); }));
    EXPECT_TRUE(WaitFor([&] { return view->size() == normal && Settled(); }));
    EXPECT_TRUE(window->notes.empty());
}

TEST_F(WindowBehaviourTest, SystemCommandsAreCarriedOutAndReported) {
    struct Case {
        platform::WPARAM command;
        bool zoomed, iconic;
    };
    // The rows build on each other. Minimising follows maximising, so the first restore returns to
    // the maximised state and only the second to the normal one. While minimised, the window does
    // not count as zoomed.
    const Case cases[] = {
        {platform::SC_MAXIMIZE, true, false},
        {platform::SC_MINIMIZE, false, true},
        {platform::SC_RESTORE, true, false},  // back as it was: maximised
        {platform::SC_RESTORE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A sent message is carried out before the call returns, so the states can be checked
        // without waiting.
        window->SendMessage(platform::WM_SYSCOMMAND, c.command, 0);
        EXPECT_EQ(window->IsZoomed(), c.zoomed);
        EXPECT_EQ(window->IsIconic(), c.iconic);
        EXPECT_EQ(view->isMinimized(), c.iconic);
    }
}

TEST_F(WindowBehaviourTest, StateChangesByTheWindowManagerAreReportedAsSystemCommands) {
    // The window manager acts on its own (a key of the desktop, a task bar); the window hears of
    // it as the system command, so it can swap its caption buttons.
    struct Case {
        const char* what;
        Qt::WindowStates state;
        platform::WPARAM command;
        bool zoomed, maxShown;
    };
    // Also a sequence. Qt keeps the maximised flag beside the minimised one, which is how the
    // third row can come back maximised. The minimised row expects "maxbtn" shown because the
    // window is then not zoomed.
    const Case cases[] = {
        {"maximised", Qt::WindowMaximized, platform::SC_MAXIMIZE, true, false},
        {"minimised", Qt::WindowMinimized | Qt::WindowMaximized, platform::SC_MINIMIZE, false,
         true},
        {"back from the task bar, maximised as before", Qt::WindowMaximized, platform::SC_RESTORE,
         true, false},
        {"restored", Qt::WindowNoState, platform::SC_RESTORE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->sysCommands.clear();
        // Changes the QWindow beneath the view, past the model, so the change looks as if it came
        // from the window manager.
        view->windowHandle()->setWindowStates(c.state);
        ASSERT_TRUE(WaitFor([&] { return !window->sysCommands.empty(); }));
        // One change must give one command, even when several state events follow it.
        EXPECT_EQ(window->sysCommands, std::vector<platform::WPARAM>{c.command});
        EXPECT_EQ(view->windowState(), c.state);
        EXPECT_EQ(window->IsZoomed(), c.zoomed);
        EXPECT_EQ(window->Find("maxbtn")->IsSelfVisible(), c.maxShown);
        EXPECT_EQ(window->Find("restorebtn")->IsSelfVisible(), !c.maxShown);
    }
    // What the window carries out itself is not reported back to it, though the window system
    // echoes each state late; the report of a later change comes after those echoes.
    window->sysCommands.clear();
    window->SendMessage(platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0);
    window->SendMessage(platform::WM_SYSCOMMAND, platform::SC_RESTORE, 0);
    // The two commands above are in the list because they were sent to the window, and they leave
    // it in its normal state. Minimising from outside then adds the third entry.
    view->windowHandle()->setWindowStates(Qt::WindowMinimized);
    // Waiting for at least three lets a surplus report through to the comparison below, which then
    // fails with the full list instead of timing out.
    ASSERT_TRUE(WaitFor([&] { return window->sysCommands.size() >= 3; }));
    EXPECT_EQ(window->sysCommands,
              (std::vector<platform::WPARAM>{platform::SC_MAXIMIZE, platform::SC_RESTORE,
                                             platform::SC_MINIMIZE}));
    EXPECT_TRUE(window->IsIconic());
}

TEST_F(WindowBehaviourTest, ClosingFromTheWindowManagerOrAltF4IsTheCloseCommand) {
    // Both ways run on the same window, which works only because a close request leaves it open.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"window manager", [this] { view->close(); }},
        {"Alt+F4", [this] { QTest::keyClick(view.get(), Qt::Key_F4, Qt::AltModifier); }},
    };
    int closes = 0;
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        close();
        // The expected count grows by one with each way, so a request that gave two close commands
        // would fail.
        EXPECT_EQ(window->closeCommands, ++closes);
        // The view must refuse the close event itself; whether the window goes away is left to the
        // handler of SC_CLOSE.
        EXPECT_TRUE(view->isVisible());
        EXPECT_FALSE(window->destroyed);
        // The window's SC_CLOSE posted WM_QUIT: the loop ends at once.
        EXPECT_EQ(platform::RunMessageLoop(), 0);
    }
}

}  // namespace
