// The main window through the Qt view on the offscreen display, started as the program starts it.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>

#include "platform/process.h"
#include "platform/profile.h"
#include "tests/support/scripted_process_starter.h"
#include "tests/window/real_window_run.h"
#include "tests/window/window_fixture.h"
#include "toolkit/combo.h"
#include "toolkit/tab_layout.h"

namespace windowtest {
namespace {

using window::CK7M24FrameWnd;

constexpr int kBoundMs = 10000;

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.Path("skin"));
        folder.CopySkin(kEnglishSkin, "skin/ConifgENRes");
        folder.Write("config.ini", "[Set]\nLanguage=0\n");
    }
    // Starts up with the real window; act runs in Qt's loop once the window is exposed.
    int Run(const std::function<void(CK7M24FrameWnd&, view::WindowView&)>& act) {
        return RunRealWindow(folder.Path() + "/", act);
    }
    // The widget of the control that the view shows at a client point.
    static QWidget* At(view::WindowView& view, int x, int y) { return view.childAt(x, y); }

    // One notch of the wheel over the middle of a widget (positive: down), as the window system
    // delivers it: Qt hands what the widget leaves to the widgets under it.
    static void Wheel(QWidget* over, int notches) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(over, &event);
    }
    static QComboBox* ComboWidget(CK7M24FrameWnd& frame, view::WindowView& view, const char* name) {
        return qobject_cast<QComboBox*>(view.WidgetOf(frame.paintManager.FindControl(name)));
    }
    // Closes the window when the step that made it ends, also when an assertion ends it early.
    struct CloseWhenDone {
        CK7M24FrameWnd& frame;
        ~CloseWhenDone() { frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0); }
    };
    // The language stored for the next start.
    std::string StoredLanguage() const {
        return platform::ReadProfileString("Set", "Language", "<none>", 20,
                                           folder.Path("config.ini"));
    }

    TempFolder folder{"k7 real window"};
    testsupport::ScriptedProcessStarter starter;
    testsupport::ScopedProcessStarter installed{&starter};
};

TEST_F(RealWindow, ShowsTheSkinFramelessAndEndsOnTheCloseButton) {
    bool checked = false;
    const int code = Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        EXPECT_EQ(view.size(), QSize(1400, 800));
        EXPECT_EQ(view.windowTitle(), "K7m24");
        EXPECT_TRUE(view.windowFlags().testFlag(Qt::FramelessWindowHint));
        QWidget* close = view.WidgetOf(frame.closeButton);
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->isVisible());
        checked = true;
        QTest::mouseClick(close, Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(window::MainWindowInstance, nullptr);
}

TEST_F(RealWindow, ClosingFromTheWindowSystemEndsWithoutDestroyingTheWindow) {
    Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        view.close();
        // The loop ends; the window is still there until the program releases it.
        EXPECT_NE(frame.GetHWND(), nullptr);
        EXPECT_NE(window::MainWindowInstance, nullptr);
    });
    EXPECT_EQ(window::MainWindowInstance, nullptr);
}

TEST_F(RealWindow, ADoubleClickOnTheCaptionMaximisesAndRestores) {
    Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        // The title label of the top bar.
        QWidget* title = At(view, 300, 20);
        ASSERT_NE(title, nullptr);
        const QPoint where = title->mapFrom(&view, QPoint(300, 20));
        QTest::mouseDClick(title, Qt::LeftButton, Qt::NoModifier, where);
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.IsZoomed(); }, kBoundMs));
        EXPECT_FALSE(frame.maxButton->IsSelfVisible());
        EXPECT_TRUE(frame.restoreButton->IsSelfVisible());
        QWidget* again = At(view, 300, 20);
        QTest::mouseDClick(again, Qt::LeftButton, Qt::NoModifier,
                           again->mapFrom(&view, QPoint(300, 20)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.IsZoomed(); }, kBoundMs));
        EXPECT_TRUE(frame.maxButton->IsSelfVisible());
        EXPECT_FALSE(frame.restoreButton->IsSelfVisible());
        frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
    });
}

TEST_F(RealWindow, ATabHeaderClickedInTheViewShowsItsPage) {
    Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        QWidget* servers = view.WidgetOf(frame.paintManager.FindControl("Server"));
        ASSERT_NE(servers, nullptr);
        QTest::mouseClick(servers, Qt::LeftButton);
        auto* pages = frame.paintManager.FindControlAs<toolkit::CTabLayoutUI>("switch");
        EXPECT_EQ(pages->GetCurSel(), 1);
        // The right arrow scrolls the strip: the first header goes.
        QTest::mouseClick(view.WidgetOf(frame.paintManager.FindControl("TabRight")),
                          Qt::LeftButton);
        EXPECT_FALSE(frame.paintManager.FindControl("WorkModeTab")->IsSelfVisible());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* header = view.WidgetOf(frame.paintManager.FindControl("WorkModeTab"));
                return header != nullptr && !header->isVisible();
            },
            kBoundMs));
        frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
    });
}

// The wheel turned over "Language" in the top bar as the pointer passes it, the user never having
// clicked it: a change would restart the program and lose every unsaved edit.
TEST_F(RealWindow, TheWheelOverTheLanguageDropDownNotClickedChangesNothing) {
    const std::string config = ReadFile(folder.Path("config.ini"));
    const int code = Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        // Whatever the wheel posts is handled before the close.
        const CloseWhenDone close{frame};
        auto* language = frame.paintManager.FindControlAs<toolkit::CComboUI>("Language");
        QComboBox* languageWidget = ComboWidget(frame, view, "Language");
        ASSERT_NE(languageWidget, nullptr);
        // Qt lends the focus to the first control as the window comes up; it goes back to where
        // the window has it (nowhere) at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !languageWidget->hasFocus(); }, kBoundMs));
        ASSERT_EQ(languageWidget->currentIndex(), 0);
        Wheel(languageWidget, 1);
        EXPECT_EQ(languageWidget->currentIndex(), 0);
        EXPECT_EQ(language->GetCurSel(), 0);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile(folder.Path("config.ini")), config);
    EXPECT_TRUE(starter.Paths().empty());
}

// Once the user has clicked "Language", the wheel chooses from it as in any drop-down: the
// Chinese item is stored and the program starts again.
TEST_F(RealWindow, TheWheelOverTheClickedLanguageDropDownSwitchesTheLanguage) {
    const int code = Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        // Ends the program should the switch not.
        const CloseWhenDone close{frame};
        QComboBox* languageWidget = ComboWidget(frame, view, "Language");
        ASSERT_NE(languageWidget, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !languageWidget->hasFocus(); }, kBoundMs));
        QTest::mouseClick(languageWidget, Qt::LeftButton);
        languageWidget->hidePopup();
        ASSERT_TRUE(languageWidget->hasFocus());
        Wheel(languageWidget, 1);
        EXPECT_EQ(languageWidget->currentIndex(), 1);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(StoredLanguage(), "1");
    EXPECT_EQ(starter.Paths(), std::vector<std::string>{platform::ProgramFile()});
}

}  // namespace
}  // namespace windowtest
