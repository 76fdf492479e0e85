#include "platform/process.h"

#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;

namespace platform {

std::string ProgramFile() {
    std::string path(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) return std::string();
    path.resize(static_cast<std::size_t>(n));
    // Once the file that runs has been replaced (an update) or removed, the system names it
    // "<path> (deleted)": the program's path is then the name without that mark, where the
    // new file now stands. A file whose own name ends so is still the one that runs.
    constexpr std::string_view kGone = " (deleted)";
    struct stat running {};
    struct stat named {};
    const bool same = stat("/proc/self/exe", &running) == 0 && stat(path.c_str(), &named) == 0 &&
                      running.st_dev == named.st_dev && running.st_ino == named.st_ino;
    if (!same && path.ends_with(kGone)) path.resize(path.size() - kGone.size());
    return path;
}

std::string ProgramFolder() {
    const std::string file = ProgramFile();
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return CurrentFolder() + "/";
    return file.substr(0, slash + 1);
}

std::string CurrentFolder() {
    std::string path(PATH_MAX, '\0');
    if (getcwd(path.data(), path.size()) == nullptr) return std::string();
    path.resize(path.find('\0'));
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool SpawnProcessStarter::Start(const std::string& programPath) {
    if (programPath.empty()) return false;
    // argv is just the path: no shell sees it, so blanks and quotes in it mean nothing.
    std::string arg0 = programPath;
    char* argv[] = {arg0.data(), nullptr};
    // The new program starts with no signal blocked or ignored, whatever this thread had.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, programPath.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) return false;
    // Not waited for, but reaped when it ends, so no zombie is left behind while we run on.
    try {
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    } catch (const std::system_error&) {
    }
    return true;
}

namespace {

SpawnProcessStarter spawningStarter;
std::atomic<ProcessStarter*> installedStarter{nullptr};

}  // namespace

ProcessStarter& Processes() {
    ProcessStarter* starter = installedStarter.load();
    return starter != nullptr ? *starter : spawningStarter;
}

void SetProcessStarter(ProcessStarter* starter) {
    installedStarter.store(starter);
}

}  // namespace platform
