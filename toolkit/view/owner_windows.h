// Which Qt window stands for a platform window handle, so dialogs can sit on their owner.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/message_queue.h"

namespace view {

// UI thread only.
class OwnerWindows {
  public:
    // handle() gives the window's current handle (null while it has none).
    void Add(QWidget* widget, std::function<platform::HWND()> handle);
    void Remove(QWidget* widget);
    // Null for no handle, an unknown one, or a widget already gone.
    QWidget* Find(platform::HWND hwnd) const;

  private:
    struct Owner {
        QPointer<QWidget> widget;
        std::function<platform::HWND()> handle;
    };
    std::vector<Owner> owners_;
};

}  // namespace view
