// The setting most port tests start from: COM12 mapped to a pseudo-terminal, an owner window on
// the test's thread (which plays the UI thread) and recorded message boxes.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "serial/comm_device.h"
#include "serial/comm_types.h"
#include "serial/serial_port.h"
#include "tests/serial/serial_fixture.h"
#include "tests/support/scripted_message_boxes.h"

namespace serialtest {

constexpr int kPort = 12;
constexpr std::uint32_t kWindowMask = serial::EV_RXCHAR | serial::EV_CTS;  // what the window asks

// A device beneath the port with faults the test switches on; the rest is the real line.
class FaultyDevice : public serial::CommDevice {
  public:
    std::atomic<bool> lineError{false};  // every status call reports a framing error
    // Line errors that the next status calls report, one each, as a real driver's counter that
    // rose once reports it to the first call that asks.
    std::atomic<int> lineErrorsOnce{0};
    std::atomic<int> emptyReads{0};  // reads that find nothing left, as after a purge
    std::atomic<int> inputPurges{0};

    bool ClearCommError(serial::DWORD* errors, serial::COMSTAT* stat) override {
        if (!CommDevice::ClearCommError(errors, stat)) return false;
        if (lineError && errors != nullptr) *errors |= serial::CE_FRAME;
        if (errors != nullptr && TakeOnce()) *errors |= serial::CE_FRAME;
        return true;
    }
    bool TakeOnce() {
        for (int n = lineErrorsOnce.load(); n > 0;) {
            if (lineErrorsOnce.compare_exchange_weak(n, n - 1)) return true;
        }
        return false;
    }
    bool ReadFile(char* buffer, serial::DWORD size, serial::DWORD* read) override {
        if (emptyReads > 0) {
            --emptyReads;
            *read = 0;
            return true;
        }
        return CommDevice::ReadFile(buffer, size, read);
    }
    bool PurgeComm(serial::DWORD flags) override {
        if ((flags & serial::PURGE_RXCLEAR) != 0) ++inputPurges;
        return CommDevice::PurgeComm(flags);
    }
};

class PortTest : public ::testing::Test {
  protected:
    PortTest() : boxService(&boxes) {
        config.Map(kPort, pty.SlavePath());
        port.SetConfigPath(config.Path());
    }

    bool Open(std::uint32_t mask = kWindowMask, int baud = 9600, char parity = 'N', int data = 8,
              int stop = 1) {
        return port.OpenPort(owner.Hwnd(), kPort, baud, parity, data, stop, mask);
    }
    // Opened with the monitor running.
    void OpenAndMonitor(std::uint32_t mask = kWindowMask) {
        ASSERT_TRUE(Open(mask));
        ASSERT_TRUE(port.StartMonitorThread());
        // Bytes that arrive before the monitor is up are dropped with its start.
        ASSERT_TRUE(PumpUntil([&] { return port.MonitorRunning(); }));
    }
    bool ReceiveAll(const std::string& bytes) {
        return PumpUntil([&] { return owner.DataBytes().size() >= bytes.size(); }) &&
               owner.DataBytes() == bytes;
    }

    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService boxService;
    TempConfig config;
    Pty pty;
    Owner owner;
    serial::CSerialPort port;
};

// The same, with a faulty device beneath the port.
class FaultyPortTest : public ::testing::Test {
  protected:
    FaultyPortTest()
        : boxService(&boxes), port([this] {
              auto made = std::make_unique<FaultyDevice>();
              device = made.get();
              return made;
          }) {
        config.Map(kPort, pty.SlavePath());
        port.SetConfigPath(config.Path());
    }

    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService boxService;
    TempConfig config;
    Pty pty;
    Owner owner;
    FaultyDevice* device = nullptr;  // the one the port opened last
    serial::CSerialPort port;
};

}  // namespace serialtest
