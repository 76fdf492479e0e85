// From queuing a listing read to WM_PARAMS_READ, with the simulated terminal paced at 115200
// baud, against what the line and the exchange's own waits must take: the listing's bytes at 10
// bits a byte, the 200 ms pacing of the work thread, and the 100 ms pause of every log append
// the UI thread made before the listing was handed over.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "exchange/command_exchange.h"
#include "exchange/commands.h"
#include "exchange/messages.h"
#include "exchange/serial_port_link.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "serial/serial_messages.h"
#include "serial/serial_port.h"
#include "tests/terminal/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// One figure serves three places: it paces the simulated terminal, it is what the exchange reads
// from the "BaudRate1" control, and it divides the line time of the budget. Changing it here keeps
// all three in step.
constexpr int kBaud = 115200;
// GetControlText offers this as "COM201", and the benchmark's config file maps the same name to
// the terminal's device path. The two must agree for the port to be found.
constexpr int kPort = 201;
constexpr unsigned kAppendPauseMs = 100;  // the log view's pause per append

// Just enough of the main window: its log appends pause as the real view's do.
class BenchWindow : public exchange::ExchangeHost, public platform::MessageHandler {
  public:
    // The handle and the static pointer are set before the exchange is built, because the exchange
    // receives this object as its host and Window() then already has a real handle to give.
    explicit BenchWindow(serial::CSerialPort& port) : link_(port) {
        hwnd_ = platform::CreateWindowHandle(this);
        instance = this;
        ex = std::make_unique<exchange::CommandExchange>(*this);
    }
    // The order matters: the worker is told to stop and joined first, so it can post nothing more.
    // What it left in the queue is then dispatched while the exchange and the handle still exist,
    // as HandleMessage needs the exchange.
    ~BenchWindow() override {
        ex->stopEvent.Set();
        if (worker.Started()) worker.Join(-1);
        int code = 0;
        while (platform::QueueStatus() & (platform::QS_POSTMESSAGE | platform::QS_SENDMESSAGE)) {
            if (!platform::DispatchPending(&code)) break;
        }
        platform::KillTimer(hwnd_, exchange::TIMER_S_KEY_POLL);
        platform::DestroyWindowHandle(hwnd_);
        instance = nullptr;
    }

    // Serves this thread's messages until the condition holds or the limit passes. The condition
    // is asked once more at the end, so one that became true right at the deadline still counts as
    // met.
    bool Pump(const std::function<bool()>& done, milliseconds limit = milliseconds(30000)) {
        const auto deadline = Clock::now() + limit;
        platform::RunNestedLoop([&] { return done() || Clock::now() >= deadline; });
        return done();
    }

    platform::HWND Window() const override { return hwnd_; }
    // Tick is a static function without an object of its own, so it finds the exchange through the
    // static pointer. Hence one window at a time.
    void SetTimer(platform::UINT_PTR id, platform::UINT ms) override {
        platform::SetTimer(hwnd_, id, ms, &Tick);
    }
    void KillTimer(platform::UINT_PTR id) override { platform::KillTimer(hwnd_, id); }
    bool GetControlText(const std::string& name, std::string* text) override {
        if (name == "SerialPort")
            *text = "COM" + std::to_string(kPort);
        else if (name == "BaudRate1")
            *text = std::to_string(kBaud);
        else if (name == "Checkcode")
            *text = "N81";
        else
            return false;
        return true;
    }
    void SetControlText(const std::string&, const std::string&) override {}
    std::string GetLangText(const std::string&, const std::string& key,
                            const std::string& suffix) const override {
        return key + suffix;
    }
    // Sleeps on the thread that handles the messages, so each append delays whatever is queued
    // behind it. The count lets the benchmark charge these pauses to the budget.
    void AppendLog(const std::string&) override {
        platform::Sleep(kAppendPauseMs);
        ++appends;
    }
    bool HasWorkThread() const override { return true; }
    exchange::SerialLink& Port() override { return link_; }
    void InitValue() override {}
    void StoreConfirmedValue(const std::string&, const std::string&) override {}
    void LoadFileReplyArrived() override {}
    void SaveToFile(const std::string&) override {}

