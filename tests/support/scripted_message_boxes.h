// A message box service for tests: records every box with the thread that asked for it and can
// keep the callers inside Show until the test releases them.
#pragma once

#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dialogs.h"
#include "platform/event.h"

namespace testsupport {

class ScriptedMessageBoxes : public platform::MessageBoxService {
  public:
    struct Call {
        platform::MessageBoxRequest request;
        std::thread::id thread;
        bool hadGiveUp = false;  // a give-up event came with the call
    };

    ScriptedMessageBoxes();

    // While held, Show does not return until Release (or the call's give-up event is set). With
    // serveMessages a held caller runs a nested loop, as a real box on the UI thread does;
    // otherwise it just blocks, as a box shown from another thread does.
    void Hold(bool serveMessages = false);
    void Release();

    void Show(const platform::MessageBoxRequest& request, const platform::Event* giveUp) override;

    std::size_t CallCount() const;      // calls that have entered Show
    std::size_t ReturnedCount() const;  // calls that have left it
    std::vector<Call> Calls() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::size_t returned_ = 0;
    bool serveMessages_ = false;
    platform::Event released_;
};

class ScopedMessageBoxService {
  public:
    explicit ScopedMessageBoxService(platform::MessageBoxService* service) {
        platform::SetMessageBoxService(service);
    }
    ~ScopedMessageBoxService() { platform::SetMessageBoxService(nullptr); }
    ScopedMessageBoxService(const ScopedMessageBoxService&) = delete;
    ScopedMessageBoxService& operator=(const ScopedMessageBoxService&) = delete;
};

}  // namespace testsupport
