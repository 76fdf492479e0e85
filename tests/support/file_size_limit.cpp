/*
 * Lowers the process's soft file size limit and ignores SIGXFSZ until destruction, so an oversized
 * write fails with an error.
 */
#include "tests/support/file_size_limit.h"

namespace testsupport {

ScopedFileSizeLimit::ScopedFileSizeLimit(std::size_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
    // Ignored before the limit drops, so no write in between can end the process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved_;
    small.rlim_cur = static_cast<rlim_t>(bytes);
    ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    if (ok_) setrlimit(RLIMIT_FSIZE, &saved_);
    if (oldHandler_ != SIG_ERR) std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace testsupport
