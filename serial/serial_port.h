// One serial port: opened and configured on the UI thread, its received bytes handed to an owner
// window by a monitor thread with synchronous messages (serial/serial_messages.h), written from
// any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/critical_section.h"
#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "serial/comm_device.h"
#include "serial/comm_types.h"

namespace serial {

class CSerialPort {
  public:
    using DeviceFactory = std::function<std::unique_ptr<CommDevice>()>;

    CSerialPort();
    // With another layer beneath the port (tests put faults there).
    explicit CSerialPort(DeviceFactory makeDevice);
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // The config.ini whose "Ports" section names the devices (serial/com_name_map.h); by default
    // the one in the program's folder. Takes effect at the next OpenPort.
    void SetConfigPath(std::string path);
    // Where the lines' lock files lie (serial/port_lock_file.h); by default /var/lock. Takes
    // effect at the next OpenPort.
    void SetLockFolder(std::string folder);

    // Opens COM<portNumber> and configures it ("baud=%d parity=%c data=%d stop=%d"). False when
    // the device cannot be opened (no box). A failing configuration call shows one error box
    // and skips the rest; the port is then open all the same. A running monitor thread ends
    // first. UI thread.
    bool OpenPort(platform::HWND owner, int portNumber, int baudRate, char parity, int dataBits,
                  int stopBits, std::uint32_t eventMask);
    // Starts the monitor thread (ending one that was started before). UI thread.
    bool StartMonitorThread();
    // Ends the monitor thread, waits for a write in progress and closes the device. Safe while
    // the monitor waits in a message to this very thread or in its error box, but not from
    // inside the handling of one of this port's messages. UI thread.
    void ClosePort();
    // Writes the bytes whole, never mixed with another thread's write; the count written, 0 when
    // the port is closed or a line error was pending (the received bytes waiting are then
    // dropped). Any thread.
    int WriteBytes(const char* bytes, int count);
    // The same for a thread that must never wait (the UI thread's poll and "+++"): writes what
    // the line takes at once, and nothing while another thread's write is in progress, so a
    // line that has stopped taking bytes holds neither this call nor the caller. The count
    // written; the rest is dropped. Any thread.
    int WriteBytesNow(const char* bytes, int count);
    // Whether the port is open; any thread.
    bool PortOpen() const { return portOpen.load() != 0; }
    // Whether the monitor thread runs and has dropped what waited before it (bytes that arrive
    // from then on are delivered); any thread.
    bool MonitorRunning() const { return monitorRunning.load() != 0; }

  private:
    // Shows the error box for the failed call with errno's text; a box from the monitor thread
    // goes away when the port closes.
    void ReportError(const char* callName, const platform::Event* giveUp = nullptr);
    static unsigned MonitorThread(CSerialPort* port);
    void Monitor();
    // False when the port is closing and the message was given up.
    bool SendToOwner(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    bool ReceiveStep(char* buffer);
    void EndMonitorThread();
    void CloseHandle();
    // WriteBytes and WriteBytesNow with writeLock held.
    int WriteHeld(const char* bytes, int count, bool wait);

    std::atomic<std::int32_t> portOpen{0};
    std::unique_ptr<platform::Thread> monitorThread;
    // Guards the handle while it is opened or closed, and the monitor's status-and-read step.
    platform::CriticalSection lock;
    std::atomic<std::int32_t> monitorRunning{0};
    platform::Event shutdownEvent;
    std::unique_ptr<CommDevice> commHandle;
    COMMTIMEOUTS timeouts;
    DCB commDcb;
    platform::HWND owner = nullptr;
    std::int32_t portNumber = 0;
    std::uint32_t eventMask = 0;

    // Held by each write and by every change of the handle, so writes never mix and the
    // handle never goes while a write uses it.
    platform::CriticalSection writeLock;
    DeviceFactory makeDevice;
    std::string configPath;
    std::string lockFolder;  // empty: the device's own default
};

}  // namespace serial
