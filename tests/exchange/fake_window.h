// A stand-in for the main window: the test's thread is the UI thread, owning a window handle
// whose handler dispatches the exchange's messages as the main window does, and a host that
// records what the exchange asks of the window. The serial port is a double (FakeLink) whose
// answers reach the window from a thread of their own, as the monitor thread's do.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "exchange/command_exchange.h"
#include "exchange/exchange_host.h"
#include "exchange/messages.h"
#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/thread.h"

namespace exchangetest {

using Clock = std::chrono::steady_clock;

// The serial port double. Writes are recorded with their time; an answer function (SetAnswer)
// turns each write into the bytes the "terminal" sends back, delivered as WM_SERIAL_DATA from a
// responder thread of its own.
class FakeLink : public exchange::SerialLink {
  public:
    struct Written {
        std::string bytes;
        Clock::time_point at;
    };
    struct OpenCall {
        platform::HWND owner;
        int portNumber;
        int baudRate;
        char parity;
        int dataBits;
        int stopBits;
        std::uint32_t eventMask;
    };

    FakeLink();
    ~FakeLink() override;

    // Before the first write: where answers go.
    void Connect(platform::HWND window) { window_ = window; }
    // Ends the responder; pending answers are dropped.
    void Stop();

    bool PortOpen() const override { return open.load(); }
    bool OpenPort(platform::HWND owner, int portNumber, int baudRate, char parity, int dataBits,
                  int stopBits, std::uint32_t eventMask) override;
    bool StartMonitorThread() override;
    void ClosePort() override;
    int WriteBytes(const char* bytes, int count) override;

    std::vector<Written> Writes() const;
    // The writes other than the poll's "s".
    std::vector<std::string> Commands() const;
    std::size_t CountWrites(std::string_view bytes) const;

    // What the terminal sends back for each write (nothing when it returns ""), after delayMs,
    // in pieces of at most chunkSize bytes.
    void SetAnswer(std::function<std::string(const std::string& written)> answer, int delayMs = 0,
                   std::size_t chunkSize = 4095);
    // The same, with each answered write echoed first in blocks of its own, before the delay,
    // as the terminal echoes what it receives.
    void SetEchoingAnswer(std::function<std::string(const std::string& written)> answer,
                          int delayMs = 0, std::size_t chunkSize = 4095);

    std::atomic<bool> open{false};
    bool openSucceeds = true;  // UI thread
    std::vector<OpenCall> openCalls;
    int monitorStarts = 0;
    int closes = 0;

  private:
    void Respond();

    platform::HWND window_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> pending_;
    std::function<std::string(const std::string&)> answer_;
    int delayMs_ = 0;
    std::size_t chunkSize_ = 4095;
    bool echo_ = false;
    std::vector<Written> writes_;
    bool stopping_ = false;
    platform::Event stopped_;
    std::thread responder_;
};

// A group change as the window saw it.
struct GroupChange {
    bool on;
    int group;
    bool operator==(const GroupChange&) const = default;
};
inline void PrintTo(const GroupChange& change, std::ostream* out) {
    *out << "(" << (change.on ? "on" : "off") << ", group " << change.group << ")";
}

class FakeWindow : public exchange::ExchangeHost, public platform::MessageHandler {
  public:
    explicit FakeWindow(exchange::ExchangeTimings timings = {},
                        exchange::SerialLink* port = nullptr);
    ~FakeWindow() override;

    exchange::CommandExchange& exchange() { return *exchange_; }
    FakeLink& link() { return link_; }

    // The work thread, started and stopped as WinMain and the window's destructor do.
    void StartWorker();
    // Sets stopEvent and waits for the thread without serving messages, as the destructor does;
    // the time it took.
    std::chrono::milliseconds StopWorker();

