// Serves the platform message queue of the UI thread inside Qt's event loop.
//
// One socket notifier watches the queue's wait descriptor, so posted and sent messages and timers
// are served by whichever Qt loop runs on the thread: the main loop, a nested loop of ours, or a
// modal dialog's own loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <optional>
#include <vector>

#include "platform/message_queue.h"

class QEventLoop;

namespace view {

class QtLoopDriver final : public QObject, public platform::LoopDriver {
    Q_OBJECT

  public:
    // Made on the UI thread after the QApplication; serves that thread's queue. It does not
    // install itself: the caller passes it to platform::SetLoopDriver.
    QtLoopDriver();
    ~QtLoopDriver() override;

    // Runs until WM_QUIT and returns its exit code.
    int Run() override;
    // Runs until done() turns true or WM_QUIT arrives; a WM_QUIT taken here is kept for the
    // outer loop, which then ends. done() is asked whenever the loop would wait, and at least
    // every 10 ms.
    void RunNested(const std::function<bool()>& done) override;

    // True while a WM_QUIT has been taken out of the queue and no Run has returned it yet.
    bool QuitPending() const { return pendingQuit_.has_value(); }

  private:
    void Serve();
    void EndInnermost();

    QSocketNotifier notifier_;
    std::vector<QEventLoop*> loops_;  // innermost last
    std::optional<int> pendingQuit_;
};

}  // namespace view
