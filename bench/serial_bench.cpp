// Received bytes from the far end of a pseudo-terminal to the owner window's handler, through the
// serial port object and its monitor thread, against a plain poll-and-read loop on the same
// pseudo-terminal in the same run: MB/s and process CPU time per MB of each, and the port's
// throughput as a share of the plain loop's (target: at least 90 %). layer_vs_plain_% is the
// same share for the monitor's calls alone, without the synchronous messages to the owner, so
// the cost of those messages shows apart from the serial layer's own.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_queue.h"
#include "platform/profile.h"
#include "serial/comm_device.h"
#include "serial/serial_messages.h"
#include "serial/serial_port.h"

namespace {

constexpr std::size_t kTransfer = 8u << 20;  // bytes per measured transfer
constexpr int kPortNumber = 40;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Pty {
    int master = -1;
    int slave = -1;
    std::string slavePath;

    bool Make() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
        char name[128] = {};
        if (ptsname_r(master, name, sizeof name) != 0) return false;
        slavePath = name;
        slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        return slave >= 0;
    }
    ~Pty() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
};

// The far end: sends count bytes as fast as the line takes them.
std::thread FarEndSends(int master, std::size_t count) {
    return std::thread([master, count] {
        std::vector<char> chunk(64 * 1024, 'k');
        std::size_t sent = 0;
        while (sent < count) {
            const std::size_t n = std::min(chunk.size(), count - sent);
            const ssize_t put = write(master, chunk.data(), n);
            if (put > 0) sent += static_cast<std::size_t>(put);
            if (put < 0 && errno != EINTR) return;
        }
    });
}

class CountingOwner : public platform::MessageHandler {
  public:
    std::size_t received = 0;
    std::size_t messages = 0;
    platform::LRESULT HandleMessage(platform::UINT msg, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override {
        if (msg == serial::WM_SERIAL_DATA) {
            char* bytes = reinterpret_cast<char*>(wParam);
            bytes[lParam] = '\0';  // as the real receiver does
            received += static_cast<std::size_t>(lParam);
            ++messages;
        }
        return 0;
    }
};

struct Measure {
    double seconds = 0;
    double cpuSeconds = 0;
    std::size_t messages = 0;  // WM_SERIAL_DATA messages
};

Measure PlainLoop(Pty& pty) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    std::thread farEnd = FarEndSends(pty.master, kTransfer);
    char buffer[4096];
    std::size_t got = 0;
    while (got < kTransfer) {
        pollfd fd{pty.slave, POLLIN, 0};
        if (poll(&fd, 1, -1) <= 0) continue;
        const ssize_t n = read(pty.slave, buffer, sizeof buffer - 1);
        if (n > 0) {
            buffer[n] = '\0';
            got += static_cast<std::size_t>(n);
        }
    }
    farEnd.join();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ProcessCpuSeconds() - cpuStart, 0};
}

// The monitor's calls of one port event without the messages to the owner: what the serial layer
// itself costs.
Measure LayerOnly(Pty& pty) {
    serial::CommDevice device;
    if (!device.Open(pty.slavePath) || !device.SetCommMask(serial::EV_RXCHAR)) return {};
    platform::Event shutdown;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    std::thread farEnd = FarEndSends(pty.master, kTransfer);
    char buffer[4096];
    std::size_t got = 0;
    while (got < kTransfer) {
        serial::CommDevice::Wake wake;
        serial::DWORD mask = 0;
        serial::DWORD errors = 0;
        serial::COMSTAT status;
        if (!device.WaitCommEvent(shutdown, &wake)) break;
        (void)device.GetCommMask(&mask);
        (void)device.ClearCommError(&errors, nullptr);
        if (!device.ClearCommError(&errors, &status) || status.cbInQue == 0) continue;
        serial::DWORD count = 0;
        if (device.ReadFile(buffer, std::min<serial::DWORD>(status.cbInQue, 4095), &count)) {
            got += count;
        }
    }
    const Measure m{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    ProcessCpuSeconds() - cpuStart, 0};
    farEnd.join();
    return m;
}

Measure ThroughThePort(Pty& pty, serial::CSerialPort& port, CountingOwner& owner,
                       platform::HWND hwnd, std::uint32_t mask) {
    if (!port.OpenPort(hwnd, kPortNumber, 115200, 'N', 8, 1, mask) || !port.StartMonitorThread()) {
        return {};
    }
    platform::RunNestedLoop([&] { return port.MonitorRunning(); });
    owner.received = 0;
    owner.messages = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    std::thread farEnd = FarEndSends(pty.master, kTransfer);
    platform::RunNestedLoop([&] { return owner.received >= kTransfer; });
    const Measure m{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    ProcessCpuSeconds() - cpuStart, owner.messages};
    farEnd.join();
    port.ClosePort();
    return m;
}

void BM_PtyToOwnerAgainstPlainReadLoop(benchmark::State& state) {
    Pty pty;
    if (!pty.Make()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "serial-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temp folder");
        return;
    }
    const std::string config = folder + "/config.ini";
    platform::WritePrivateProfileString("Ports", "COM" + std::to_string(kPortNumber), pty.slavePath,
                                        config);
    CountingOwner owner;
    const platform::HWND hwnd = platform::CreateWindowHandle(&owner);
    serial::CSerialPort port;
    port.SetConfigPath(config);
    // One opening puts the line into raw mode, which it keeps for the plain loop too.
    if (!port.OpenPort(hwnd, kPortNumber, 115200, 'N', 8, 1, serial::EV_RXCHAR)) {
        state.SkipWithError("the port does not open");
    }
    port.ClosePort();

    Measure plain;
    Measure layer;
    Measure viaPort;
    for (auto _ : state) {
        const Measure a = PlainLoop(pty);
        const Measure l = LayerOnly(pty);
        const Measure b =
            ThroughThePort(pty, port, owner, hwnd, static_cast<std::uint32_t>(state.range(0)));
        if (b.seconds == 0) {
            state.SkipWithError("the port does not open");
            break;
        }
        plain.seconds += a.seconds;
        layer.seconds += l.seconds;
        plain.cpuSeconds += a.cpuSeconds;
        viaPort.seconds += b.seconds;
        viaPort.cpuSeconds += b.cpuSeconds;
        viaPort.messages += b.messages;
        state.SetIterationTime(b.seconds);
    }
    const double megabytes = static_cast<double>(state.iterations()) * kTransfer / 1e6;
    if (plain.seconds > 0 && viaPort.seconds > 0) {
        state.counters["port_MB/s"] = megabytes / viaPort.seconds;
        state.counters["plain_MB/s"] = megabytes / plain.seconds;
        state.counters["port_vs_plain_%"] = 100.0 * plain.seconds / viaPort.seconds;
        if (layer.seconds > 0)
            state.counters["layer_vs_plain_%"] = 100.0 * plain.seconds / layer.seconds;
        state.counters["port_cpu_ms/MB"] = 1e3 * viaPort.cpuSeconds / megabytes;
        state.counters["plain_cpu_ms/MB"] = 1e3 * plain.cpuSeconds / megabytes;
        state.counters["port_bytes/message"] =
            megabytes * 1e6 / static_cast<double>(std::max<std::size_t>(viaPort.messages, 1));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTransfer));
    platform::DestroyWindowHandle(hwnd);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
// The window's event mask (received bytes and CTS: two messages per port event), and received
// bytes alone (one message).
BENCHMARK(BM_PtyToOwnerAgainstPlainReadLoop)
    ->ArgName("mask")
    ->Arg(serial::EV_RXCHAR | serial::EV_CTS)
    ->Arg(serial::EV_RXCHAR)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
