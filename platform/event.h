// Manual-reset events that several threads can wait on, alone or two at a time.
#pragma once

#include <memory>

namespace platform {

class Event {
  public:
    Event();
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event is (or becomes) set within timeoutMs; a negative time waits forever.
    bool Wait(int timeoutMs) const;
    // A descriptor that polls readable while the event is set (for poll-based waits).
    int Fd() const;

    // Waits for the first of two events: 0 or 1 for the one that is set (the first wins when
    // both are), -1 when the time ran out. A negative time waits forever.
    static int WaitFirst(const Event& first, const Event& second, int timeoutMs);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
