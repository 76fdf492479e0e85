// The device command exchange: the job queue, the work thread that sends one job at a time, the
// reply matcher with the setting-mode handshake, and opening and closing the port. The main
// window owns one CommandExchange and reaches it as below; the exchange reaches the window only
// through its ExchangeHost.
//
// Locks: rxLock guards rxBuf, rxLen and currentJobType; it is never held while a message is sent
// or a wait is made, and only the queue's jobLock is ever taken inside it. The work thread never
// touches a control or a parameter: it hands such steps to the UI thread with synchronous
// messages that give up once stopEvent is set, so the window's destructor (set stopEvent, then
// wait for the thread) cannot stall on them.
//
// The window's side:
// - HandleWindowMessage offers every message to HandleMessage first (WM_SERIAL_DATA,
//   WM_JOB_RESULT, WM_STOP_POLL_TIMER); WM_ADD_LOG appends TakeLogText(wParam); WM_PARAMS_READ
//   parses the text that ReadReceived gives; WM_ENABLE_GROUP is the window's OnEnableGroup,
//   whose SetDeviceState calls SetDeviceLoggedIn.
// - Its timer procedure calls WindowTimerProc(id) for TIMER_S_KEY_POLL and TIMER_INIT_VALUE.
// - WinMain starts a thread running WorkerJobThreadProc(); the destructor sets stopEvent and
//   waits for that thread; then, before its window handle goes, it serves the messages still
//   queued, so the texts of pending WM_ADD_LOG are freed.
// - Notify: "Open" calls OnStartCom with the port choices, "Login" calls Login, the job buttons
//   AddJob(MakeJob(...)).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "exchange/exchange_host.h"
#include "exchange/job_queue.h"
#include "exchange/log_mask.h"
#include "exchange/worker_job.h"
#include "platform/critical_section.h"
#include "platform/event.h"
#include "platform/message_queue.h"

namespace exchange {

using platform::LPARAM;
using platform::LRESULT;
using platform::WPARAM;

// The receive buffer: at most kRxTextMax bytes of text followed by a zero byte.
inline constexpr std::size_t kRxBufSize = 16000;
inline constexpr std::size_t kRxTextMax = kRxBufSize - 1;
// A listing read is handed to the parser only when its reply is longer than this.
inline constexpr std::int32_t kMinListingLength = 3000;
// The pacing of the work thread: its stop test between jobs.
inline constexpr int kStopPollMs = 200;
// A network-mode reply longer than this is not shown.
inline constexpr std::int32_t kMaxNetModeReply = 100;
// The event mask the port is opened with: received characters and CTS changes.
inline constexpr std::uint32_t kPortEventMask = 9;

// The base reply waits; tests shorten them, the program keeps the defaults.
struct ExchangeTimings {
    int longReplyMs = kLongReplyMs;
    int shortReplyMs = kShortReplyMs;
};

class CommandExchange {
  public:
    explicit CommandExchange(ExchangeHost& host, ExchangeTimings timings = {});
    CommandExchange(const CommandExchange&) = delete;
    CommandExchange& operator=(const CommandExchange&) = delete;

    // Manual-reset events shared with the work thread. replyEvent: the awaited reply is
    // complete. stopEvent: the work thread is to end; the window's destructor sets it and then
    // waits for the thread.
    platform::Event replyEvent;
    platform::Event stopEvent;

    // --- Job queue (any thread) ---------------------------------------------------------

    // Queues a copy at the back; returns HasWorkThread() of the host.
    bool AddJob(const WorkerJob& job);
    // Work thread: the front job into job; false when the queue is empty (job untouched).
    bool PopJob(WorkerJob& job);
    // Drops every queued job (the port was closed).
    void ClearJobs();
    std::size_t QueuedJobs() const;

    // --- Work thread ----------------------------------------------------------------------

    // The thread's body, returning its exit code 0 once stopEvent is set. Start it once, after
    // the host's Window() exists; without a window it returns 0 at once.
    unsigned WorkerJobThreadProc();

    // Hands a text to the log view from any thread: posts WM_ADD_LOG with a heap copy of the
    // first length bytes (0: up to the first zero byte) and a zero byte.
    void PostLogText(const char* text, std::size_t length = 0);
    // The same for a text of known length (an empty one posts an empty line).
    void PostLogText(std::string_view text);

