// A thread with an exit code and a priority hint.
#pragma once

#include <functional>
#include <memory>

namespace platform {

enum class ThreadPriority { Normal, Highest };

class Thread {
  public:
    Thread();
    ~Thread();  // joins a thread still running
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts body on a new thread; its return value is the exit code. False when no thread
    // could be made. The priority is a hint: an unprivileged process may not get it.
    bool Start(std::function<unsigned()> body, ThreadPriority priority = ThreadPriority::Normal);
    bool Started() const;
    bool Running() const;
    // Waits until the thread has ended (a negative time waits forever). True when it has ended;
    // false on time-out and when no thread was started.
    bool Join(int timeoutMs = -1);
    // Valid once the thread has ended.
    unsigned ExitCode() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
