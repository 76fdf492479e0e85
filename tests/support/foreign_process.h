// Other processes that hold a serial line, as another program would: a child sitting in `sleep`
// (a test writes its id into a lock file), a child that holds flock on the device, and the id of
// a process that has ended.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace testsupport {

class ForeignProcess {
  public:
    // A child running `sleep`, until the object goes.
    static std::unique_ptr<ForeignProcess> Sleeper();
    // A child that has opened the device and holds an exclusive flock on it, until the object
    // goes; null when it could not take it.
    static std::unique_ptr<ForeignProcess> HoldingFlock(const std::string& devicePath);

    ~ForeignProcess();  // ends and reaps the child
    ForeignProcess(const ForeignProcess&) = delete;
    ForeignProcess& operator=(const ForeignProcess&) = delete;

    pid_t Pid() const { return pid_; }

  private:
    explicit ForeignProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_;
};

// The id of a child that has ended and been reaped: no process has it now.
pid_t EndedProcessId();

// A lock file's text naming pid, as the serial programs write it: the id in ten characters,
// right-aligned, and a line feed.
std::string LockFileText(pid_t pid);

}  // namespace testsupport
