#include "fake_window.h"

#include <gtest/gtest.h>

#include "serial/serial_messages.h"

namespace exchangetest {

namespace {

// The fake windows by handle: the stand-in for the main window instance that the real timer
// procedure reaches. UI thread only.
std::map<platform::HWND, FakeWindow*>& Windows() {
    static std::map<platform::HWND, FakeWindow*> windows;
    return windows;
}

}  // namespace

std::string Lang(const std::string& section, const std::string& key, const std::string& suffix) {
    return "[" + section + "." + key + "]" + suffix;
}

// --- FakeLink ---------------------------------------------------------------------------

FakeLink::FakeLink() : responder_([this] { Respond(); }) {}

FakeLink::~FakeLink() {
    Stop();
}

// May run twice, from the window's destructor and again from the link's own; after the first join
// the thread is no longer joinable. The flag is set under the mutex so that the responder can't
// miss it between testing its condition and going to sleep.
void FakeLink::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        pending_.clear();
    }
    // Ends a reply delay and a send in progress, neither of which watches the condition variable.
    stopped_.Set();
    wake_.notify_all();
    if (responder_.joinable()) responder_.join();
}

bool FakeLink::OpenPort(platform::HWND owner, int portNumber, int baudRate, char parity,
                        int dataBits, int stopBits, std::uint32_t eventMask) {
    // Recorded before the result is given, so a refused opening is counted too.
    openCalls.push_back({owner, portNumber, baudRate, parity, dataBits, stopBits, eventMask});
    open = openSucceeds;
    return openSucceeds;
}

bool FakeLink::StartMonitorThread() {
    ++monitorStarts;
    return true;
}

void FakeLink::ClosePort() {
    ++closes;
    open = false;
}

int FakeLink::WriteBytes(const char* bytes, int count) {
    // A closed port or a count of zero or less writes nothing and leaves no record; a negative
    // count would otherwise turn into a huge string length.
    if (!open || count <= 0) return 0;
    std::string written(bytes, static_cast<std::size_t>(count));
    std::lock_guard lock(mutex_);
    writes_.push_back({written, Clock::now()});
    // Without an answer function the write is only recorded; setting one later doesn't answer it
    // after the fact.
    if (answer_) {
        pending_.push_back(written);
        wake_.notify_all();
    }
    return count;
}

void FakeLink::Respond() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) return;
        const std::string written = std::move(pending_.front());
        pending_.pop_front();
        const std::string reply = answer_(written);
        const int delayMs = delayMs_;
        const std::size_t chunkSize = chunkSize_;
        // The poll's "s" is never echoed, as the terminal does not echo it.
        const bool echo = echo_ && written != "s" && !reply.empty();
        lock.unlock();
        const auto deliver = [&](const std::string& text) {
            for (std::size_t at = 0; at < text.size(); at += chunkSize) {
                std::string block = text.substr(at, chunkSize);
                if (!platform::SendMessageUnless(window_, serial::WM_SERIAL_DATA,
                                                 reinterpret_cast<platform::WPARAM>(block.data()),
                                                 static_cast<platform::LPARAM>(block.size()),
                                                 stopped_)) {
                    return false;
                }
            }
            return true;
        };
        if (echo && !deliver(written)) return;
        if (delayMs > 0 && stopped_.Wait(delayMs)) return;
        if (!deliver(reply)) return;
        lock.lock();
    }
}

void FakeLink::SetAnswer(std::function<std::string(const std::string&)> answer, int delayMs,
                         std::size_t chunkSize) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
    echo_ = false;
    delayMs_ = delayMs;
    chunkSize_ = chunkSize > 0 ? chunkSize : 1;
}

void FakeLink::SetEchoingAnswer(std::function<std::string(const std::string&)> answer, int delayMs,
                                std::size_t chunkSize) {
    SetAnswer(std::move(answer), delayMs, chunkSize);
    std::lock_guard lock(mutex_);
    echo_ = true;
}

std::vector<FakeLink::Written> FakeLink::Writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::vector<std::string> FakeLink::Commands() const {
    std::vector<std::string> commands;
    for (const Written& w : Writes()) {
        if (w.bytes != "s") commands.push_back(w.bytes);
    }
    return commands;
}

std::size_t FakeLink::CountWrites(std::string_view bytes) const {
    std::size_t count = 0;
    for (const Written& w : Writes()) count += w.bytes == bytes ? 1 : 0;
    return count;
}

// --- FakeWindow -------------------------------------------------------------------------

