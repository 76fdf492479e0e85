// Window handlers and a thread running a message loop, for the message queue tests.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/message_queue.h"
#include "tests/support/wait.h"

namespace platformtest {

using Handle = std::function<platform::LRESULT(platform::UINT, platform::WPARAM, platform::LPARAM)>;

class FunctionHandler : public platform::MessageHandler {
  public:
    explicit FunctionHandler(Handle handle) : handle_(std::move(handle)) {}
    platform::LRESULT HandleMessage(platform::UINT msg, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override {
        return handle_(msg, wParam, lParam);
    }

  private:
    Handle handle_;
};

// Records what reached a window, in order, with the thread it ran on.
class Recorder {
  public:
    struct Entry {
        platform::UINT msg;
        platform::WPARAM wParam;
        std::thread::id thread;
    };
    void Add(platform::UINT msg, platform::WPARAM wParam) {
        std::lock_guard lock(mutex_);
        entries_.push_back({msg, wParam, std::this_thread::get_id()});
    }
    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<platform::WPARAM> WParams() const {
        std::vector<platform::WPARAM> out;
        for (const auto& entry : Entries()) out.push_back(entry.wParam);
        return out;
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// A bounded wait that ends the test program instead of hanging when a thread deadlocked.
inline void MustHappen(const std::function<bool()>& condition, const char* what) {
    if (testsupport::WaitUntil(condition)) return;
    ADD_FAILURE() << "did not happen within the bound: " << what;
    std::fflush(stdout);
    std::_Exit(1);
}

constexpr platform::UINT kStop = platform::WM_USER + 900;

// A thread that owns one window with the given handler and runs its message loop until the
// object goes.
class LoopThread {
  public:
    explicit LoopThread(Handle handle) : handler_(std::move(handle)) {
        thread_ = std::thread([this] {
            StopHandler stopper(&handler_);
            hwnd_.store(platform::CreateWindowHandle(&stopper));
            id_ready_.store(true);
            exitCode_.store(platform::RunMessageLoop());
            platform::DestroyWindowHandle(hwnd_.load());
            done_.store(true);
        });
        MustHappen([this] { return id_ready_.load(); }, "loop thread started");
    }
    ~LoopThread() {
        platform::PostMessage(hwnd_.load(), kStop, 0, 0);
        MustHappen([this] { return done_.load(); }, "loop thread ended");
        thread_.join();
    }
    platform::HWND hwnd() const { return hwnd_.load(); }
    std::thread::id id() const { return thread_.get_id(); }

  private:
    class StopHandler : public platform::MessageHandler {
      public:
        explicit StopHandler(FunctionHandler* inner) : inner_(inner) {}
        platform::LRESULT HandleMessage(platform::UINT msg, platform::WPARAM wParam,
                                        platform::LPARAM lParam) override {
            if (msg == kStop) {
                platform::PostQuitMessage(0);
                return 0;
            }
            return inner_->HandleMessage(msg, wParam, lParam);
        }

      private:
        FunctionHandler* inner_;
    };

    FunctionHandler handler_;
    std::atomic<platform::HWND> hwnd_{nullptr};
    std::atomic<bool> id_ready_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> exitCode_{0};
    std::thread thread_;
};

// A window owned by the calling thread, destroyed with the object.
class OwnWindow {
  public:
    explicit OwnWindow(Handle handle)
        : handler_(std::move(handle)), hwnd_(platform::CreateWindowHandle(&handler_)) {}
    ~OwnWindow() { platform::DestroyWindowHandle(hwnd_); }
    platform::HWND hwnd() const { return hwnd_; }

  private:
    FunctionHandler handler_;
    platform::HWND hwnd_;
};

// Serves the calling thread's queue until nothing is left that is due now.
inline void DrainQueue() {
    int exitCode = 0;
    while (platform::QueueStatus() & (platform::QS_POSTMESSAGE | platform::QS_SENDMESSAGE)) {
        if (!platform::DispatchPending(&exitCode)) break;
    }
}

}  // namespace platformtest