    // Runs the message loop until predicate holds or timeout passes; whether it held.
    bool Pump(const std::function<bool()>& predicate,
              std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Serves every message that waits now (posted log lines and group changes).
    void Flush();
    // Hands bytes to the window as the monitor thread would (on this thread: direct).
    void Feed(std::string_view bytes);

    std::string Received() const;
    std::size_t LogCount(std::string_view line) const;
    std::size_t GroupCount(GroupChange change) const;
    bool TimerRunning(platform::UINT_PTR id) const { return timers.count(id) != 0; }

    // ExchangeHost
    platform::HWND Window() const override { return windowless ? nullptr : hwnd_; }
    void SetTimer(platform::UINT_PTR id, platform::UINT elapseMs) override;
    void KillTimer(platform::UINT_PTR id) override;
    bool GetControlText(const std::string& name, std::string* text) override;
    void SetControlText(const std::string& name, const std::string& text) override;
    std::string GetLangText(const std::string& section, const std::string& key,
                            const std::string& suffix) const override;
    void AppendLog(const std::string& text) override;
    bool HasWorkThread() const override { return hasWorkThread.load(); }
    exchange::SerialLink& Port() override { return *port_; }
    void InitValue() override { ++initValueRuns; }
    void StoreConfirmedValue(const std::string& paramName, const std::string& newValue) override;
    void LoadFileReplyArrived() override;
    void SaveToFile(const std::string& path) override;

    // MessageHandler
    platform::LRESULT HandleMessage(platform::UINT msg, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override;

    // What the window saw; UI thread only unless noted.
    std::vector<std::string> log;  // AppendLog and WM_ADD_LOG, in the order they reached the view
    std::vector<GroupChange> groups;
    std::map<platform::UINT_PTR, platform::UINT> timers;  // running timers and their periods
    std::vector<std::pair<platform::UINT_PTR, platform::UINT>> timerStarts;  // every SetTimer
    std::map<std::string, std::string> controls;
    std::map<std::string, std::string> stored;  // confirmed values
    std::vector<std::string> listingsRead;      // the received text at each WM_PARAMS_READ
    std::vector<Clock::time_point> paramsReadAt;
    std::vector<std::string> loadFileReplies;
    int initValueRuns = 0;
    bool loggedInByGroups = false;  // what SetDeviceState would show
    // The pause of each log append (the real view pauses 100 ms).
    unsigned appendPauseMs = 0;
    // Called at the start of each WM_PARAMS_READ (to hold the UI thread in a hand-over).
    std::function<void()> onParamsRead;
    std::atomic<bool> hasWorkThread{true};
    // Window() reports no window (a window whose creation failed).
    std::atomic<bool> windowless{false};
    std::vector<platform::LPARAM> logLengths;  // the lParam of each WM_ADD_LOG

    // Broken thread and lock rules, checked when the window goes: host steps that belong to the
    // UI thread but ran on another, and hand-overs that arrived while rxLock was held.
    std::vector<std::string> RuleBreaks() const;

    // Written by the work thread (SaveToFile): under savedMutex.
    mutable std::mutex savedMutex;
    std::vector<std::string> savedFiles;
    std::vector<std::string> savedPaths;
    std::thread::id saveThread;

  private:
    // A step of the UI thread: note it when another thread runs it.
    void OnUiThread(const char* step);
    // A message the work thread sends: rxLock must be free while it is handled. A probe thread
    // takes the lock; it blocks only if some thread holds it across the send. False then.
    bool ExpectRxLockFree(platform::UINT msg);

    static void TimerThunk(platform::HWND hwnd, platform::UINT msg, platform::UINT_PTR id,
                           platform::DWORD timeMs);

    FakeLink link_;
    exchange::SerialLink* port_;
    platform::HWND hwnd_ = nullptr;
    std::unique_ptr<exchange::CommandExchange> exchange_;
    platform::Thread worker_;
    const std::thread::id uiThread_ = std::this_thread::get_id();
    mutable std::mutex breaksMutex_;
    std::vector<std::string> breaks_;
    std::vector<std::thread> probes_;  // UI thread only
};

// The control texts of a usable port choice.
void ChoosePort(FakeWindow& window, const std::string& port, const std::string& baud,
                const std::string& frame);

// "[section.key]" and the suffix: the fake window's texts of Language.ini.
std::string Lang(const std::string& section, const std::string& key,
                 const std::string& suffix = "\r\n");

}  // namespace exchangetest
