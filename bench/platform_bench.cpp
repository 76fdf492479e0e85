// The message queue's costs per message: a post handled on the same thread, a post to another
// thread's loop answered by a post back, and a cross-thread send (plain and with its give-up
// event) to a thread that waits in its loop, which is the serial monitor's path to the window.
// An eventfd ping-pong between two threads in the same run is the floor that the machine sets
// for any wake-up of a blocked thread and back.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <thread>

#include "platform/event.h"
#include "platform/message_queue.h"

namespace {

using namespace platform;

constexpr UINT kPing = WM_USER + 1;
constexpr UINT kStop = WM_USER + 2;

class CountingHandler : public MessageHandler {
  public:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM) override {
        if (msg == kStop) {
            PostQuitMessage(0);
            return 0;
        }
        if (reply != nullptr) PostMessage(reply, kPing, wParam, 0);
        count.fetch_add(1, std::memory_order_relaxed);
        return static_cast<LRESULT>(wParam) + 1;
    }
    HWND reply = nullptr;  // set before the loop starts
    std::atomic<std::uint64_t> count{0};
};

// A thread that owns one window and runs its message loop until the object goes.
class Receiver {
  public:
    explicit Receiver(HWND replyTo = nullptr) {
        handler_.reply = replyTo;
        thread_ = std::thread([this] {
            hwnd_.store(CreateWindowHandle(&handler_));
            RunMessageLoop();
            DestroyWindowHandle(hwnd_.load());
        });
        while (hwnd_.load() == nullptr) std::this_thread::yield();
    }
    ~Receiver() {
        PostMessage(hwnd_.load(), kStop, 0, 0);
        thread_.join();
    }
    HWND hwnd() const { return hwnd_.load(); }

  private:
    CountingHandler handler_;
    std::atomic<HWND> hwnd_{nullptr};
    std::thread thread_;
};

void BM_PostAndDispatchOnOneThread(benchmark::State& state) {
    CountingHandler handler;
    const HWND hwnd = CreateWindowHandle(&handler);
    int code = 0;
    for (auto _ : state) {
        PostMessage(hwnd, kPing, 1, 0);
        DispatchPending(&code);
    }
    DestroyWindowHandle(hwnd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostAndDispatchOnOneThread);

void BM_PostRoundTripAcrossThreads(benchmark::State& state) {
    CountingHandler mine;
    const HWND self = CreateWindowHandle(&mine);
    Receiver other(self);
    std::uint64_t expected = 0;
    for (auto _ : state) {
        PostMessage(other.hwnd(), kPing, 1, 0);
        ++expected;
        RunNestedLoop([&] { return mine.count.load(std::memory_order_relaxed) >= expected; });
    }
    DestroyWindowHandle(self);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostRoundTripAcrossThreads)->UseRealTime();

void BM_SendAcrossThreads(benchmark::State& state) {
    Receiver other;
    WPARAM i = 0;
    for (auto _ : state) {
        const LRESULT result = SendMessage(other.hwnd(), kPing, i, 0);
        if (result != static_cast<LRESULT>(i) + 1) {
            state.SkipWithError("wrong result");
            break;
        }
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendAcrossThreads)->UseRealTime();

void BM_SendUnlessAcrossThreads(benchmark::State& state) {
    Receiver other;
    Event giveUp;
    LRESULT result = 0;
    for (auto _ : state) {
        if (!SendMessageUnless(other.hwnd(), kPing, 1, 0, giveUp, &result)) {
            state.SkipWithError("given up");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendUnlessAcrossThreads)->UseRealTime();

// The floor: one thread wakes another blocked in poll on an eventfd and waits, blocked the same
// way, for the answer.
void BM_EventfdPingPongFloor(benchmark::State& state) {
    const int there = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int back = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::atomic<bool> stop{false};
    auto waitOn = [](int fd) {
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        std::uint64_t n = 0;
        (void)read(fd, &n, sizeof n);
    };
    auto signal = [](int fd) {
        const std::uint64_t one = 1;
        (void)write(fd, &one, sizeof one);
    };
    std::thread peer([&] {
        for (;;) {
            waitOn(there);
            if (stop.load()) return;
            signal(back);
        }
    });
    for (auto _ : state) {
        signal(there);
        waitOn(back);
    }
    stop.store(true);
    signal(there);
    peer.join();
    close(there);
    close(back);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventfdPingPongFloor)->UseRealTime();

}  // namespace
