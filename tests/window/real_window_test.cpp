// The main window through the Qt view on the offscreen display, started as the program starts it.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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

// The longest time a wait may take, in milliseconds. A condition met earlier ends the wait at
// once.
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
    // A failed ASSERT leaves only the lambda, and the exit code says nothing about whether the
    // lambda ran. The flag shows that the checks were passed through.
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

TEST_F(RealWindow, AHugeWidthOnACaptionButtonLeavesTheCloseButtonOnScreen) {
    // The skin as a user might mistype it: ten digits where there should be two.
    const std::string skin = folder.Path("skin/ConifgENRes/skin.xml");
    std::string text = ReadFile(skin);
    const std::string plain = R"(<Button name="minbtn" width="46")";
    const std::size_t at = text.find(plain);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, plain.size(), R"(<Button name="minbtn" width="3000000000")");
    WriteFile(skin, text);
    bool clicked = false;
    const int code = Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        // The buttons after the wide one keep their width and stay in the top bar, the close
        // button at the window's right edge.
        const QRect client = view.rect();
        for (toolkit::CControlUI* button : {frame.maxButton, frame.closeButton}) {
            QWidget* widget = view.WidgetOf(button);
            ASSERT_NE(widget, nullptr);
            const QRect placed(widget->mapTo(&view, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(client.contains(placed)) << button->GetName();
            EXPECT_EQ(placed.width(), 46) << button->GetName();
        }
        QWidget* close = view.WidgetOf(frame.closeButton);
        const QPoint nearTheEdge(client.width() - 10, 20);
        QWidget* under = At(view, nearTheEdge.x(), nearTheEdge.y());
        EXPECT_EQ(under, close);
        if (under == close) {
            clicked = true;
            QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier,
                              close->mapFrom(&view, nearTheEdge));
        } else {
            frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(window::MainWindowInstance, nullptr);
}

TEST_F(RealWindow, ClosingFromTheWindowSystemEndsWithoutDestroyingTheWindow) {
    Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        // Takes the way of a close request to the widget, not that of the skin's close button.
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
        // mouseDClick expects a position inside the widget, so the client point (300, 20) is
        // converted to the title's own coordinates.
        const QPoint where = title->mapFrom(&view, QPoint(300, 20));
        QTest::mouseDClick(title, Qt::LeftButton, Qt::NoModifier, where);
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.IsZoomed(); }, kBoundMs));
        EXPECT_FALSE(frame.maxButton->IsSelfVisible());
        EXPECT_TRUE(frame.restoreButton->IsSelfVisible());
        // Looked up again, since the view may show another widget at this point once the window
        // has changed its size.
        QWidget* again = At(view, 300, 20);
        QTest::mouseDClick(again, Qt::LeftButton, Qt::NoModifier,
                           again->mapFrom(&view, QPoint(300, 20)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.IsZoomed(); }, kBoundMs));
        EXPECT_TRUE(frame.maxButton->IsSelfVisible());
        EXPECT_FALSE(frame.restoreButton->IsSelfVisible());
        // Ends the loop; without it Run would not return.
        frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
    });
}

TEST_F(RealWindow, ATabHeaderClickedInTheViewShowsItsPage) {
    Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        QWidget* servers = view.WidgetOf(frame.paintManager.FindControl("Server"));
        ASSERT_NE(servers, nullptr);
        QTest::mouseClick(servers, Qt::LeftButton);
        auto* pages = frame.paintManager.FindControlAs<toolkit::CTabLayoutUI>("switch");
        // "Server" is the header of page 1, counted from 0.
        EXPECT_EQ(pages->GetCurSel(), 1);
        // The right arrow scrolls the strip: the first header goes.
        QTest::mouseClick(view.WidgetOf(frame.paintManager.FindControl("TabRight")),
                          Qt::LeftButton);
        EXPECT_FALSE(frame.paintManager.FindControl("WorkModeTab")->IsSelfVisible());
        // The control is already hidden, but its widget may follow later, so this waits and
        // fetches the widget anew at each try.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* header = view.WidgetOf(frame.paintManager.FindControl("WorkModeTab"));
                return header != nullptr && !header->isVisible();
            },
            kBoundMs));
        frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
    });
}

TEST_F(RealWindow, AFieldShowsAndTakesAWholeLongValueAndCodePageText) {
    std::string apn;
    for (int i = 0; i < 600; ++i) apn += static_cast<char>('a' + i % 26);
    bool typed = false;
    Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        frame.params.at("Access Point Name").value = apn;
        frame.params.at("User Id").value = "\xD6\xD0\xCE\xC4";  // "中文" in code page 936
        frame.UpdateParamControls();
        frame.paintManager.FindControlAs<toolkit::CTabLayoutUI>("switch")->SelectItem(4);
        const auto edit = [&](const char* name) {
            return qobject_cast<QLineEdit*>(view.WidgetOf(frame.paintManager.FindControl(name)));
        };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return edit("Access Point Name") != nullptr &&
                       edit("Access Point Name")->isVisible();
            },
            kBoundMs));
        QLineEdit* field = edit("Access Point Name");
        EXPECT_EQ(field->text().toStdString(), apn);
        ASSERT_NE(edit("User Id"), nullptr);
        EXPECT_EQ(edit("User Id")->text(), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"));

        field->setFocus();
        field->end(false);
        QTest::keyClicks(field, "Z");
        EXPECT_EQ(field->text().size(), 601);
        EXPECT_EQ(frame.paintManager.FindControl("Access Point Name")->GetText(), apn + "Z");
        typed = true;
        frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
    });
    EXPECT_TRUE(typed);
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
