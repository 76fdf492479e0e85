// Posting and sending messages to window handles.
#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/thread_queue.h"

namespace platform {

using detail::SentMessage;
using detail::ThreadQueue;

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    detail::WindowInfo window;
    if (!detail::LookUpWindow(hwnd, &window)) return false;
    ThreadQueue& owner = *window.owner;
    std::lock_guard lock(owner.mutex);
    if (!owner.alive) return false;
    owner.posted.push_back({hwnd, msg, wParam, lParam});
    owner.UpdateWakeLocked();
    return true;
}

namespace {

enum class SendOutcome { Handled, GivenUp, NoWindow };

// Hands the message to the owning thread and waits for its result, serving messages sent to
// this thread meanwhile. With giveUp, a message not yet begun is taken back once it is set.
SendOutcome SendAcross(const detail::WindowInfo& window, const detail::PostedMessage& message,
                       const Event* giveUp, LRESULT* result) {
    auto self = detail::CurrentQueueShared();
    auto record = std::make_shared<SentMessage>();
    record->message = message;
    record->sender = self;
    ThreadQueue& owner = *window.owner;
    {
        std::lock_guard lock(owner.mutex);
        if (!owner.alive) return SendOutcome::NoWindow;
        owner.sent.push_back(record);
        owner.UpdateWakeLocked();
    }
    owner.PulseReply();  // the owner may itself be waiting in a send

    bool mayGiveUp = giveUp != nullptr;
    for (;;) {
        self->DrainReply();
        detail::ServeSentMessages(*self);
        {
            std::lock_guard lock(owner.mutex);
            if (record->state == SentMessage::State::Done) {
                *result = record->result;
                return SendOutcome::Handled;
            }
            if (mayGiveUp && giveUp->IsSet()) {
                if (record->state == SentMessage::State::Queued) {
                    auto& queue = owner.sent;
                    queue.erase(std::find(queue.begin(), queue.end(), record));
                    owner.UpdateWakeLocked();
                    return SendOutcome::GivenUp;
                }
                // Already being handled: that handling cannot wait on us (we keep serving our
                // own sent messages), so waiting for its end is safe.
                mayGiveUp = false;
            }
        }
        pollfd fds[2] = {{self->replyFd, POLLIN, 0}, {mayGiveUp ? giveUp->Fd() : -1, POLLIN, 0}};
        poll(fds, 2, -1);
    }
}

SendOutcome Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const Event* giveUp,
                 LRESULT* result) {
    *result = 0;
    detail::WindowInfo window;
    if (!detail::LookUpWindow(hwnd, &window)) return SendOutcome::NoWindow;
    if (window.owner.get() == &detail::CurrentQueue()) {
        *result =
            window.handler != nullptr ? window.handler->HandleMessage(msg, wParam, lParam) : 0;
        return SendOutcome::Handled;
    }
    return SendAcross(window, {hwnd, msg, wParam, lParam}, giveUp, result);
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    Send(hwnd, msg, wParam, lParam, nullptr, &result);
    return result;
}

bool SendMessageUnless(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const Event& giveUp,
                       LRESULT* result) {
    LRESULT value = 0;
    const SendOutcome outcome = Send(hwnd, msg, wParam, lParam, &giveUp, &value);
    if (result != nullptr) *result = value;
    return outcome == SendOutcome::Handled;
}

namespace detail {

LRESULT Deliver(const PostedMessage& message) {
    WindowInfo window;
    if (!LookUpWindow(message.hwnd, &window) || window.handler == nullptr) return 0;
    return window.handler->HandleMessage(message.msg, message.wParam, message.lParam);
}

void ServeSentMessages(ThreadQueue& queue) {
    for (;;) {
        std::shared_ptr<SentMessage> record;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.sent.empty()) return;
            record = std::move(queue.sent.front());
            queue.sent.pop_front();
            record->state = SentMessage::State::Running;
            queue.UpdateWakeLocked();
        }
        const LRESULT result = Deliver(record->message);
        {
            std::lock_guard lock(queue.mutex);
            record->result = result;
            record->state = SentMessage::State::Done;
        }
        record->sender->PulseReply();
    }
}

}  // namespace detail

}  // namespace platform