    platform::LRESULT HandleMessage(platform::UINT msg, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override {
        platform::LRESULT result = 0;
        // The exchange sees every message first; the switch handles just those it declines.
        if (ex->HandleMessage(msg, wParam, lParam, &result)) return result;
        switch (msg) {
            case exchange::WM_ENABLE_GROUP:
                if (lParam == exchange::GROUP_SETTING_MODE) ex->SetDeviceLoggedIn(wParam == 1);
                // Counted rather than flagged, so a waiter can compare with an earlier count and
                // not take an old notice for a new one.
                if (lParam == exchange::GROUP_QUEUE_IDLE && wParam == 1) ++idleNotices;
                return 1;
            case exchange::WM_ADD_LOG:
                if (wParam != 0) AppendLog(exchange::TakeLogText(wParam));
                return 0;
            case exchange::WM_PARAMS_READ:
                // The time is taken inside the handler, so leaving the nested loop is not
                // measured. The append count is noted here as well, because later log lines did
                // not delay the listing.
                paramsReadAt = Clock::now();
                appendsAtParamsRead = appends;
                ++paramsRead;
                return 0;
            default:
                return 0;
        }
    }

    std::unique_ptr<exchange::CommandExchange> ex;
    platform::Thread worker;
    int appends = 0;
    int appendsAtParamsRead = 0;
    int idleNotices = 0;
    int paramsRead = 0;
    Clock::time_point paramsReadAt;

  private:
    static void Tick(platform::HWND, platform::UINT, platform::UINT_PTR id, platform::DWORD) {
        // A tick that comes when no window exists is dropped.
        if (instance != nullptr) instance->ex->WindowTimerProc(id);
    }
    static inline BenchWindow* instance = nullptr;

    exchange::SerialPortLink link_;
    platform::HWND hwnd_ = nullptr;
};

void BM_ListingReadAt115200(benchmark::State& state) {
    testterminal::Options options;
    options.bootOnStart = false;
    options.rebootOnQuit = false;
    options.baud = kBaud;
    testterminal::Terminal terminal(options);
    if (!terminal.Ok()) {
        state.SkipWithError(terminal.Error().c_str());
        return;
    }
    const std::string config = "/tmp/exchange_bench_" + std::to_string(getpid()) + ".ini";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the port looks anything up in it.
    std::ofstream(config) << "[Ports]\nCOM" << kPort << "=" << terminal.SlavePath() << "\n";
    serial::CSerialPort port;
    port.SetConfigPath(config);
    {
        // The inner block destroys the window, and with it joins the worker, while the port and
        // the terminal it uses still exist.
        BenchWindow window(port);
        exchange::CommandExchange& ex = *window.ex;
        window.worker.Start([&ex] { return ex.WorkerJobThreadProc(); });
        ex.OnStartCom();
        // Each step runs only if the one before succeeded; Login() is called once the terminal has
        // received a command. Waiting for an idle notice keeps the login's own work out of the
        // first measured read.
        const bool loggedIn =
            port.PortOpen() &&
            window.Pump([&] { return terminal.CommandCount() > 0; }) &&  // the line is up
            (ex.Login(), window.Pump([&] { return ex.DeviceLoggedIn(); })) &&
            window.Pump([&] { return window.idleNotices > 0; });
        if (!loggedIn) {
            state.SkipWithError("the terminal did not enter setting mode");
        } else {
            double measuredMs = 0, lineMs = 0, appendMs = 0, pacingMs = 0;
            for (auto _ : state) {
                const int notices = window.idleNotices;
                const int reads = window.paramsRead;
                const int appendsBefore = window.appends;
                const std::size_t sentBefore = terminal.BytesSent();
                const auto queued = Clock::now();
                ex.AddJob(exchange::MakeJob(exchange::JOB_READ_ALL));
                if (!window.Pump([&] { return window.paramsRead > reads; })) {
                    state.SkipWithError("no WM_PARAMS_READ");
                    break;
                }
                const double ms =
                    std::chrono::duration<double, std::milli>(window.paramsReadAt - queued).count();
                // Manual time is given in seconds, so 1500 ms is passed as 1.5.
                state.SetIterationTime(ms / 1000.0);
                // Let the job end and its log lines drain before the next one.
                window.Pump([&] { return window.idleNotices > notices; });
                measuredMs += ms;
                // At 10 bits a byte, 11520 bytes take 11520 * 10 * 1000 / 115200 = 1000 ms.
                lineMs +=
                    static_cast<double>(terminal.BytesSent() - sentBefore) * 10 * 1000 / kBaud;
                // With 7 appends before the job and 10 when the listing arrived, 3 pauses or 300
                // ms are charged.
                appendMs += (window.appendsAtParamsRead - appendsBefore) * double(kAppendPauseMs);
                pacingMs += exchange::kStopPollMs;
            }
            const double n = static_cast<double>(state.iterations());
            const double budget = (lineMs + appendMs + pacingMs) / n;
            state.counters["measured_ms"] = measuredMs / n;
            state.counters["line_ms"] = lineMs / n;
            state.counters["appends_ms"] = appendMs / n;
            state.counters["pacing_ms"] = pacingMs / n;
            state.counters["budget_ms"] = budget;
            // A measured mean of 1100 ms against a budget of 1000 ms gives 10; a negative figure
            // means the read beat the budget.
            state.counters["over_budget_pct"] = (measuredMs / n / budget - 1) * 100;
        }
        // OnStartCom() is also what opened the port, so it is called here only while the port is
        // open.
        if (port.PortOpen()) ex.OnStartCom();
    }
    std::remove(config.c_str());
}
BENCHMARK(BM_ListingReadAt115200)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