FakeWindow::FakeWindow(exchange::ExchangeTimings timings, exchange::SerialLink* port)
    : port_(port != nullptr ? port : &link_) {
    // The handle comes first because the link sends to it. exchange_ is still null at this point,
    // which is why HandleMessage tests it.
    hwnd_ = platform::CreateWindowHandle(this);
    link_.Connect(hwnd_);
    exchange_ = std::make_unique<exchange::CommandExchange>(*this, timings);
    Windows()[hwnd_] = this;
}

// The order matters: the responder and the worker end first so that no new messages come from
// them, then what is queued gets served. Rule breaks are read only after that, since serving
// messages can still add some. The handle goes last because the steps before it use it.
FakeWindow::~FakeWindow() {
    link_.Stop();
    StopWorker();
    Flush();  // posted log texts still queued are freed by their handler
    for (std::thread& probe : probes_) probe.join();
    for (const std::string& broken : RuleBreaks()) ADD_FAILURE() << broken;
    for (const auto& [id, period] : timers) platform::KillTimer(hwnd_, id);
    platform::DestroyWindowHandle(hwnd_);
    Windows().erase(hwnd_);
}

void FakeWindow::StartWorker() {
    worker_.Start([this] { return exchange_->WorkerJobThreadProc(); });
}

std::chrono::milliseconds FakeWindow::StopWorker() {
    const auto start = Clock::now();
    exchange_->stopEvent.Set();
    if (worker_.Started()) worker_.Join(-1);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// The predicate runs repeatedly and once more after the loop, so it should have no side effects;
// the last call also lets a condition count that came true just as the deadline passed.
bool FakeWindow::Pump(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    platform::RunNestedLoop([&] { return predicate() || Clock::now() >= deadline; });
    return predicate();
}

// Checks the queue again after each dispatch, so messages posted by a handler are served too. It
// doesn't wait for messages still to come.
void FakeWindow::Flush() {
    int exitCode = 0;
    while (platform::QueueStatus() & (platform::QS_POSTMESSAGE | platform::QS_SENDMESSAGE)) {
        if (!platform::DispatchPending(&exitCode)) break;
    }
}

void FakeWindow::Feed(std::string_view bytes) {
    std::string block(bytes);
    platform::SendMessage(hwnd_, serial::WM_SERIAL_DATA,
                          reinterpret_cast<platform::WPARAM>(block.data()),
                          static_cast<platform::LPARAM>(block.size()));
}

std::string FakeWindow::Received() const {
    return exchange_->ReadReceived([](std::string_view text) { return std::string(text); });
}

std::size_t FakeWindow::LogCount(std::string_view line) const {
    std::size_t count = 0;
    for (const std::string& l : log) count += l == line ? 1 : 0;
    return count;
}

std::size_t FakeWindow::GroupCount(GroupChange change) const {
    std::size_t count = 0;
    for (const GroupChange& g : groups) count += g == change ? 1 : 0;
    return count;
}

std::vector<std::string> FakeWindow::RuleBreaks() const {
    std::lock_guard lock(breaksMutex_);
    return breaks_;
}

// The UI thread is the one that constructed the window. A break is only noted here and reported by
// the destructor, on the thread that destroys the window.
void FakeWindow::OnUiThread(const char* step) {
    if (std::this_thread::get_id() == uiThread_) return;
    std::lock_guard lock(breaksMutex_);
    breaks_.push_back(std::string(step) + " ran off the UI thread");
}

// The probe has to be another thread, because the question is whether someone else can take the
// lock while this message is handled. The event is shared: after the 2000 ms run out this function
// returns, while the probe may still be blocked and set it later. The destructor joins the probes.
bool FakeWindow::ExpectRxLockFree(platform::UINT msg) {
    auto taken = std::make_shared<platform::Event>();
    probes_.emplace_back([this, taken] {
        exchange_->CurrentJobType();
        taken->Set();
    });
    if (!taken->Wait(2000)) {
        std::lock_guard lock(breaksMutex_);
        breaks_.push_back("message " + std::to_string(msg) + " was handled with rxLock held");
        return false;
    }
    return true;
}

void FakeWindow::TimerThunk(platform::HWND hwnd, platform::UINT, platform::UINT_PTR id,
                            platform::DWORD) {
    // A timer procedure is a plain function without an object, so the handle leads to the window;
    // a tick for a handle no longer in the map is dropped.
    auto it = Windows().find(hwnd);
    if (it != Windows().end()) it->second->exchange_->WindowTimerProc(id);
}

void FakeWindow::SetTimer(platform::UINT_PTR id, platform::UINT elapseMs) {
    OnUiThread("SetTimer");
    // Starting a running timer again replaces its period here, while timerStarts keeps both
    // starts.
    timers[id] = elapseMs;
    timerStarts.emplace_back(id, elapseMs);
    platform::SetTimer(hwnd_, id, elapseMs, &FakeWindow::TimerThunk);
}

void FakeWindow::KillTimer(platform::UINT_PTR id) {
    OnUiThread("KillTimer");
    timers.erase(id);
    platform::KillTimer(hwnd_, id);
}

bool FakeWindow::GetControlText(const std::string& name, std::string* text) {
    OnUiThread("GetControlText");
    auto it = controls.find(name);
    // A missing control differs from an empty one: the result is false and *text keeps its old
    // content.
    if (it == controls.end()) return false;
    *text = it->second;
    return true;
}

void FakeWindow::SetControlText(const std::string& name, const std::string& text) {
    OnUiThread("SetControlText");
    auto it = controls.find(name);
    // Text for an unknown control is dropped and no entry is made, so a test must create the
    // controls whose text it wants to check.
    if (it != controls.end()) it->second = text;
}

std::string FakeWindow::GetLangText(const std::string& section, const std::string& key,
                                    const std::string& suffix) const {
    return Lang(section, key, suffix);
}

void FakeWindow::AppendLog(const std::string& text) {
    OnUiThread("AppendLog");
    if (appendPauseMs > 0) platform::Sleep(appendPauseMs);
    log.push_back(text);
}

void FakeWindow::StoreConfirmedValue(const std::string& paramName, const std::string& newValue) {
    OnUiThread("StoreConfirmedValue");
    stored[paramName] = newValue;
}

void FakeWindow::LoadFileReplyArrived() {
    OnUiThread("LoadFileReplyArrived");
    loadFileReplies.push_back(Received());
}

void FakeWindow::SaveToFile(const std::string& path) {
    const std::string text = Received();
    std::lock_guard lock(savedMutex);
    savedFiles.push_back(text);
    savedPaths.push_back(path);
    saveThread = std::this_thread::get_id();
}

platform::LRESULT FakeWindow::HandleMessage(platform::UINT msg, platform::WPARAM wParam,
                                            platform::LPARAM lParam) {
    switch (msg) {
        case exchange::WM_ENABLE_GROUP:
        case exchange::WM_PARAMS_READ:
        case exchange::WM_JOB_RESULT:
        case exchange::WM_STOP_POLL_TIMER:
            // With the lock held elsewhere, the handling below would block on it for good.
            if (!ExpectRxLockFree(msg)) return 0;
            break;
        default:
            break;
    }
    platform::LRESULT result = 0;
    // The exchange goes first, and what it reports as handled never reaches the records below.
    if (exchange_ && exchange_->HandleMessage(msg, wParam, lParam, &result)) return result;
    switch (msg) {
        case exchange::WM_ENABLE_GROUP: {
            const bool on = wParam == 1;
            const int group = static_cast<int>(lParam);
            groups.push_back({on, group});
            // What SetDeviceState does for the groups of setting mode.
            if (group == exchange::GROUP_SETTING_MODE || group == exchange::GROUP_ALL_COMMANDS) {
                loggedInByGroups = on;
                exchange_->SetDeviceLoggedIn(on);
            }
            return 1;
        }
        case exchange::WM_ADD_LOG:
            // The length is noted even for a message without text.
            logLengths.push_back(lParam);
            if (wParam != 0) AppendLog(exchange::TakeLogText(wParam));
            return 0;
        case exchange::WM_PARAMS_READ:
            // Runs before the received text is copied, so bytes that arrive during the callback
            // can still appear in listingsRead.
            if (onParamsRead) onParamsRead();
            listingsRead.push_back(Received());
            paramsReadAt.push_back(Clock::now());
            return 0;
        default:
            return 0;
    }
}

void ChoosePort(FakeWindow& window, const std::string& port, const std::string& baud,
                const std::string& frame) {
    window.controls["SerialPort"] = port;
    window.controls["BaudRate1"] = baud;
    window.controls["Checkcode"] = frame;
    // These start empty but must exist, because SetControlText ignores names it doesn't find.
    window.controls["Open"] = "";
    window.controls["FINDNETMODE"] = "";
}

}  // namespace exchangetest
