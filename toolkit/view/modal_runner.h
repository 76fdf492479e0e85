// Runs a dialog modally for whichever thread asks.
//
// On the UI thread the dialog runs in a nested loop of the loop driver, so the platform queue is
// still served. From another thread the request travels through the UI thread's platform queue (in
// order with the messages posted before it); the UI thread shows the dialog and the asker waits
// until it is closed, or until the asker's give-up event is set, which closes it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "platform/message_queue.h"
#include "toolkit/view/qt_loop_driver.h"

namespace view {

class ModalRunner final : public platform::MessageHandler {
  public:
    struct Outcome {
        bool finished = false;  // false: given up, or closed at shutdown
        int code = 0;           // the dialog's result (QDialog::Accepted, ...)
        std::string value;      // what the collect step read from the dialog
    };
    // Both run on the UI thread; they must not refer to the asker's stack, which may be gone.
    using Make = std::function<std::unique_ptr<QDialog>()>;
    using Collect = std::function<std::string(QDialog&, int code)>;

    // Made on the UI thread; that thread must also destroy it, after its loops have ended.
    explicit ModalRunner(QtLoopDriver& loop);
    ~ModalRunner() override;
    ModalRunner(const ModalRunner&) = delete;
    ModalRunner& operator=(const ModalRunner&) = delete;

    Outcome Run(Make make, Collect collect, const platform::Event* giveUp);

    // Closes every dialog still open and releases every waiting asker, unanswered. Later
    // requests from other threads return unanswered at once.
    void CloseAll();

    bool OnUiThread() const { return std::this_thread::get_id() == uiThread_; }

  private:
    struct Request;

    platform::LRESULT HandleMessage(platform::UINT msg, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override;
    Outcome RunHere(const Make& make, const Collect& collect, const platform::Event* giveUp);
    Outcome RunFromOtherThread(Make make, Collect collect, const platform::Event* giveUp);
    void Serve();
    void Open(const std::shared_ptr<Request>& request);

    QtLoopDriver& loop_;
    const std::thread::id uiThread_;
    platform::HWND hwnd_ = nullptr;

    std::mutex mutex_;  // guards waiting_ and closed_
    std::vector<std::shared_ptr<Request>> waiting_;
    bool closed_ = false;

    std::vector<std::shared_ptr<Request>> shown_;  // UI thread only
    bool closingHere_ = false;                     // UI thread only
};

}  // namespace view