    // --- UI thread: the window's handlers -------------------------------------------------

    // WM_SERIAL_DATA (wParam the bytes, lParam their count): the reply matcher. Returns 0.
    LRESULT OnSerialData(const char* bytes, std::size_t count);
    // WM_JOB_RESULT (wParam the job type, lParam the WorkerJob*): stores a confirmed write's
    // value, hands a load's listing to the host, shows the network mode. Returns 0.
    LRESULT OnJobResult(WPARAM jobType, LPARAM job);
    // WM_STOP_POLL_TIMER: stops TIMER_S_KEY_POLL. Returns 0.
    LRESULT OnStopPollTimer();
    // Dispatches the three messages above; false for any other message (then *result is
    // untouched).
    bool HandleMessage(platform::UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // The window's timer procedure, by timer identifier: the poll writes "s"; TIMER_INIT_VALUE
    // runs the host's InitValue once.
    void WindowTimerProc(platform::UINT_PTR id);

    // The "Open" button: opens the chosen port and starts the setting-mode poll, or closes an
    // open port (the choice is then not read). The host shows each outcome (ShowPortState).
    void OnStartCom(const PortChoice& choice);

    // The "Login" button's setting-mode request: empties the buffer, stops the poll, writes
    // "+++" and awaits "enter setting!".
    void Login();

    // Hands a network-mode reply to the host to show.
    void ShowNetMode();

    // Arms the reply matcher for a job type, as the work thread does before each command: the
    // type is awaited, replyEvent reset and the received text emptied.
    void ArmReply(std::int32_t jobType);

    // --- State ----------------------------------------------------------------------------

    // Whether the terminal is in setting mode: the window's SetDeviceState writes it; closing the
    // port clears it; the work thread reads it.
    bool DeviceLoggedIn() const { return deviceLoggedIn.load(); }
    void SetDeviceLoggedIn(bool loggedIn) { deviceLoggedIn.store(loggedIn); }
    // The factor of the reply waits, set at every opening of the port.
    int TimeoutFactor() const { return timeoutFactor.load(); }
    std::int32_t CurrentJobType() const;
    // The reply wait of a job type at the current factor.
    int ReplyWaitMs(std::int32_t jobType) const;

    // Runs fn with the received text (std::string_view) while holding rxLock and returns what it
    // returns: for the listing parser and the file writer. fn must not send a message or wait.
    template <class F>
    decltype(auto) ReadReceived(F&& fn) const {
        std::lock_guard<platform::CriticalSection> hold(rxLock);
        return fn(std::string_view(rxBuf, static_cast<std::size_t>(rxLen)));
    }
    // Replaces the received text with the bytes as given (the file loader), cut to kRxTextMax
    // bytes, a zero byte behind them.
    void ReplaceReceived(std::string_view text);

  private:
    void PostCopy(const char* text, std::size_t count);
    bool SendToWindow(platform::UINT msg, WPARAM wParam, LPARAM lParam);
    void PostGroup(bool on, int group);
    void RunResultStep(WorkerJob& job);
    void MatchReply();
    void ClearReceivedLocked();
    bool HoldsLocked(std::string_view text) const;
    // "OK" and "ERROR\r\n" where a line of the received text begins.
    bool HoldsAnswerLocked(std::string_view answer) const;
    void ClosePortFromButton();
    void OpenPortFromButton(const PortChoice& choice);

    ExchangeHost& host;
    const ExchangeTimings timings;
    JobQueue jobs;

    mutable platform::CriticalSection rxLock;
    char rxBuf[kRxBufSize] = {};
    std::int32_t rxLen = 0;
    // The oldest received bytes were dropped to make room: the text no longer starts a line.
    bool rxStartCut = false;
    // The echo of received text in the log, with secret values masked; it follows all received
    // text, echoed or not, and emptying the buffer does not end its line. Under rxLock.
    LogMask echoMask;
    std::int32_t currentJobType = JOB_NONE;

    std::atomic<bool> deviceLoggedIn{false};
    std::atomic<int> timeoutFactor{1};
    // The idle notice went out for the current idle spell. Work thread only.
    bool IdleNotified = false;
};

// Takes over the text of a WM_ADD_LOG (its wParam): the text up to its zero byte; the copy is
// freed. A null wParam gives an empty text.
std::string TakeLogText(WPARAM wParam);

}  // namespace exchange
