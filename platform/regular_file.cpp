#include "platform/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace platform {

namespace {

bool ReadOpenFile(int fd, const struct stat& info, std::size_t maxBytes, std::string* text) {
    // Room for what the file holds now, once: growing as it comes would at times hold twice that.
    if (info.st_size > 0) {
        text->reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
    }
    char chunk[65536];
    while (text->size() < maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes - text->size());
        const ssize_t n = read(fd, chunk, want);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text->append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

FileRead OpenFailure(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileRead::Missing;
        case EACCES:
        case EPERM:
            return FileRead::NoRight;
        case ENXIO:  // a socket, or a device without its driver
        case ENODEV:
            return FileRead::NotAFile;
        default:
            return FileRead::Failed;
    }
}

}  // namespace

FileRead ReadRegularFileFor(const std::string& path, std::size_t maxBytes, std::string* text,
                            struct stat* info) {
    text->clear();
    // Non-blocking and without taking a terminal: the type is known only once it is open.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return OpenFailure(errno);
    struct stat status {};
    FileRead outcome =
        fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? FileRead::Read : FileRead::NotAFile;
    try {
        if (outcome == FileRead::Read && !ReadOpenFile(fd, status, maxBytes, text)) {
            outcome = FileRead::Failed;
        }
    } catch (const std::bad_alloc&) {
        outcome = FileRead::Failed;  // a file larger than the memory left counts as unreadable
    }
    close(fd);
    if (outcome != FileRead::Read) std::string().swap(*text);
    if (outcome == FileRead::Read && info != nullptr) *info = status;
    return outcome;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* text,
                     struct stat* info) {
    return ReadRegularFileFor(path, maxBytes, text, info) == FileRead::Read;
}

}  // namespace platform
