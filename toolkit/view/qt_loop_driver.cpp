#include "toolkit/view/qt_loop_driver.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

namespace view {

namespace {
constexpr int kNestedCheckMs = 10;
}  // namespace

QtLoopDriver::QtLoopDriver() : notifier_(platform::QueueWaitFd(), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { Serve(); });
}

QtLoopDriver::~QtLoopDriver() = default;

void QtLoopDriver::Serve() {
    if (pendingQuit_) return;
    int exitCode = 0;
    if (!platform::DispatchPending(&exitCode)) {
        // Nothing more is served until a Run hands the quit code out; the descriptor may stay
        // readable, so the notifier must not keep firing meanwhile.
        pendingQuit_ = exitCode;
        notifier_.setEnabled(false);
        EndInnermost();
    }
}

void QtLoopDriver::EndInnermost() {
    if (!loops_.empty()) loops_.back()->exit(0);
}

int QtLoopDriver::Run() {
    if (!pendingQuit_) {
        QEventLoop loop;
        loops_.push_back(&loop);
        const int qtCode = loop.exec();
        loops_.pop_back();
        if (!pendingQuit_) return qtCode;  // Qt itself ended the loop
    }
    const int exitCode = *pendingQuit_;
    pendingQuit_.reset();
    notifier_.setEnabled(true);
    return exitCode;
}

void QtLoopDriver::RunNested(const std::function<bool()>& done) {
    if (pendingQuit_ || done()) return;
    QEventLoop loop;
    const auto check = [&loop, &done] {
        if (done()) loop.exit(0);
    };
    // The condition is looked at each time the loop has handled what arrived and would wait:
    // after served messages and after Qt's own events (a dialog closing) alike.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    const auto beforeWaiting =
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    // And at least every 10 ms, as the plain loop does, since another thread may turn it without
    // waking this one. The queue itself is still served by the notifier alone.
    QTimer again;
    again.setInterval(kNestedCheckMs);
    connect(&again, &QTimer::timeout, &loop, check);
    again.start();
    loops_.push_back(&loop);
    loop.exec();
    loops_.pop_back();
    again.stop();
    disconnect(beforeWaiting);
    // A quit taken inside ends every loop out to the outermost one.
    if (pendingQuit_) EndInnermost();
}

}  // namespace view
