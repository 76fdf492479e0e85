/*
 * Starts a program with its two output streams tied to pipes and reads both until they close or
 * the time bound is reached. The results gather in one ProgramRun: a failure before the start
 * returns it with started still false, and the exit code is filled in only after the child has
 * been waited for. A separate parser picks the first-frame figures out of the collected output.
 */
#include "tests/window/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern char** environ;

namespace windowtest {

ProgramRun RunProgram(const std::string& program, const std::string& cwd,
                      const std::vector<std::string>& extra, std::chrono::milliseconds bound) {
    ProgramRun run;
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const std::string& e : extra) env.push_back(e);
    std::vector<char*> envp;
    // These pointers refer to the strings in env, so env must be complete by now and outlive the
    // spawn.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end open, read would never report the end of the output.
    close(out[1]);
    close(err[1]);
    if (failed != 0) {
        close(out[0]);
        close(err[0]);
        return run;
    }
    run.started = true;

    const auto deadline = std::chrono::steady_clock::now() + bound;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.output, &run.errors};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        // A failed poll, such as an interrupted one, is tried again with the time that is left.
        if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                // poll skips a negative descriptor, so the other pipe is read on alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0) close(fd.fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal keeps exitCode at -1.
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

bool ParseFirstFrame(const std::string& output, FirstFrame* frame) {
    const std::size_t at = output.find("k7m24: first frame after ");
    if (at == std::string::npos) return false;
    int pid = 0;
    // All four numbers must be read; pid only proves the line is complete.
    return std::sscanf(output.c_str() + at,
                       "k7m24: first frame after %lld ms, resident %ld kB, language %d, pid %d",
                       &frame->ms, &frame->residentKb, &frame->language, &pid) == 4;
}

}  // namespace windowtest
