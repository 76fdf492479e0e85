// A shown window of the test skin, made through the program's own set-up object.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "tests/view/qt_helpers.h"
#include "tests/view/test_skin.h"
#include "toolkit/view/qt_ui.h"

namespace viewtest {

class ViewFixture {
  public:
    // Makes the window of the skin's skin.xml at this size and waits until it is on screen.
    void Show(int width, int height) {
        window = std::make_unique<TestWindow>();
        view = ui.MakeWindow(*window, window->manager);
        ASSERT_NE(
            window->Create(nullptr, "K7m24", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE,
                           0, 100, 80, width, height),
            nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void Open() {
        ASSERT_NO_FATAL_FAILURE(Show(400, 300));
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        ASSERT_TRUE(WaitFor([this] { return Settled(); }));
        window->notes.clear();
    }
    void Close() {
        view.reset();
        window.reset();
    }

    QWidget* W(const char* name) const { return view->WidgetOf(window->Find(name)); }
    template <class T>
    T* As(const char* name) const {
        return qobject_cast<T*>(W(name));
    }
    // Where a widget is, in the window's client coordinates.
    QRect Placed(const QWidget* widget) const {
        return QRect(widget->mapTo(view.get(), QPoint(0, 0)), widget->size());
    }
    // Right and bottom lie just outside the control, so a RECT of 10, 5, 40, 25 becomes a
    // rectangle at (10, 5) of size 30 by 20.
    static QRect ModelRect(const toolkit::CControlUI* control) {
        const platform::RECT& r = control->GetPos();
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // Every visible control's widget sits where the layout put the control.
    bool Settled() const {
        for (const char* name : {"root", "caption", "okbtn", "note", "richedit", "portlabel"}) {
            const toolkit::CControlUI* control = window->Find(name);
            const QWidget* widget = view->WidgetOf(control);
            // The null check comes first because Placed uses the widget.
            if (widget == nullptr || Placed(widget) != ModelRect(control)) return false;
        }
        return true;
    }

    TestSkin skin;
    view::QtUi ui;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<view::WindowView> view;
};

}  // namespace viewtest
