/*
 * Forks children that play the other program and ties each to an object whose destructor kills and
 * reaps it. HoldingFlock also uses a pipe, over which the child reports whether it got the lock
 * before the caller goes on.
 */
#include "tests/support/foreign_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

std::unique_ptr<ForeignProcess> ForeignProcess::Sleeper() {
    const pid_t child = fork();
    if (child < 0) return nullptr;
    if (child == 0) {
        execlp("sleep", "sleep", "600", static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit keeps the child from running the test program's exit
        // handlers.
        _exit(127);
    }
    return std::unique_ptr<ForeignProcess>(new ForeignProcess(child));
}

std::unique_ptr<ForeignProcess> ForeignProcess::HoldingFlock(const std::string& devicePath) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return nullptr;
    const pid_t child = fork();
    if (child < 0) {
        close(ready[0]);
        close(ready[1]);
        return nullptr;
    }
    if (child == 0) {
        // Only calls that are safe after a fork of a process with threads.
        const int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const char held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        // Staying alive keeps the descriptor open, and with it the lock.
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies early gives end of file at once
    // instead of a ten-second wait.
    close(ready[1]);
    // Owned before the wait, so the failure return below also ends the child.
    auto process = std::unique_ptr<ForeignProcess>(new ForeignProcess(child));
    pollfd wait{ready[0], POLLIN, 0};
    char held = 'n';
    const bool answered = poll(&wait, 1, 10000) == 1 && read(ready[0], &held, 1) == 1;
    close(ready[0]);
    if (!answered || held != 'y') return nullptr;
    return process;
}

ForeignProcess::~ForeignProcess() {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

pid_t EndedProcessId() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return child;
}

std::string LockFileText(pid_t pid) {
    const std::string digits = std::to_string(pid);
    // Process id 4321 gets 10 - 4 = 6 spaces; the size test keeps the unsigned subtraction from
    // wrapping.
    return std::string(digits.size() < 10 ? 10 - digits.size() : 0, ' ') + digits + "\n";
}

}  // namespace testsupport
