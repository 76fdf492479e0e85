/*
 * Shows a dialog and hands its result back to the calling thread. Run picks the path: the UI
 * thread spins a nested loop in RunHere, while another thread queues a Request, posts a message to
 * hwnd_ and blocks on the request's event. Serve then opens the dialog on the UI thread, and its
 * finished handler stores the outcome and wakes the asker. mutex_ covers the queue; each request's
 * own mutex covers its outcome and abandoned flag.
 */
#include "toolkit/view/modal_runner.h"

#include <QSocketNotifier>
#include <algorithm>

namespace view {

namespace {
constexpr platform::UINT kServeRequests = platform::WM_USER + 1;
}

struct ModalRunner::Request {
    Make make;
    Collect collect;
    platform::Event ended;

    std::mutex mutex;  // guards the fields below across the two threads
    bool abandoned = false;
    Outcome outcome;

    QPointer<QDialog> dialog;  // UI thread only
};

ModalRunner::ModalRunner(QtLoopDriver& loop) : loop_(loop), uiThread_(std::this_thread::get_id()) {
    hwnd_ = platform::CreateWindowHandle(this);
}

ModalRunner::~ModalRunner() {
    CloseAll();
    platform::DestroyWindowHandle(hwnd_);
}

ModalRunner::Outcome ModalRunner::Run(Make make, Collect collect, const platform::Event* giveUp) {
    if (giveUp && giveUp->IsSet()) return {};
    if (OnUiThread()) return RunHere(make, collect, giveUp);
    return RunFromOtherThread(std::move(make), std::move(collect), giveUp);
}

ModalRunner::Outcome ModalRunner::RunHere(const Make& make, const Collect& collect,
                                          const platform::Event* giveUp) {
    if (closingHere_) return {};
    std::unique_ptr<QDialog> dialog = make();
    bool finished = false;
    int code = 0;
    const auto onFinished =
        QObject::connect(dialog.get(), &QDialog::finished, dialog.get(), [&](int result) {
            finished = true;
            code = result;
        });
    // The give-up event is set by another thread; its descriptor wakes this loop to look.
    std::unique_ptr<QSocketNotifier> wake;
    if (giveUp) {
        wake = std::make_unique<QSocketNotifier>(giveUp->Fd(), QSocketNotifier::Read);
        // The descriptor can stay readable while the event is set, so one wake-up is enough; the
        // loop condition below tests the event itself.
        QObject::connect(wake.get(), &QSocketNotifier::activated, wake.get(),
                         [n = wake.get()] { n->setEnabled(false); });
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    loop_.RunNested([&] { return finished || closingHere_ || (giveUp && giveUp->IsSet()); });
    Outcome outcome;
    if (finished) {
        outcome.finished = true;
        outcome.code = code;
        outcome.value = collect(*dialog, code);
    } else {
        // The handler holds references to finished and code, locals that are destroyed before
        // dialog, so it is cut off before the dialog goes away.
        QObject::disconnect(onFinished);
        dialog->hide();
    }
    return outcome;
}

ModalRunner::Outcome ModalRunner::RunFromOtherThread(Make make, Collect collect,
                                                     const platform::Event* giveUp) {
    // Shared, because an asker that gives up returns while the UI thread may still be holding the
    // request.
    auto request = std::make_shared<Request>();
    request->make = std::move(make);
    request->collect = std::move(collect);
    {
        std::lock_guard lock(mutex_);
        // Checked under the same lock that CloseAll holds while emptying the queue, so a request
        // is either released there or refused here.
        if (closed_) return {};
        waiting_.push_back(request);
    }
    platform::PostMessage(hwnd_, kServeRequests, 0, 0);

    bool gaveUp = false;
    if (giveUp) {
        gaveUp = platform::Event::WaitFirst(request->ended, *giveUp, -1) == 1;
    } else {
        request->ended.Wait(-1);
    }
    std::lock_guard lock(request->mutex);
    // The answer may have come in after the wake-up; a finished outcome is then returned rather
    // than abandoned.
    if (gaveUp && !request->outcome.finished) {
        request->abandoned = true;
        // The UI thread closes the box when it next looks; this thread does not wait for that.
        platform::PostMessage(hwnd_, kServeRequests, 0, 0);
    }
    return request->outcome;
}

platform::LRESULT ModalRunner::HandleMessage(platform::UINT msg, platform::WPARAM,
                                             platform::LPARAM) {
    if (msg == kServeRequests) Serve();
    return 0;
}

void ModalRunner::Serve() {
    std::vector<std::shared_ptr<Request>> arrived;
    {
        std::lock_guard lock(mutex_);
        // One call takes the whole queue, so a later message may find it empty; swapping lets make
        // run without mutex_ held.
        arrived.swap(waiting_);
    }
    for (auto& request : arrived) {
        bool abandoned;
        {
            std::lock_guard lock(request->mutex);
            abandoned = request->abandoned;
        }
        if (!abandoned) Open(request);
    }
    // Close what the askers have given up on.
    std::vector<std::shared_ptr<Request>> stale;
    // Gathered first, because reject() runs the finished handler, which locks request->mutex and
    // erases from shown_.
    for (auto& request : shown_) {
        std::lock_guard lock(request->mutex);
        if (request->abandoned) stale.push_back(request);
    }
    for (auto& request : stale) {
        if (request->dialog) request->dialog->reject();
    }
}

void ModalRunner::Open(const std::shared_ptr<Request>& request) {
    QDialog* dialog = request->make().release();
    request->dialog = dialog;
    shown_.push_back(request);
    std::weak_ptr<Request> weak = request;
    QObject::connect(dialog, &QDialog::finished, dialog, [this, weak, dialog](int code) {
        auto request = weak.lock();
        if (!request) return;
        std::string value = request->collect(*dialog, code);
        {
            std::lock_guard lock(request->mutex);
            request->outcome = {true, code, std::move(value)};
        }
        // Set after the outcome is stored, since the asker reads it on waking.
        request->ended.Set();
        std::erase(shown_, request);
        // Deleted later because the dialog is still emitting its signal here.
        dialog->deleteLater();
    });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

void ModalRunner::CloseAll() {
    std::vector<std::shared_ptr<Request>> waiting;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        waiting.swap(waiting_);
    }
    for (auto& request : waiting) request->ended.Set();
    if (!OnUiThread()) return;
    // Ends the loops in RunHere and makes later calls there return at once.
    closingHere_ = true;
    auto shown = std::move(shown_);
    shown_.clear();
    for (auto& request : shown) {
        // Deleting emits no finished signal, so no answer is recorded.
        delete request->dialog.data();
        request->ended.Set();
    }
}

}  // namespace view
