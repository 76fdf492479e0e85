// Posting and sending messages to window handles.
#include <poll.h>

#include <algorithm>
#include <atomic>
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
    ThreadQueue& self = detail::CurrentQueue();
    SentMessage record;
    record.message = message;
    record.sender = detail::CurrentQueueShared();
    ThreadQueue& owner = *window.owner;
    {
        std::lock_guard lock(owner.mutex);
        if (!owner.alive) return SendOutcome::NoWindow;
        owner.sent.push_back(&record);
        owner.UpdateWakeLocked();
    }
    owner.PulseReplyIfWaiting();  // the owner may itself be waiting in a send

    bool mayGiveUp = giveUp != nullptr;
    for (;;) {
        if (detail::ServeSentMessages(self)) {
            // Served outside a pass of the loop: leave the descriptor as a pass would.
            std::lock_guard lock(self.mutex);
            self.SettleWakeLocked();
        }
        if (record.state.load(std::memory_order_acquire) == SentMessage::State::Done) {
            *result = record.result;
            return SendOutcome::Handled;
        }
        if (mayGiveUp && giveUp->IsSet()) {
            std::lock_guard lock(owner.mutex);
            if (record.state.load() == SentMessage::State::Queued) {
                auto& queue = owner.sent;
                queue.erase(std::find(queue.begin(), queue.end(), &record));
                owner.sentWaiting.store(!queue.empty());
                owner.SettleWakeLocked();  // nothing may be left to wake the owner for
                return SendOutcome::GivenUp;
            }
            // Already being handled: that handling cannot wait on us (we keep serving our own
            // sent messages), so waiting for its end is safe.
            mayGiveUp = false;
            continue;
        }
        // Announce the wait, then look again: whoever changes what we wait for after this look
        // sees the announcement and pulses replyFd.
        self.replyWaiting.store(true);
        if (record.state.load() != SentMessage::State::Done && !self.sentWaiting.load()) {
            pollfd fds[2] = {{self.replyFd, POLLIN, 0}, {mayGiveUp ? giveUp->Fd() : -1, POLLIN, 0}};
            if (poll(fds, 2, -1) > 0 && (fds[0].revents & POLLIN) != 0) self.DrainReply();
        }
        self.replyWaiting.store(false);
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

bool ServeSentMessages(ThreadQueue& queue) {
    if (!queue.sentWaiting.load(std::memory_order_acquire)) return false;
    for (bool served = false;; served = true) {
        SentMessage* record = nullptr;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.sent.empty()) return served;
            record = queue.sent.front();
            queue.sent.pop_front();
            queue.sentWaiting.store(!queue.sent.empty());
            record->state.store(SentMessage::State::Running);
        }
        const LRESULT result = Deliver(record->message);
        // Once Done is set the sender may leave and its record go: take what is needed first.
        std::shared_ptr<ThreadQueue> sender = std::move(record->sender);
        record->result = result;
        record->state.store(SentMessage::State::Done);
        sender->PulseReplyIfWaiting();
    }
}

}  // namespace detail

}  // namespace platform
