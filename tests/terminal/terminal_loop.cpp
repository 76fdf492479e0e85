/*
 * Runs the device side of a pty on one thread. Each turn of Loop fires due timers, writes due
 * output, sleeps in poll, then reads input, cuts it into units and passes each to Handle, whose
 * replies wait in the output queue for a later Flush. The state is shared under mu, which Loop
 * holds except while it polls and reads, and while Handle asks the write rule. Wake must follow a
 * change made from outside, or the loop may sleep on past it.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tests/terminal/terminal_state.h"

namespace testterminal {
namespace {

// A pty master reads EIO while no slave is open; the terminal then looks again after this.
constexpr auto kNoSlaveRetry = milliseconds(20);
// Before going away mid-reply the terminal lets the far side read what is on the line (a
// hang-up discards unread bytes): it looks this often, and gives up waiting after kDrainLimit.
constexpr auto kDrainCheck = milliseconds(5);
constexpr auto kDrainLimit = milliseconds(2000);
constexpr size_t kReadChunk = 4096;
constexpr size_t kMaxReadPerTurn = 64 * 1024;

// No deadline gives -1, which makes poll wait until an event comes. 1500 us left gives (1500 +
// 999) / 1000 = 2 ms. The cap of one minute keeps the value within int; a longer wait just takes
// several turns, as the loop works out its deadline anew each time.
int PollTimeoutMs(std::optional<Clock::time_point> deadline, Clock::time_point now) {
    if (!deadline) return -1;
    if (*deadline <= now) return 0;
    // Rounded up, so the loop does not wake early and spin on the remainder.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(*deadline - now).count();
    return static_cast<int>(std::min<long long>((us + 999) / 1000, 60 * 1000));
}

void Earliest(std::optional<Clock::time_point>& deadline, Clock::time_point t) {
    if (!deadline || t < *deadline) deadline = t;
}

}  // namespace

// The byte stays in the pipe until the loop reads it, so a wake sent just before poll starts is
// not lost.
void TerminalState::Wake() const {
    const char c = 1;
    [[maybe_unused]] ssize_t n = write(wake[1], &c, 1);  // a full pipe wakes anyway
}

// With splitBytes 4, ten bytes become pieces of 4, 4 and 2; the first is queued with the caller's
// delay, the others with splitGap. Zero means no splitting and has to be handled apart, because
// the loop would not advance with it.
void TerminalState::Enqueue(std::string_view bytes, Clock::duration delay, Clock::time_point now) {
    if (device.mode() == Mode::kGone) return;
    if (splitBytes == 0) {
        out.Push(std::string(bytes), delay, now);
        return;
    }
    for (size_t at = 0; at < bytes.size(); at += splitBytes) {
        out.Push(std::string(bytes.substr(at, splitBytes)), at == 0 ? delay : splitGap, now);
    }
}

void TerminalState::EnqueueReply(std::string text, Clock::time_point now) {
    // A noiseAt beyond the end puts the noise after the reply; unclamped, insert would throw.
    if (!noise.empty()) text.insert(std::min(noiseAt, text.size()), noise);
    Enqueue(text, replyDelay, now);
}

void TerminalState::Boot(Clock::time_point now) {
    if (device.mode() == Mode::kGone) return;
    Enqueue(device.Boot(), Clock::duration::zero(), now);
    bootEnds = now + options.bootWindow;
    lastBoot = now;
}

// Unsent output is dropped and all three go-away controls are reset, so the loop does not close
// again on its next turn. Loop also calls this as it ends, possibly after an earlier close.
void TerminalState::Close() {
    ClosePty(pty);
    device.Close();
    out.Clear();
    goAwayNow = false;
    goAwayBudget.reset();
    drainUntil.reset();
}

// Whether the far side has read everything sent. Bytes can still be on their way into the
// slave's queue when it reads empty, so it must read empty twice in a row.
bool TerminalState::Drained(Clock::time_point now) {
    // drainUntil must be set, as it is read here unchecked. A passed limit, no slave descriptor or
    // a failed query counts as drained, so that the wait always ends.
    int waiting = 0;
    if (now >= *drainUntil || pty.slave < 0 || ioctl(pty.slave, FIONREAD, &waiting) != 0) {
        return true;
    }
    // Turns that come sooner than kDrainCheck do not count, otherwise two quick wakes could pass
    // for two separate empty readings.
    if (now < lastDrainCheck + kDrainCheck) return false;
    lastDrainCheck = now;
    drainedChecks = waiting == 0 ? drainedChecks + 1 : 0;
    return drainedChecks >= 2;
}

void TerminalState::RunTimers(Clock::time_point now) {
    // The mode is read once, so a turn that leaves setting mode by timeout does not also reboot; a
    // reboot that came due meanwhile waits for the next turn.
    const Mode mode = device.mode();
    if (mode == Mode::kBooting && now >= bootEnds) device.EndBoot();
    if (mode == Mode::kSetting && options.settingTimeout.count() > 0 &&
        now >= lastCommand + options.settingTimeout) {
        Enqueue(device.LeaveSetting(), Clock::duration::zero(), now);
    }
    if (mode != Mode::kSetting && mode != Mode::kGone && options.rebootEvery.count() > 0 &&
        now >= lastBoot + options.rebootEvery) {
        Boot(now);
    }
}

// The conditions mirror those of RunTimers and must change together with them: a timer missing
// here fires late, and one that only this method knows would keep the loop awake once it is past.
std::optional<Clock::time_point> TerminalState::NextTimer() const {
    std::optional<Clock::time_point> t;
    const Mode mode = device.mode();
    if (mode == Mode::kBooting) Earliest(t, bootEnds);
    if (mode == Mode::kSetting && options.settingTimeout.count() > 0) {
        Earliest(t, lastCommand + options.settingTimeout);
    }
    if (mode != Mode::kSetting && mode != Mode::kGone && options.rebootEvery.count() > 0) {
        Earliest(t, lastBoot + options.rebootEvery);
    }
    return t;
}

// Writes what is due without blocking.
TerminalState::FlushResult TerminalState::Flush(Clock::time_point now) {
    while (pty.master >= 0) {
        const std::string_view ready = out.Ready(now);
        if (ready.empty()) return FlushResult::kDone;
        // With 100 bytes ready and a budget of 30, at most 30 are written. The next pass finds n
        // == 0 and stops, leaving the other 70 in the queue.
        const size_t n = goAwayBudget ? std::min(ready.size(), *goAwayBudget) : ready.size();
        if (n == 0) return FlushResult::kDone;
        const ssize_t w = write(pty.master, ready.data(), n);
        // The bytes stay queued, and kFull makes the loop poll for POLLOUT as well.
        if (w < 0 && (errno == EAGAIN || errno == EINTR)) return FlushResult::kFull;
        if (w <= 0) return FlushResult::kFailed;
        out.Consumed(static_cast<size_t>(w), now);
        bytesSent += static_cast<size_t>(w);
        if (goAwayBudget) {
            *goAwayBudget -= static_cast<size_t>(w);
            // The last budgeted byte starts the drain; Loop closes the pty once Drained agrees.
            if (*goAwayBudget == 0 && !drainUntil) {
                drainUntil = now + kDrainLimit;
                drainedChecks = 0;
                lastDrainCheck = now;
            }
        }
    }
    return FlushResult::kDone;
}

// Must be called with the lock held and returns with it held. Each unit is logged, even one that
// gets no answer.
void TerminalState::Handle(std::unique_lock<std::mutex>& lock, const std::string& unit) {
    const Clock::time_point now = Clock::now();
    if (!silent && device.Answers(unit)) {
        if (device.mode() == Mode::kSetting) lastCommand = now;
        if (refuse > 0) {
            --refuse;
            EnqueueReply(device.Refusal(unit), now);
        } else {
            bool allowed = true;
            if (rule && device.mode() == Mode::kSetting) {
                if (auto w = Device::ParseWrite(unit)) {
                    // The copied pointer keeps the rule alive if another thread replaces it while
                    // the lock is released.
                    const auto check = rule;
                    // The rule is foreign code and may need this lock itself, so calling it with
                    // mu held could deadlock.
                    lock.unlock();
                    allowed = (*check)(w->command, w->value);
                    lock.lock();
                }
            }
            Answer answer = device.Handle(unit, allowed);
            if (answer.listingAt != std::string::npos && cutListing) {
                // With a listing at 20 and a cut of 5 the reply ends after 25 characters. The cut
                // is used up by the first listing.
                answer.text.resize(std::min(answer.text.size(), answer.listingAt + *cutListing));
                cutListing.reset();
            }
            EnqueueReply(std::move(answer.text), now);
            if (answer.rebootAfter) Boot(now);
            // Set again because the command may just have entered setting mode, whose timeout
            // counts from here.
            if (device.mode() == Mode::kSetting) lastCommand = now;
        }
    }
    commands.push_back(unit);
}

void TerminalState::Loop() {
    std::unique_lock<std::mutex> lock(mu);
    while (!stop) {
        Clock::time_point now = Clock::now();
        RunTimers(now);
        // Closing comes before Flush, so with goAwayNow nothing still queued is sent.
        if (goAwayNow || (drainUntil && Drained(now))) Close();
        FlushResult flushed = FlushResult::kDone;
        if (now >= masterQuietUntil) flushed = Flush(now);
        // A failed write consumes nothing, so the same bytes are tried again after the pause.
        if (flushed == FlushResult::kFailed) masterQuietUntil = now + kNoSlaveRetry;
        changed.notify_all();

        // While the line is quiet (no slave open, a failed write) nothing is polled on it and
        // nothing written; the loop looks again when the quiet time is over.
        const bool quiet = now < masterQuietUntil;
        std::optional<Clock::time_point> deadline = NextTimer();
        if (drainUntil) Earliest(deadline, now + kDrainCheck);
        const bool budgetSpent = goAwayBudget && *goAwayBudget == 0;
        // Output that a spent budget holds back would be due at once and make the loop spin; after
        // kFull, POLLOUT gives the wake-up instead.
        if (flushed == FlushResult::kDone && !quiet && !budgetSpent) {
            if (auto t = out.NextReady(now)) Earliest(deadline, *t);
        }
        pollfd fds[2] = {{wake[0], POLLIN, 0}, {-1, 0, 0}};
        nfds_t count = 1;
        if (pty.master >= 0) {
            if (quiet) {
                Earliest(deadline, masterQuietUntil);
            } else {
                const short events = flushed == FlushResult::kFull ? POLLIN | POLLOUT : POLLIN;
                fds[1] = {pty.master, events, 0};
                count = 2;
            }
        }
        const int timeout = PollTimeoutMs(deadline, now);
        const int master = pty.master;
        lock.unlock();

        poll(fds, count, timeout);
        char sink[64];
        // Empties the pipe, or the next poll would return at once. The loop ends only when read
        // finds nothing, so the read end must not block.
        while (read(wake[0], sink, sizeof sink) > 0) {
        }
        std::string input;
        bool noSlave = false;
        if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[kReadChunk];
            // Bounds one turn, so that a steady sender cannot keep timers and output waiting.
            while (input.size() < kMaxReadPerTurn) {
                const ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) {
                    input.append(buf, static_cast<size_t>(n));
                    continue;
                }
                noSlave = n == 0 || errno == EIO;
                break;
            }
        }

        lock.lock();
        if (noSlave) masterQuietUntil = Clock::now() + kNoSlaveRetry;
        if (!input.empty()) {
            raw += input;
            for (const std::string& unit : splitter.Feed(input)) Handle(lock, unit);
        }
    }
    Close();
    changed.notify_all();
}

}  // namespace testterminal
