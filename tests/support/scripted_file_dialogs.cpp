/*
 * Plays the user in front of a file dialog: Open and Save both go through Answer, which logs the
 * call and takes the oldest queued answer. They share one queue, so a test must queue answers in
 * the order the dialogs will appear. One mutex guards queue and log.
 */
#include "tests/support/scripted_file_dialogs.h"

namespace testsupport {

void ScriptedFileDialogs::QueueAnswer(std::optional<std::string> path) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(path));
}

std::optional<std::string> ScriptedFileDialogs::Open(const platform::FileDialogRequest& request) {
    return Answer(Kind::Open, request);
}

std::optional<std::string> ScriptedFileDialogs::Save(const platform::FileDialogRequest& request) {
    return Answer(Kind::Save, request);
}

std::vector<ScriptedFileDialogs::Call> ScriptedFileDialogs::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::optional<std::string> ScriptedFileDialogs::Answer(Kind kind,
                                                       const platform::FileDialogRequest& request) {
    std::lock_guard lock(mutex_);
    calls_.push_back(Call{kind, request});
    // The call is already logged here, so cancelled dialogs show up in Calls too.
    if (answers_.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

}  // namespace testsupport
