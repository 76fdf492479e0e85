// A process starter for tests: records the paths it was asked to start and answers from a queue
// of results (true when the queue is empty); nothing is started.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/process.h"

namespace testsupport {

class ScriptedProcessStarter : public platform::ProcessStarter {
  public:
    void QueueResult(bool started);
    bool Start(const std::string& programPath) override;
    std::vector<std::string> Paths() const;

  private:
    mutable std::mutex mutex_;
    std::deque<bool> results_;
    std::vector<std::string> paths_;
};

class ScopedProcessStarter {
  public:
    explicit ScopedProcessStarter(platform::ProcessStarter* starter) {
        platform::SetProcessStarter(starter);
    }
    ~ScopedProcessStarter() { platform::SetProcessStarter(nullptr); }
    ScopedProcessStarter(const ScopedProcessStarter&) = delete;
    ScopedProcessStarter& operator=(const ScopedProcessStarter&) = delete;
};

}  // namespace testsupport
