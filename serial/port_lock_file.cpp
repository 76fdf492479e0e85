#include "serial/port_lock_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

namespace serial {

namespace {

// A file that is removed between our look and our next try gives another try; a line fought
// over this long is treated as held.
constexpr int kTakeAttempts = 3;
// Some programs create their lock file first and write their id into it next: one that names
// no id counts as theirs for this long after it was made.
constexpr time_t kIdWriteSeconds = 5;

enum class Made { Created, Exists, CannotWrite };
enum class Seen { Missing, Unreadable, Read };

// Writes our id as the other programs do: ten characters, right-aligned, and a line feed. The
// file is readable by all, whatever the umask, since every program that honours it must read it.
bool WriteOwnId(int fd) {
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
    ssize_t put = 0;
    do {
        put = write(fd, text, static_cast<std::size_t>(length));
    } while (put < 0 && errno == EINTR);
    const bool ok = put == length && fchmod(fd, 0644) == 0;
    return close(fd) == 0 && ok;
}

// Creates path holding our id, or tells why not. The id is written to a file of our own first
// and then linked in under the lock's name, so nobody ever reads a lock file half written.
Made Make(const std::string& folder, const std::string& path) {
    // Named after this thread, whose id no other thread of any process has meanwhile.
    const std::string temp = folder + "/LTMP." + std::to_string(gettid());
    (void)unlink(temp.c_str());  // one left by an earlier thread of the same id
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Made::CannotWrite;
    if (!WriteOwnId(fd)) {
        (void)unlink(temp.c_str());
        return Made::CannotWrite;
    }
    const int linked = link(temp.c_str(), path.c_str());
    const int error = errno;
    (void)unlink(temp.c_str());
    if (linked == 0) return Made::Created;
    if (error == EEXIST) return Made::Exists;
    if (error != EPERM && error != ENOTSUP) return Made::CannotWrite;
    // A file system without hard links: created in place, exclusively all the same.
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return errno == EEXIST ? Made::Exists : Made::CannotWrite;
    if (!WriteOwnId(fd)) {
        (void)unlink(path.c_str());
        return Made::CannotWrite;
    }
    return Made::Created;
}

// The owner's id in a lock file: its text form (blanks, digits, a line feed), or the four-byte
// number that older programs wrote. 0 when the file names none.
pid_t ReadOwner(const std::string& path, Seen* seen) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // A file there that we may not read (or a link in its place) is somebody's; a folder
        // that is missing or no folder holds none.
        *seen =
            errno == EACCES || errno == EPERM || errno == ELOOP ? Seen::Unreadable : Seen::Missing;
        return 0;
    }
    *seen = Seen::Read;
    char text[32] = {};
    ssize_t got = 0;
    do {
        got = read(fd, text, sizeof text - 1);
    } while (got < 0 && errno == EINTR);
    close(fd);
    if (got <= 0) return 0;
    const char* digits = text;
    while (*digits == ' ') ++digits;
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(digits, &end, 10);
    if (end != digits && errno == 0 && (*end == '\n' || *end == '\0' || *end == ' ')) {
        return number > 0 && number <= INT32_MAX ? static_cast<pid_t>(number) : 0;
    }
    if (got == sizeof(std::int32_t)) {
        std::int32_t binary = 0;
        std::memcpy(&binary, text, sizeof binary);
        return binary > 0 ? static_cast<pid_t>(binary) : 0;
    }
    return 0;
}

// Whether a lock file that names no id was made so lately that its owner may still be writing it.
bool JustMade(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const time_t age = now.tv_sec - info.st_mtim.tv_sec;
    return age >= -kIdWriteSeconds && age < kIdWriteSeconds;
}

// Whether the process runs; one of another user's that we may not signal runs too.
bool Alive(pid_t pid) {
    return pid == getpid() || kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::string PortLockFile::FileName(const std::string& devicePath) {
    std::string resolved = devicePath;
    if (char* real = realpath(devicePath.c_str(), nullptr)) {
        resolved = real;
        std::free(real);
    }
    constexpr std::string_view kDev = "/dev/";
    std::string name;
    if (resolved.starts_with(kDev) && resolved.size() > kDev.size()) {
        name = resolved.substr(kDev.size());
    } else {
        const std::size_t slash = resolved.find_last_of('/');
        name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    }
    std::replace(name.begin(), name.end(), '/', '_');
    return "LCK.." + name;
}

PortLockFile::Outcome PortLockFile::Take(const std::string& folder, const std::string& devicePath) {
    Release();
    const std::string path = folder + "/" + FileName(devicePath);
    for (int attempt = 0; attempt < kTakeAttempts; ++attempt) {
        const Made made = Make(folder, path);
        if (made == Made::Created) {
            path_ = path;
            return Outcome::Taken;
        }
        // Where we cannot write, a lock that is there is honoured all the same.
        Seen seen = Seen::Missing;
        const pid_t owner = ReadOwner(path, &seen);
        if (seen == Seen::Missing) {
            if (made == Made::CannotWrite) return Outcome::NotKept;
            continue;  // gone since we tried: try again
        }
        // One we may not read is somebody's we cannot judge.
        if (seen == Seen::Unreadable) return Outcome::HeldByOther;
        if (owner > 0 && Alive(owner)) return Outcome::HeldByOther;
        if (owner == 0 && JustMade(path)) return Outcome::HeldByOther;
        // Its owner has ended: the line is free. A stale file we may not remove leaves us none.
        if (unlink(path.c_str()) != 0 && errno != ENOENT) return Outcome::NotKept;
        if (made == Made::CannotWrite) return Outcome::NotKept;
    }
    return Outcome::HeldByOther;
}

void PortLockFile::Release() {
    if (path_.empty()) return;
    const int error = errno;
    Seen seen = Seen::Missing;
    if (ReadOwner(path_, &seen) == getpid()) (void)unlink(path_.c_str());
    path_.clear();
    errno = error;
}

}  // namespace serial
