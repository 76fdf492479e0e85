/*
 * Keeps outgoing bytes as a queue of pieces and works out from the time passed in how much of the
 * front piece may go out. The sender writes what Ready gives, reports it to Consumed and sleeps
 * until NextReady; nothing here waits by itself. Only the front piece has a valid due time, and
 * lineFree_ carries the end of the last paced byte over to the next.
 */
#include "tests/terminal/output_queue.h"

#include <algorithm>

namespace testterminal {

void OutputQueue::Push(std::string bytes, Clock::duration delay, Clock::time_point now) {
    if (bytes.empty()) return;
    Piece p{std::move(bytes), 0, delay, {}};
    // A piece behind others gets its due time in Consumed, when it reaches the front.
    if (pieces_.empty()) p.due = now + delay;
    pieces_.push_back(std::move(p));
}

void OutputQueue::SetBaud(int baud) {
    byteTime_ = baud > 0 ? std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(10.0 / baud))
                         : Clock::duration::zero();
}

size_t OutputQueue::Size() const {
    size_t n = 0;
    for (const Piece& p : pieces_) n += p.bytes.size() - p.sent;
    return n;
}

Clock::time_point OutputQueue::LineStart(const Piece& p) const {
    return std::max(p.due, lineFree_);
}

std::string_view OutputQueue::Ready(Clock::time_point now) const {
    if (pieces_.empty()) return {};
    const Piece& p = pieces_.front();
    if (now < p.due) return {};
    std::string_view rest = std::string_view(p.bytes).substr(p.sent);
    if (byteTime_ == Clock::duration::zero()) return rest;
    // A byte is on the far side once its ten bits have passed.
    const Clock::time_point start = LineStart(p);
    if (now < start) return {};
    // Division rounds down, so a byte counts only when complete: 2.9 byte times give 2.
    const auto arrived = static_cast<size_t>((now - start) / byteTime_);
    return rest.substr(0, std::min(arrived, rest.size()));
}

void OutputQueue::Consumed(size_t n, Clock::time_point now) {
    if (pieces_.empty()) return;
    Piece& p = pieces_.front();
    if (byteTime_ != Clock::duration::zero()) {
        // Counts from the line's own start, not from now, so a late caller does not slow the rate.
        lineFree_ = LineStart(p) + static_cast<Clock::rep>(n) * byteTime_;
    }
    p.sent += n;
    if (p.sent < p.bytes.size()) return;
    pieces_.pop_front();
    if (!pieces_.empty()) pieces_.front().due = now + pieces_.front().delay;
}

std::optional<Clock::time_point> OutputQueue::NextReady(Clock::time_point now) const {
    if (pieces_.empty()) return std::nullopt;
    const Piece& p = pieces_.front();
    if (now < p.due) return p.due;
    if (byteTime_ == Clock::duration::zero()) return now;
    const Clock::time_point start = LineStart(p);
    const auto arrived = now < start ? 0 : static_cast<Clock::rep>((now - start) / byteTime_);
    // The end of the byte now under way: with 2 arrived, start plus 3 byte times.
    return start + (arrived + 1) * byteTime_;
}

}  // namespace testterminal
