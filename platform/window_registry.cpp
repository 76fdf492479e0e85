// Window handles: tokens counted up from a start value and never reused, mapped to the handler
// and the owning thread's queue.
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/thread_queue.h"

namespace platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, detail::WindowInfo> windows;
    std::uintptr_t next = 0x10000;
};

// Left alive to the end of the process, so threads ending late still find it.
Registry& Windows() {
    static Registry* registry = new Registry;
    return *registry;
}

std::uintptr_t Token(HWND hwnd) {
    return reinterpret_cast<std::uintptr_t>(hwnd);
}

}  // namespace

HWND CreateWindowHandle(MessageHandler* handler) {
    auto owner = detail::CurrentQueueShared();
    Registry& registry = Windows();
    std::lock_guard lock(registry.mutex);
    const std::uintptr_t token = registry.next;
    registry.next += 0x10;
    registry.windows[token] = detail::WindowInfo{handler, std::move(owner)};
    return reinterpret_cast<HWND>(token);
}

void DestroyWindowHandle(HWND hwnd) {
    std::shared_ptr<detail::ThreadQueue> owner;
    {
        Registry& registry = Windows();
        std::lock_guard lock(registry.mutex);
        auto it = registry.windows.find(Token(hwnd));
        if (it == registry.windows.end()) return;
        owner = std::move(it->second.owner);
        registry.windows.erase(it);
    }
    // Its timers go with it; queued messages are dropped when their turn comes.
    std::lock_guard lock(owner->mutex);
    for (auto it = owner->timers.begin(); it != owner->timers.end();) {
        it = it->first.first == hwnd ? owner->timers.erase(it) : std::next(it);
    }
    owner->ArmTimerLocked();
}

bool IsWindow(HWND hwnd) {
    Registry& registry = Windows();
    std::lock_guard lock(registry.mutex);
    return hwnd != nullptr && registry.windows.count(Token(hwnd)) != 0;
}

namespace detail {

bool LookUpWindow(HWND hwnd, WindowInfo* info) {
    if (hwnd == nullptr) return false;
    Registry& registry = Windows();
    std::lock_guard lock(registry.mutex);
    auto it = registry.windows.find(Token(hwnd));
    if (it == registry.windows.end()) return false;
    *info = it->second;
    return true;
}

void DropWindowsOf(const ThreadQueue* queue) {
    Registry& registry = Windows();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.windows,
                  [queue](const auto& entry) { return entry.second.owner.get() == queue; });
}

}  // namespace detail

}  // namespace platform
