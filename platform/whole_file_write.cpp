#include "platform/whole_file_write.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/file_takeover.h"

namespace platform {
namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int kLinkHops = 40;
constexpr int kTempTries = 100;
constexpr char kTempLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }
    // Closing reports what a lazy file system kept back until then.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAllAt(int fd, std::string_view bytes) {
    off_t at = 0;
    while (!bytes.empty()) {
        const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    return true;
}

bool ReadAllAt(int fd, std::size_t size, std::string* out) {
    out->assign(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, out->data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The name that a write through path lands on: every symbolic link followed, a dangling one to
// the name it holds (where an open would create the file). False when the links loop.
bool FollowLinks(std::string path, std::string* target) {
    for (int hop = 0; hop <= kLinkHops; ++hop) {
        struct stat info {};
        std::string to(PATH_MAX, '\0');
        ssize_t n = 0;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) ||
            (n = readlink(path.c_str(), to.data(), to.size())) <= 0 ||
            static_cast<std::size_t>(n) == to.size()) {
            *target = path;  // what the open then says about it holds
            return true;
        }
        to.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        path =
            to.front() == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    return false;
}

struct Place {
    std::string folder;
    std::string name;
};

Place Split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// ".<name>.<6 letters>" within the folder's name limit: a name of the longest kind still has a
// temporary one, its start cut on a character boundary.
std::string TempPath(const Place& place) {
    const long limit = pathconf(place.folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = limit > 8 ? static_cast<std::size_t>(limit) - 8 : 0;
    std::size_t keep = std::min(place.name.size(), room);
    while (keep > 0 && keep < place.name.size() &&
           (static_cast<unsigned char>(place.name[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    unsigned char random[6] = {};
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) * 2654435761u ^ getpid();
        for (unsigned char& c : random) {
            c = static_cast<unsigned char>(mix);
            mix = mix >> 8 | mix << 56;
        }
    }
    std::string name = "." + place.name.substr(0, keep) + ".";
    for (const unsigned char c : random) name += kTempLetters[c % (sizeof kTempLetters - 1)];
    return place.folder + "/" + name;
}

// The new file beside the target. First without a name, so that a crash leaves nothing; it is
// named only once it is whole. Where the file system has no such files, a named one.
struct Temp {
    Descriptor fd;
    std::string path;  // empty while it has no name
    void Discard() {
        fd.Reset();
        if (!path.empty()) unlink(path.c_str());
        path.clear();
    }
};

bool MakeTemp(const Place& place, bool unnamed, mode_t mode, Temp* temp) {
    if (unnamed) {
        temp->fd.Reset(open(place.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        return temp->fd.get() >= 0;
    }
    for (int attempt = 0; attempt < kTempTries; ++attempt) {
        const std::string path = TempPath(place);
        temp->fd.Reset(open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode));
        if (temp->fd.get() >= 0) {
            temp->path = path;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool NameTemp(const Place& place, Temp* temp) {
    if (!temp->path.empty()) return true;
    const std::string self = "/proc/self/fd/" + std::to_string(temp->fd.get());
    for (int attempt = 0; attempt < kTempTries; ++attempt) {
        const std::string path = TempPath(place);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp->path = path;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool SyncFolder(const std::string& folder) {
    Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder the user may pass through but not read cannot be synced by the user.
    if (fd.get() < 0) return errno == EACCES || errno == EPERM;
    return fsync(fd.get()) == 0 || errno == EINVAL || errno == EROFS;
}

enum class Route { Done, Failed, Elsewhere };

// Through a new file renamed over the target. Elsewhere when the folder takes no new file or the
// new one could not be made like the old (old is null for a target that does not exist yet).
Route ThroughNewFile(const Place& place, const std::string& target, std::string_view bytes,
                     int oldFd, const struct stat* old) {
    // A new file as an open would make it; one that replaces a file starts private.
    const mode_t mode = old != nullptr ? 0600 : 0666;
    for (const bool unnamed : {true, false}) {
        Temp temp;
        if (!MakeTemp(place, unnamed, mode, &temp)) {
            if (unnamed) continue;
            return Route::Elsewhere;
        }
        if (!WriteAllAt(temp.fd.get(), bytes)) {
            temp.Discard();
            return Route::Failed;
        }
        if (old != nullptr && !TakeOverFile(oldFd, *old, temp.fd.get())) {
            temp.Discard();
            return Route::Elsewhere;
        }
        if (fsync(temp.fd.get()) != 0) {
            temp.Discard();
            return Route::Failed;
        }
        if (!NameTemp(place, &temp)) {
            temp.Discard();
            continue;  // no way to name it here: a named one then
        }
        if (!temp.fd.Close()) {
            temp.Discard();
            return Route::Failed;
        }
        if (rename(temp.path.c_str(), target.c_str()) != 0) {
            temp.Discard();
            return Route::Elsewhere;
        }
        return SyncFolder(place.folder) ? Route::Done : Route::Failed;
    }
    return Route::Elsewhere;
}

// In the file itself, as a plain open would: the new bytes over the old, then the rest cut off.
// When the bytes do not all go in, the old ones are put back as far as they were read.
WholeFileWrite InPlace(int fd, bool readable, off_t oldSize, std::string_view bytes) {
    std::string before;
    readable = readable &&
               ReadAllAt(fd, std::min(bytes.size(), static_cast<std::size_t>(oldSize)), &before);
    if (!WriteAllAt(fd, bytes)) {
        if (readable && WriteAllAt(fd, before)) {
            (void)!ftruncate(fd, oldSize);
            fsync(fd);
        }
        return WholeFileWrite::WriteFailed;
    }
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || fsync(fd) != 0) {
        return WholeFileWrite::WriteFailed;
    }
    return WholeFileWrite::Written;
}

WholeFileWrite WriteNewFile(const Place& place, const std::string& target, std::string_view bytes) {
    const Route route = ThroughNewFile(place, target, bytes, -1, nullptr);
    if (route != Route::Elsewhere) {
        return route == Route::Done ? WholeFileWrite::Written : WholeFileWrite::WriteFailed;
    }
    // No new file beside it: the plain open says whether one can be made at all.
    Descriptor fd(
        open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    struct stat info {};
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return WholeFileWrite::CannotOpen;
    }
    const WholeFileWrite done = InPlace(fd.get(), false, info.st_size, bytes);
    if (done != WholeFileWrite::Written) return done;
    return fd.Close() && SyncFolder(place.folder) ? WholeFileWrite::Written
                                                  : WholeFileWrite::WriteFailed;
}

}  // namespace

WholeFileWrite WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::string target;
    if (path.empty() || !FollowLinks(path, &target)) return WholeFileWrite::CannotOpen;
    const Place place = Split(target);

    // Opened as for a plain write: the rights, and what stands under the name, decide. Without
    // blocking, so a FIFO cannot hold the caller; it is refused below like any other non-file.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    Descriptor old(open(target.c_str(), O_RDWR | kFlags));
    const bool readable = old.get() >= 0;
    if (!readable && errno == EACCES) old.Reset(open(target.c_str(), O_WRONLY | kFlags));
    if (old.get() < 0) {
        return errno == ENOENT ? WriteNewFile(place, target, bytes) : WholeFileWrite::CannotOpen;
    }
    struct stat info {};
    if (fstat(old.get(), &info) != 0 || !S_ISREG(info.st_mode)) return WholeFileWrite::CannotOpen;

    // A rename would break hard links: those files are written in place.
    if (info.st_nlink == 1) {
        const Route route = ThroughNewFile(place, target, bytes, old.get(), &info);
        if (route == Route::Done) return WholeFileWrite::Written;
        if (route == Route::Failed) return WholeFileWrite::WriteFailed;
    }
    const WholeFileWrite done = InPlace(old.get(), readable, info.st_size, bytes);
    if (done != WholeFileWrite::Written) return done;
    return old.Close() ? WholeFileWrite::Written : WholeFileWrite::WriteFailed;
}

}  // namespace platform
