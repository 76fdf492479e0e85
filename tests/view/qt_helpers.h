// Helpers for driving Qt windows and dialogs from the view tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace viewtest {

constexpr int kBoundMs = 10000;

// The first visible window of type T, or null.
template <class T>
T* VisibleWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) return window;
    }
    return nullptr;
}

template <class T>
int VisibleWindowCount() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) ++count;
    }
    return count;
}

// Serves Qt events (and with them the platform queue) until ready() holds; false after the bound.
inline bool WaitFor(const std::function<bool()>& ready) {
    return QTest::qWaitFor(ready, kBoundMs);
}

// Calls act with the first visible window of type T once one shows, from whatever Qt loop then
// runs (a modal dialog's own loop too). Fails the test when none shows within the bound.
template <class T>
void WhenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act = std::move(act)] {
        T* window = VisibleWindow<T>();
        if (!window && clock->elapsed() < kBoundMs) return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (!window) {
            ADD_FAILURE() << "no window of the expected type was shown";
            return;
        }
        act(window);
    });
    timer->start(1);
}

}  // namespace viewtest
