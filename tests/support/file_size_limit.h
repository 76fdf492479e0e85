// A full disk for a test: while one of these lives, a process may write no file past the given
// size, and a write that would is refused (the signal that would end the process is ignored).
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace testsupport {

class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(std::size_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // False when the system would not set the limit.
    bool Ok() const { return ok_; }

  private:
    struct rlimit saved_ {};
    void (*oldHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

}  // namespace testsupport
