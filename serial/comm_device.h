// One open serial device on Linux, with the calls of the serial interface that the port object
// was designed against. Each call returns false and leaves the reason in errno where its twin
// would fail, so the port object can report it under the twin's name.
//
// The calls may come from several threads at once (the monitor, the writers, the UI thread),
// except Open and Close, which the owner keeps apart from every other call.
#pragma once

#include <mutex>
#include <string>

#include "platform/event.h"
#include "serial/comm_types.h"
#include "serial/port_lock_file.h"

namespace serial {

class CommDevice {
  public:
    CommDevice() = default;
    virtual ~CommDevice();
    CommDevice(const CommDevice&) = delete;
    CommDevice& operator=(const CommDevice&) = delete;

    // Where the lock files of the lines lie (serial/port_lock_file.h); by default /var/lock.
    // Takes effect at the next Open.
    void SetLockFolder(std::string folder) { lockFolder_ = std::move(folder); }

    // Opens the terminal at path for reading and writing, for this process alone, and puts it
    // into raw mode (bytes pass unchanged, nothing is echoed), keeping its rate and frame.
    // Fails with ENOTTY for a path that is no terminal and EBUSY for one in use: one whose lock
    // file names a live process, or that another descriptor holds with flock.
    virtual bool Open(const std::string& path);
    // Lets the device go and removes its lock file; DTR drops where the line hangs up on close.
    // Bytes not yet sent are dropped, so a line that has stopped taking them cannot hold it.
    virtual void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Kept for the writes: a write gives up after multiplier * bytes + constant ms (never when
    // both are 0). Reads take only bytes that wait, so the read values do not matter.
    virtual bool SetCommTimeouts(const COMMTIMEOUTS& timeouts);
    // Fails with EINVAL for bits outside EV_ALL. Only EV_RXCHAR wakes WaitCommEvent: a Linux
    // line reports received bytes through poll, its line states only through blocking calls.
    virtual bool SetCommMask(DWORD mask);
    virtual bool GetCommMask(DWORD* mask) const;
    virtual bool GetCommState(DCB* dcb);
    // Fails with EINVAL for a rate of 0, a frame the system cannot express, or settings the
    // driver did not take (read back and compared); the line then keeps its former settings.
    virtual bool SetCommState(const DCB& dcb);
    virtual bool PurgeComm(DWORD flags);
    // The line errors (CE_*) since the last call, from the driver's counters where it keeps
    // them (a pseudo-terminal keeps none), and the queue sizes when stat is given.
    virtual bool ClearCommError(DWORD* errors, COMSTAT* stat);

    enum class Wake { Shutdown, PortEvent, Nothing };
    // Waits for the first of: shutdown set, bytes received (when the mask holds EV_RXCHAR).
    // Shutdown wins when both are there. Fails with EIO when the device has gone (hung up,
    // unplugged). Without an open device it waits for shutdown alone.
    virtual bool WaitCommEvent(const platform::Event& shutdown, Wake* wake);
    // Takes at most size bytes that wait, never blocking; 0 bytes when none wait any more.
    virtual bool ReadFile(char* buffer, DWORD size, DWORD* read);
    // Writes all bytes, waiting for room as the time-outs allow; stops early when giveUp is
    // set. *written holds what went out.
    virtual bool WriteFile(const char* bytes, DWORD count, DWORD* written,
                           const platform::Event* giveUp);
    // Writes what the driver takes at once and never waits for room: *written is 0 when the
    // line takes nothing now.
    virtual bool WriteFileNow(const char* bytes, DWORD count, DWORD* written);

  protected:
    int Fd() const { return fd_; }

  private:
    enum class WriteStep { Done, Full, Failed };
    // Writes from *written on as far as the driver takes at once, counting in *written.
    WriteStep WriteWhatFits(const char* bytes, DWORD count, DWORD* written);

    // True while a descriptor is open; otherwise false with errno EBADF, as a closed handle fails.
    bool CheckOpen() const;
    // Closes fd, lets the lock file go and fails with the error that made us give up.
    bool FailOpen(int fd, int error);
    bool MakeRaw();
    bool ReadCounters(DWORD* errors);

    int fd_ = -1;
    std::string lockFolder_ = PortLockFile::kDefaultFolder;
    PortLockFile lockFile_;
    mutable std::mutex mutex_;  // the fields below
    DWORD mask_ = 0;
    COMMTIMEOUTS timeouts_;
    bool countersKnown_ = false;  // the driver keeps line error counters
    struct Counters {
        int frame = 0;
        int overrun = 0;
        int parity = 0;
        int brk = 0;
        int bufOverrun = 0;
    } counters_;
};

}  // namespace serial
