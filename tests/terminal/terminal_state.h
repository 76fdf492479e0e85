// The inside of a Terminal: its state under one lock and the loop of its thread, which alone
// reads and writes the pty.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/terminal/command_splitter.h"
#include "tests/terminal/device.h"
#include "tests/terminal/output_queue.h"
#include "tests/terminal/pty.h"
#include "tests/terminal/terminal.h"

namespace testterminal {

using WriteRule = std::function<bool(const std::string& command, const std::string& value)>;

struct TerminalState {
    // Everything below is guarded by mu; `changed` is notified whenever it may have changed.
    mutable std::mutex mu;
    mutable std::condition_variable changed;

    Options options;
    Device device;
    CommandSplitter splitter;
    OutputQueue out;
    PtyPair pty;
    std::string error;
    int wake[2] = {-1, -1};  // a pipe that breaks the loop's poll
    std::thread thread;
    bool stop = false;

    // Controls
    bool goAwayNow = false;
    std::optional<size_t> goAwayBudget;
    std::optional<Clock::time_point> drainUntil;  // the budget is spent: close once read
    int drainedChecks = 0;
    Clock::time_point lastDrainCheck{};
    Clock::duration replyDelay{};
    size_t splitBytes = 0;
    Clock::duration splitGap{};
    std::string noise;
    size_t noiseAt = 0;
    int refuse = 0;
    bool silent = false;
    std::optional<size_t> cutListing;
    std::shared_ptr<const WriteRule> rule;

    // Timers
    Clock::time_point bootEnds{};
    Clock::time_point lastBoot{};
    Clock::time_point lastCommand{};
    Clock::time_point masterQuietUntil{};

    // Logs
    std::vector<std::string> commands;
    std::string raw;
    size_t bytesSent = 0;

    void Wake() const;
    void Enqueue(std::string_view bytes, Clock::duration delay, Clock::time_point now);
    void EnqueueReply(std::string text, Clock::time_point now);
    void Boot(Clock::time_point now);
    void Close();
    void Loop();

  private:
    enum class FlushResult { kDone, kFull, kFailed };

    bool Drained(Clock::time_point now);
    void RunTimers(Clock::time_point now);
    std::optional<Clock::time_point> NextTimer() const;
    FlushResult Flush(Clock::time_point now);
    void Handle(std::unique_lock<std::mutex>& lock, const std::string& unit);
};

}  // namespace testterminal
