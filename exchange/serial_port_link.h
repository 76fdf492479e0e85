// The window's serial port object as the exchange's SerialLink.
#pragma once

#include "exchange/serial_link.h"
#include "serial/serial_port.h"

namespace exchange {

class SerialPortLink : public SerialLink {
  public:
    explicit SerialPortLink(serial::CSerialPort& port) : port_(port) {}

    bool PortOpen() const override { return port_.PortOpen(); }
    bool OpenPort(platform::HWND owner, int portNumber, int baudRate, char parity, int dataBits,
                  int stopBits, std::uint32_t eventMask) override {
        return port_.OpenPort(owner, portNumber, baudRate, parity, dataBits, stopBits, eventMask);
    }
    bool StartMonitorThread() override { return port_.StartMonitorThread(); }
    void ClosePort() override { port_.ClosePort(); }
    int WriteBytes(const char* bytes, int count) override { return port_.WriteBytes(bytes, count); }
    int WriteBytesNow(const char* bytes, int count) override {
        return port_.WriteBytesNow(bytes, count);
    }

  private:
    // Not owned: the port object must outlive this adapter.
    serial::CSerialPort& port_;
};

}  // namespace exchange
