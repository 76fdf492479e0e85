/*
 * Gives callers on different threads access to one TerminalState, which the thread running Loop()
 * shares with them under the mutex mu. Most setters just store a value under the lock, and those
 * that give the loop something to do also call Wake(). Waiting calls sleep on the condition
 * variable `changed` until a test of the state holds. The constructor opens the pty and the pipe
 * before it starts the thread, and the destructor joins the thread before it closes them.
 */
#include "tests/terminal/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "tests/terminal/fields.h"
#include "tests/terminal/terminal_state.h"

namespace testterminal {
namespace {

// Both ends are non-blocking, so a write to a full pipe or a read from an empty one returns at
// once. Close-on-exec keeps them out of programs started by the process.
bool MakePipe(int fds[2]) {
    if (pipe(fds) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        fcntl(fds[i], F_SETFL, fcntl(fds[i], F_GETFL) | O_NONBLOCK);
        fcntl(fds[i], F_SETFD, FD_CLOEXEC);
    }
    return true;
}

// The predicate runs with mu held, so it may read the state directly but must not call a Terminal
// method that locks mu again. On time-out the result is the predicate's last value, so a change at
// the last moment still counts.
template <class Pred>
bool WaitFor(const TerminalState& d, milliseconds timeout, Pred pred) {
    std::unique_lock<std::mutex> lock(d.mu);
    return d.changed.wait_for(lock, timeout, pred);
}

// A label wins over a command; the result is negative when the text is neither.
int Find(std::string_view labelOrCommand) {
    const int byLabel = FindFieldByLabel(labelOrCommand);
    return byLabel >= 0 ? byLabel : FindFieldByCommand(labelOrCommand);
}

}  // namespace

// No lock is needed here, since the thread that shares the state starts on the last line. If the
// pty or the pipe cannot be had, error is set and that thread is never started, which is why the
// destructor and GoAway() test joinable().
Terminal::Terminal(Options options) : impl_(std::make_unique<TerminalState>()) {
    TerminalState& d = *impl_;
    d.options = options;
    d.device.echo = options.echo;
    d.device.rebootOnQuit = options.rebootOnQuit;
    d.out.SetBaud(options.baud);
    if (!OpenPty(d.pty, d.error)) {
        d.device.Close();
        return;
    }
    if (!MakePipe(d.wake)) {
        d.error = "pipe failed";
        d.Close();
        return;
    }
    const Clock::time_point now = Clock::now();
    d.lastBoot = now;
    if (options.bootOnStart) d.Boot(now);
    d.thread = std::thread([&d] { d.Loop(); });
}

// The lock has to be released before join(), because the loop needs mu to see stop and finish. The
// descriptors are closed only after the join, so the thread cannot use a closed or reused number.
Terminal::~Terminal() {
    TerminalState& d = *impl_;
    if (d.thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(d.mu);
            d.stop = true;
            d.Wake();
        }
        d.thread.join();
    }
    ClosePty(d.pty);
    for (int fd : d.wake) {
        if (fd >= 0) close(fd);
    }
}

bool Terminal::Ok() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->error.empty();
}

std::string Terminal::Error() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->error;
}

std::string Terminal::SlavePath() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->pty.slavePath;
}

// A snapshot: the terminal's thread may change the mode as soon as the lock is released, so a test
// that expects a change should use WaitForMode().
Mode Terminal::GetMode() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->device.mode();
}

bool Terminal::WaitForMode(Mode mode, milliseconds timeout) const {
    return WaitFor(*impl_, timeout, [&] { return impl_->device.mode() == mode; });
}

void Terminal::Reboot() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->Boot(Clock::now());
    impl_->Wake();
}

void Terminal::TimeoutQuit() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    TerminalState& d = *impl_;
    if (d.device.mode() == Mode::kGone) return;
    d.Enqueue(d.device.LeaveSetting(), Clock::duration::zero(), Clock::now());
    // LeaveSetting() ran on the caller's thread, so those sleeping in WaitForMode() have to be
    // woken from here.
    d.changed.notify_all();
    d.Wake();
}

void Terminal::Send(std::string bytes) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->Enqueue(bytes, Clock::duration::zero(), Clock::now());
    impl_->Wake();
}

