#include "platform/profile_cache.h"

#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <list>
#include <mutex>
#include <new>

#include "platform/regular_file.h"

namespace platform::detail {

namespace {

// config.ini and Language.ini, with room for a file or two that tests or a dialog read.
constexpr std::size_t kFilesKept = 4;

// File times are kept in ticks of up to two seconds (FAT), so a file written again within the
// tick of its last change can look unchanged; it is trusted only once that tick is over.
constexpr long long kSettledNs = 2'000'000'000;

struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;
    bool operator==(const Stamp&) const = default;
};

long long Ns(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

Stamp StampOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, Ns(info.st_mtim), Ns(info.st_ctim)};
}

struct Parsed {
    std::string path;
    Stamp stamp;
    std::shared_ptr<const ProfileIndex> index;
};

// The one cache of the process: what it holds is what the files hold, so it changes no result.
struct Cache {
    std::mutex lock;
    // Held while a file is read and parsed, never with lock: one parse at a time, so threads
    // that start together on one large file wait for its parse instead of each holding one.
    std::mutex parsing;
    std::list<Parsed> files;  // most recently used first
    std::atomic<unsigned long> parses{0};
};

// Never destroyed: a thread may still look a text up while the process ends.
Cache& TheCache() {
    static Cache* const cache = new Cache;
    return *cache;
}

std::shared_ptr<const ProfileIndex> Cached(Cache& cache, const std::string& path,
                                           const Stamp& stamp) {
    const std::lock_guard<std::mutex> hold(cache.lock);
    for (auto it = cache.files.begin(); it != cache.files.end(); ++it) {
        if (it->path != path) continue;
        if (!(it->stamp == stamp)) {
            cache.files.erase(it);
            return nullptr;
        }
        cache.files.splice(cache.files.begin(), cache.files, it);
        return it->index;
    }
    return nullptr;
}

void Keep(Cache& cache, const std::string& path, const Stamp& stamp,
          std::shared_ptr<const ProfileIndex> index) {
    try {
        const std::lock_guard<std::mutex> hold(cache.lock);
        for (auto it = cache.files.begin(); it != cache.files.end(); ++it) {
            if (it->path == path) {
                cache.files.erase(it);
                break;
            }
        }
        cache.files.push_front({path, stamp, std::move(index)});
        while (cache.files.size() > kFilesKept) cache.files.pop_back();
    } catch (const std::bad_alloc&) {
        // Not kept: the next lookup parses the file again.
    }
}

bool Settled(const struct stat& info) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Ns(now) - Ns(info.st_mtim) >= kSettledNs;
}

}  // namespace

std::shared_ptr<const ProfileIndex> LoadProfile(const std::string& path) {
    Cache& cache = TheCache();
    struct stat now {};
    if (stat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return nullptr;
    if (static_cast<unsigned long long>(now.st_size) > ProfileIndex::kMaxText) return nullptr;
    if (auto index = Cached(cache, path, StampOf(now))) return index;

    const std::lock_guard<std::mutex> onlyParse(cache.parsing);
    // Parsed meanwhile by the thread this one waited for.
    if (auto index = Cached(cache, path, StampOf(now))) return index;
    std::string text;
    struct stat read {};
    if (!ReadRegularFile(path, ProfileIndex::kMaxText + 1, &text, &read)) return nullptr;
    if (text.size() > ProfileIndex::kMaxText) return nullptr;
    std::shared_ptr<const ProfileIndex> index;
    try {
        index = std::make_shared<const ProfileIndex>(text);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    cache.parses.fetch_add(1, std::memory_order_relaxed);
    // The status taken when the file was opened: a change while it was read shows next time.
    if (Settled(read)) Keep(cache, path, StampOf(read), index);
    return index;
}

unsigned long ProfileParses() {
    return TheCache().parses.load(std::memory_order_relaxed);
}

}  // namespace platform::detail
