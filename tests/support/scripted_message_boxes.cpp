/*
 * Logs each box and then keeps the calling thread in Show until the released_ event or the
 * caller's own give-up event is set. The event starts set, so boxes return at once unless Hold has
 * reset it.
 */
#include "tests/support/scripted_message_boxes.h"

#include "platform/message_queue.h"

namespace testsupport {

ScriptedMessageBoxes::ScriptedMessageBoxes() {
    released_.Set();
}

void ScriptedMessageBoxes::Hold(bool serveMessages) {
    {
        std::lock_guard lock(mutex_);
        serveMessages_ = serveMessages;
    }
    // Reset comes after the flag is stored, so a caller that blocks because of this Hold also sees
    // its serveMessages.
    released_.Reset();
}

void ScriptedMessageBoxes::Release() {
    released_.Set();
}

void ScriptedMessageBoxes::Show(const platform::MessageBoxRequest& request,
                                const platform::Event* giveUp) {
    bool serveMessages = false;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(Call{request, std::this_thread::get_id(), giveUp != nullptr});
        // Copied so that the wait below runs without the mutex; otherwise CallCount and Hold would
        // block while a box is up.
        serveMessages = serveMessages_;
    }
    if (serveMessages) {
        platform::RunNestedLoop(
            [&] { return released_.IsSet() || (giveUp != nullptr && giveUp->IsSet()); });
    } else if (giveUp != nullptr) {
        platform::Event::WaitFirst(released_, *giveUp, -1);
    } else {
        released_.Wait(-1);
    }
    std::lock_guard lock(mutex_);
    ++returned_;
}

std::size_t ScriptedMessageBoxes::CallCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

std::size_t ScriptedMessageBoxes::ReturnedCount() const {
    std::lock_guard lock(mutex_);
    return returned_;
}

std::vector<ScriptedMessageBoxes::Call> ScriptedMessageBoxes::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

}  // namespace testsupport
