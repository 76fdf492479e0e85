// The serial port as the command exchange uses it. The window hands the exchange its port object
// through this interface (SerialPortLink adapts CSerialPort); tests put a double in its place.
#pragma once

#include <cstdint>

#include "platform/message_queue.h"

namespace exchange {

class SerialLink {
  public:
    virtual ~SerialLink() = default;

    // Whether the port is open; read by the work thread, so it must be safe from any thread.
    virtual bool PortOpen() const = 0;
    // Opens and configures the port; received bytes then go to owner as WM_SERIAL_DATA once the
    // monitor runs. True when the port is open afterwards. UI thread.
    virtual bool OpenPort(platform::HWND owner, int portNumber, int baudRate, char parity,
                          int dataBits, int stopBits, std::uint32_t eventMask) = 0;
    virtual bool StartMonitorThread() = 0;  // UI thread
    virtual void ClosePort() = 0;           // UI thread
    // Writes the bytes whole (writes from two threads never mix); the count written, 0 when the
    // port is closed. Any thread.
    virtual int WriteBytes(const char* bytes, int count) = 0;
    // The same without ever waiting, for the UI thread: what the line takes at once, nothing
    // while another write is in progress. A double that never blocks may leave it as is.
    virtual int WriteBytesNow(const char* bytes, int count) { return WriteBytes(bytes, count); }
};

}  // namespace exchange
