#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* text) {
    text->clear();
    // Non-blocking and without taking a terminal: the type is known only once it is open.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char chunk[65536];
    while (ok && text->size() < maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes - text->size());
        const ssize_t n = read(fd, chunk, want);
        if (n == 0) break;
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        text->append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    if (!ok) text->clear();
    return ok;
}

}  // namespace platform
