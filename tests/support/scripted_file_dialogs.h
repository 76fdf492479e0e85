// A file dialog service for tests: records each request and answers from a queue; an empty queue
// answers as a cancelled dialog.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace testsupport {

class ScriptedFileDialogs : public platform::FileDialogService {
  public:
    enum class Kind { Open, Save };
    struct Call {
        Kind kind;
        platform::FileDialogRequest request;
    };

    // The next answer of either dialog; nothing means cancelled.
    void QueueAnswer(std::optional<std::string> path);

    std::optional<std::string> Open(const platform::FileDialogRequest& request) override;
    std::optional<std::string> Save(const platform::FileDialogRequest& request) override;

    std::vector<Call> Calls() const;

  private:
    std::optional<std::string> Answer(Kind kind, const platform::FileDialogRequest& request);

    mutable std::mutex mutex_;
    std::deque<std::optional<std::string>> answers_;
    std::vector<Call> calls_;
};

class ScopedFileDialogService {
  public:
    explicit ScopedFileDialogService(platform::FileDialogService* service) {
        platform::SetFileDialogService(service);
    }
    ~ScopedFileDialogService() { platform::SetFileDialogService(nullptr); }
    ScopedFileDialogService(const ScopedFileDialogService&) = delete;
    ScopedFileDialogService& operator=(const ScopedFileDialogService&) = delete;
};

}  // namespace testsupport
