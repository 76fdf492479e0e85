// The tool's side of the line in the terminal's own tests: a raw fd on the pty slave.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace testterminal::selftest {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

inline constexpr milliseconds kBound = 10s;

class SlaveClient {
  public:
    explicit SlaveClient(const std::string& path);
    ~SlaveClient();
    SlaveClient(const SlaveClient&) = delete;
    SlaveClient& operator=(const SlaveClient&) = delete;

    bool Ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void Close();

    bool Write(std::string_view bytes);
    // Everything up to and including the first `marker`; what follows stays for the next read.
    // On time-out: what came so far, and TimedOut() turns true.
    std::string ReadUntil(std::string_view marker, milliseconds timeout = kBound);
    // Exactly n bytes, or fewer on time-out.
    std::string ReadBytes(size_t n, milliseconds timeout = kBound);
    // Reads until the far end hangs up; false on time-out. What came before goes to `got`.
    bool WaitHangUp(std::string* got, milliseconds timeout = kBound);
    bool TimedOut() const { return timedOut_; }

  private:
    // One poll-and-read step; false when the far end hung up or the time ran out.
    bool Fill(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    std::string buffer_;
    bool timedOut_ = false;
    bool hungUp_ = false;
};

}  // namespace testterminal::selftest
