// The bytes waiting to go on the line, each piece after its pause, optionally at a line rate.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace testterminal {

using Clock = std::chrono::steady_clock;

class OutputQueue {
  public:
    // delay counts from the moment the piece before it is out (or from now, when none waits).
    // Empty pieces are dropped.
    void Push(std::string bytes, Clock::duration delay, Clock::time_point now);
    // 0: as fast as the reader takes them; otherwise 10 bits a byte at this rate.
    void SetBaud(int baud);
    bool Empty() const { return pieces_.empty(); }
    size_t Size() const;
    void Clear() { pieces_.clear(); }

    // What may go on the line at now (a part of the first piece).
    std::string_view Ready(Clock::time_point now) const;
    // n bytes of Ready(now) went out.
    void Consumed(size_t n, Clock::time_point now);
    // When more becomes ready, if nothing is ready now; nullopt when nothing waits.
    std::optional<Clock::time_point> NextReady(Clock::time_point now) const;

  private:
    struct Piece {
        std::string bytes;
        size_t sent = 0;
        Clock::duration delay{};
        Clock::time_point due{};
    };
    Clock::time_point LineStart(const Piece& p) const;

    std::deque<Piece> pieces_;
    Clock::duration byteTime_{};
    Clock::time_point lineFree_{};
};

}  // namespace testterminal