void Terminal::GoAway() {
    std::unique_lock<std::mutex> lock(impl_->mu);
    TerminalState& d = *impl_;
    if (d.device.mode() == Mode::kGone) return;
    // The request is only recorded here; the loop carries it out. The wait below gives up mu
    // meanwhile and has no time limit, so it must not be reached without a running thread, nor
    // from that thread itself.
    d.goAwayNow = true;
    d.Wake();
    if (!d.thread.joinable()) return;
    d.changed.wait(lock, [&] { return d.device.mode() == Mode::kGone; });
}

void Terminal::GoAwayAfter(size_t bytes) {
    // This has to come before the lock: GoAway() takes mu itself, and locking a std::mutex twice
    // on one thread is undefined. It also returns only once the line is gone, while a count above
    // 0 is just stored.
    if (bytes == 0) return GoAway();
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->goAwayBudget = bytes;
    impl_->Wake();
}

void Terminal::SetReplyDelay(milliseconds delay) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->replyDelay = delay;
}

void Terminal::SetSplit(size_t pieceBytes, milliseconds gap) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->splitBytes = pieceBytes;
    impl_->splitGap = gap;
}

void Terminal::SetNoise(std::string bytes, size_t at) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->noise = std::move(bytes);
    impl_->noiseAt = at;
}

void Terminal::SetBaud(int baud) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->out.SetBaud(baud);
    impl_->Wake();
}

void Terminal::SetEcho(bool on) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->device.echo = on;
}

// Replaces the count instead of adding to it: RefuseNext(3) followed by RefuseNext(1) leaves 1. A
// negative n counts as 0.
void Terminal::RefuseNext(int n) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->refuse = std::max(0, n);
}

void Terminal::SetSilent(bool on) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->silent = on;
}

void Terminal::CutNextListing(size_t keepBytes) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->cutListing = keepBytes;
}

void Terminal::SetWriteRule(std::function<bool(const std::string&, const std::string&)> rule) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // An empty function becomes a null pointer, as calling it would throw. Shared ownership lets a
    // copy of the pointer taken earlier keep the old rule alive after it is replaced here.
    impl_->rule = rule ? std::make_shared<const WriteRule>(std::move(rule)) : nullptr;
}

// Returns a copy made under the lock, so the caller can go through it while the thread logs
// further units.
std::vector<std::string> Terminal::Commands() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->commands;
}

size_t Terminal::CommandCount() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->commands.size();
}

std::optional<std::string> Terminal::WaitForCommand(size_t index, milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(impl_->mu);
    // Index 2 needs at least three logged units. The lock is held again when the wait returns, so
    // the element can be read below without a second check.
    if (!impl_->changed.wait_for(lock, timeout, [&] { return impl_->commands.size() > index; })) {
        return std::nullopt;
    }
    return impl_->commands[index];
}

std::string Terminal::RawInput() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->raw;
}

// A line that is gone ends the wait as well, since what is still queued then would never go out.
// True therefore does not prove that everything was sent; BytesSent() gives the count.
bool Terminal::WaitSent(milliseconds timeout) const {
    return WaitFor(*impl_, timeout,
                   [&] { return impl_->out.Empty() || impl_->device.mode() == Mode::kGone; });
}

size_t Terminal::BytesSent() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->bytesSent;
}

std::string Terminal::Listing() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->device.Listing();
}

// An unknown name gives nullopt, while a setting that was written empty, as by "AT+APN=", gives an
// empty string.
std::optional<std::string> Terminal::Value(std::string_view labelOrCommand) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    const int field = Find(labelOrCommand);
    if (field < 0) return std::nullopt;
    return impl_->device.Value(field);
}

bool Terminal::SetValue(std::string_view labelOrCommand, std::string value) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    const int field = Find(labelOrCommand);
    if (field < 0) return false;
    // Goes straight to the device, without asking the write rule or using up the refusal count, so
    // a test can also change a setting that no command writes.
    impl_->device.SetValue(field, std::move(value));
    return true;
}

std::string Terminal::ClockText() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->device.clock();
}

}  // namespace testterminal
