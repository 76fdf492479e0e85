// A recursive lock, entered and left by the same thread.
#pragma once

#include <mutex>

namespace platform {

class CriticalSection {
  public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    // BasicLockable, so std::lock_guard and std::unique_lock work.
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }

  private:
    std::recursive_mutex mutex_;
};

}  // namespace platform
