// What the serial tests share: a pseudo-terminal whose far end the test plays, a config.ini with
// a "Ports" map, an owner window that records what the port sends, and bounded waits.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_queue.h"
#include "tests/support/temp_folder.h"

namespace serialtest {

// A pseudo-terminal. The port opens the slave path; the test writes and reads the master (the
// far end) and keeps a slave descriptor of its own to look at the line.
class Pty {
  public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int SlaveFd() const { return slave_; }
    int MasterFd() const { return master_; }

    // The far end sends (all of it, waiting for room).
    void Send(const std::string& bytes);
    // What the far end has received within timeout, until `count` bytes are there.
    std::string Receive(std::size_t count, std::chrono::milliseconds timeout);
    // Bytes the port could read now.
    int SlaveWaiting() const;
    // The far end goes away: the line hangs up.
    void CloseMaster();

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// A config.ini in a folder of its own, removed with the object.
class TempConfig {
  public:
    TempConfig();
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Folder() const { return folder_.Path(); }
    void Map(int portNumber, const std::string& devicePath);
    void WriteText(const std::string& text);

  private:
    testsupport::TempFolder folder_;
    std::string path_;
};

struct Received {
    platform::UINT msg = 0;
    platform::WPARAM wParam = 0;
    platform::LPARAM lParam = 0;
    std::string bytes;  // WM_SERIAL_DATA: the bytes
};

// The port's owner window, living on the thread that makes it. It handles a data message as
// the real receiver does, writing a zero after the bytes.
class Owner : public platform::MessageHandler {
  public:
    Owner();
    ~Owner() override;
    platform::HWND Hwnd() const { return hwnd_; }

    platform::LRESULT HandleMessage(platform::UINT msg, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override;

    // Runs inside the handling of every message, before it is recorded.
    std::function<void(const Received&)> onMessage;

    const std::vector<Received>& Messages() const { return messages_; }
    std::vector<Received> DataMessages() const;
    std::string DataBytes() const;
    std::size_t handled() const { return handled_.load(); }

  private:
    platform::HWND hwnd_ = nullptr;
    std::vector<Received> messages_;
    std::atomic<std::size_t> handled_{0};
};

// Serves this thread's messages until done() holds; false when it still does not after timeout.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Fails the whole test program when a call that must return does not within its bound, so a
// deadlock shows as a failure rather than a hang.
class Watchdog {
  public:
    Watchdog(std::chrono::milliseconds bound, std::string what);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// CPU time of the whole process.
std::chrono::nanoseconds ProcessCpuTime();

// strerror's text.
std::string SystemText(int error);

}  // namespace serialtest
