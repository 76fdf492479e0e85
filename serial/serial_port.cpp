#include "serial/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/dialogs.h"
#include "serial/build_comm_dcb.h"
#include "serial/com_name_map.h"
#include "serial/serial_messages.h"

namespace serial {

namespace {

constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
constexpr DWORD kPurgeInput = PURGE_RXABORT | PURGE_RXCLEAR;
constexpr DWORD kPortTimeoutMs = 1000;
constexpr int kBufferSize = 4096;
constexpr DWORD kMostPerRead = kBufferSize - 1;  // the receiver puts a zero after the bytes
constexpr unsigned kMonitorExitCode = 100;

// Either flavour of strerror_r: the GNU one returns the text, the XSI one fills the buffer.
[[maybe_unused]] const char* ErrorText(const char* result, const char*) {
    return result;
}
[[maybe_unused]] const char* ErrorText(int, const char* buffer) {
    return buffer;
}

// printf formatting into a string sized to fit.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

struct LineEvent {
    DWORD bit;
    platform::UINT message;
};

// The order in which the configured events are reported.
constexpr LineEvent kLineEvents[] = {
    {EV_CTS, WM_SERIAL_CTS},   {EV_RXFLAG, WM_SERIAL_RXFLAG}, {EV_BREAK, WM_SERIAL_BREAK},
    {EV_ERR, WM_SERIAL_ERROR}, {EV_RING, WM_SERIAL_RING},
};

}  // namespace

CSerialPort::CSerialPort() : CSerialPort(DeviceFactory()) {}

CSerialPort::CSerialPort(DeviceFactory factory) : makeDevice(std::move(factory)) {
    if (!makeDevice) makeDevice = [] { return std::make_unique<CommDevice>(); };
}

CSerialPort::~CSerialPort() {
    // The monitor thread uses this object until it returns, so it ends first; its sends and its
    // box give up on the event, so this cannot stall on the owner's thread.
    shutdownEvent.Set();
    EndMonitorThread();
    CloseHandle();
}

void CSerialPort::SetConfigPath(std::string path) {
    configPath = std::move(path);
}

void CSerialPort::SetLockFolder(std::string folder) {
    lockFolder = std::move(folder);
}

bool CSerialPort::OpenPort(platform::HWND ownerWindow, int number, int baudRate, char parity,
                           int dataBits, int stopBits, std::uint32_t mask) {
    portOpen = 0;
    // The monitor of an earlier opening must not see the handle change under it, and a write on
    // the earlier handle is cut short rather than waited for.
    if (monitorThread || commHandle) shutdownEvent.Set();
    EndMonitorThread();

    owner = ownerWindow;
    portNumber = number;
    eventMask = mask;

    std::lock_guard guard(lock);
    CloseHandle();
    shutdownEvent.Reset();

    const ComNameMap names = configPath.empty() ? ComNameMap() : ComNameMap(configPath);
    const std::optional<std::string> path = names.DevicePath(portNumber);
    const std::string definition =
        Format("baud=%d parity=%c data=%d stop=%d", baudRate, parity, dataBits, stopBits);

    std::unique_ptr<CommDevice> device = makeDevice();
    if (device && !lockFolder.empty()) device->SetLockFolder(lockFolder);
    if (!path || !device || !device->Open(*path)) return false;
    {
        std::lock_guard writing(writeLock);
        commHandle = std::move(device);
    }

    timeouts.ReadIntervalTimeout = kPortTimeoutMs;
    timeouts.ReadTotalTimeoutMultiplier = kPortTimeoutMs;
    timeouts.ReadTotalTimeoutConstant = kPortTimeoutMs;
    timeouts.WriteTotalTimeoutMultiplier = kPortTimeoutMs;
    timeouts.WriteTotalTimeoutConstant = kPortTimeoutMs;
    if (!commHandle->SetCommTimeouts(timeouts)) {
        ReportError("SetCommTimeouts()");
    } else if (!commHandle->SetCommMask(eventMask)) {
        ReportError("SetCommMask()");
    } else if (!commHandle->GetCommState(&commDcb)) {
        ReportError("GetCommState()");
    } else {
        commDcb.fRtsControl = RTS_CONTROL_ENABLE;
        if (!BuildCommDCB(definition.c_str(), &commDcb)) {
            ReportError("BuildCommDCB()");
        } else if (!commHandle->SetCommState(commDcb)) {
            ReportError("SetCommState()");
        }
    }
    // A box on this thread serves messages while it is shown; if one of them closed the port,
    // it stays closed.
    if (!commHandle) return false;
    (void)commHandle->PurgeComm(kPurgeAll);
    portOpen = 1;
    return true;
}

bool CSerialPort::StartMonitorThread() {
    if (monitorThread) shutdownEvent.Set();
    EndMonitorThread();
    shutdownEvent.Reset();
    auto thread = std::make_unique<platform::Thread>();
    if (!thread->Start([this] { return MonitorThread(this); }, platform::ThreadPriority::Highest)) {
        return false;
    }
    monitorThread = std::move(thread);
    return true;
}

void CSerialPort::ClosePort() {
    // Ends the monitor and cuts short a write that waits for room on a stalled line.
    shutdownEvent.Set();
    monitorRunning = 0;
    EndMonitorThread();
    {
        std::lock_guard guard(lock);
        CloseHandle();
        portOpen = 0;
    }
    shutdownEvent.Reset();
}

int CSerialPort::WriteBytes(const char* bytes, int count) {
    std::lock_guard writing(writeLock);
    return WriteHeld(bytes, count, true);
}

int CSerialPort::WriteBytesNow(const char* bytes, int count) {
    // A command write that waits for room on a stalled line holds the lock for its time-out.
    std::unique_lock writing(writeLock, std::try_to_lock);
    if (!writing.owns_lock()) return 0;
    return WriteHeld(bytes, count, false);
}

int CSerialPort::WriteHeld(const char* bytes, int count, bool wait) {
    if (bytes == nullptr || count < 0) count = 0;
    CommDevice* device = commHandle.get();
    DWORD errors = 0;
    COMSTAT status;
    if (device != nullptr && device->ClearCommError(&errors, &status) && errors != 0) {
        (void)device->PurgeComm(kPurgeInput);
        return 0;
    }
    if (portOpen == 0 || device == nullptr) return 0;
    DWORD written = 0;
    const bool ok =
        wait ? device->WriteFile(bytes, static_cast<DWORD>(count), &written, &shutdownEvent)
             : device->WriteFileNow(bytes, static_cast<DWORD>(count), &written);
    return ok ? static_cast<int>(written) : 0;
}

void CSerialPort::ReportError(const char* callName, const platform::Event* giveUp) {
    const int error = errno;
    char buffer[256] = {};
    const char* systemText = ErrorText(strerror_r(error, buffer, sizeof buffer), buffer);
    const std::string text =
        Format("WARNING:  %s Failed with the following error: \n%s\nPort: %d\n", callName,
               systemText, static_cast<int>(portNumber));
    platform::ShowMessageBox(nullptr, text, "Application Error", platform::BoxIcon::Error, giveUp);
}

unsigned CSerialPort::MonitorThread(CSerialPort* port) {
    port->Monitor();
    return kMonitorExitCode;
}

void CSerialPort::Monitor() {
    CommDevice* device = commHandle.get();
    if (device != nullptr) (void)device->PurgeComm(kPurgeAll);
    // Set once the purge is done: from here on, every byte that arrives is delivered.
    monitorRunning = 1;
    char buffer[kBufferSize];
    for (;;) {
        CommDevice::Wake wake = CommDevice::Wake::Nothing;
        if (device == nullptr) {
            shutdownEvent.Wait(-1);
            break;
        }
        if (!device->WaitCommEvent(shutdownEvent, &wake)) {
            ReportError("WaitCommEvent()", &shutdownEvent);
            // The device has gone and will not answer again: asking it once more would only
            // repeat the box. Nothing is left to do until the port is closed.
            shutdownEvent.Wait(-1);
            break;
        }
        if (wake == CommDevice::Wake::Shutdown) break;
        if (wake != CommDevice::Wake::PortEvent) continue;

        // Every configured event is reported at each port event, whichever one it was.
        DWORD mask = 0;
        (void)device->GetCommMask(&mask);
        bool closing = false;
        for (const LineEvent& event : kLineEvents) {
            if ((mask & event.bit) != 0 && !SendToOwner(event.message, 0, portNumber)) {
                closing = true;
                break;
            }
        }
        if (closing || (mask & EV_RXCHAR) == 0) continue;
        (void)ReceiveStep(buffer);
    }
    monitorRunning = 0;
}

bool CSerialPort::ReceiveStep(char* buffer) {
    CommDevice* device = commHandle.get();
    DWORD errors = 0;
    COMSTAT status;
    // A driver reports a line error once, to the first call that asks: what this call finds
    // counts at the check below, or the news would be lost before it.
    DWORD earlier = 0;
    if (!device->ClearCommError(&earlier, nullptr)) earlier = 0;
    if (portOpen == 0) return true;
    {
        std::lock_guard guard(lock);
        status = COMSTAT{};
        const bool checked = device->ClearCommError(&errors, &status);
        if ((checked && errors != 0) || earlier != 0) {
            // Bytes around a line error are not to be trusted: drop them all.
            (void)device->PurgeComm(kPurgeInput);
            return true;
        }
    }
    if (status.cbInQue == 0) return true;
    DWORD count = 0;
    {
        std::lock_guard guard(lock);
        if (!device->ReadFile(buffer, std::min(status.cbInQue, kMostPerRead), &count)) return true;
    }
    return SendToOwner(WM_SERIAL_DATA, reinterpret_cast<platform::WPARAM>(buffer),
                       static_cast<platform::LPARAM>(count));
}

bool CSerialPort::SendToOwner(platform::UINT msg, platform::WPARAM wParam,
                              platform::LPARAM lParam) {
    if (platform::SendMessageUnless(owner, msg, wParam, lParam, shutdownEvent)) return true;
    return !shutdownEvent.IsSet();
}

void CSerialPort::EndMonitorThread() {
    if (!monitorThread) return;
    monitorThread->Join(-1);
    monitorThread.reset();
    monitorRunning = 0;
}

void CSerialPort::CloseHandle() {
    std::lock_guard writing(writeLock);
    commHandle.reset();
}

}  // namespace serial
