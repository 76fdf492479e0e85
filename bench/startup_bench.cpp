// Start-up of the real program to its first painted frame with the real skin, and its resident
// memory at that moment, in both languages. Targets on the development machine: under 400 ms and
// under 100 MB.
//
// Each iteration starts the built program as a new process in a program folder of its own
// (config.ini choosing the language, the skins beside it), from the repository root so that it
// finds Help.txt. K7M24_SCREENSHOT without a picture makes it print one line when its first frame
// is painted and then close itself; the time measured runs from starting the process to reading
// that line. Without a display the offscreen platform is used.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTargetMs = 400;
constexpr double kTargetMb = 100;

// A program folder with the built program, the skins and config.ini.
struct ProgramFolder {
    explicit ProgramFolder(int language) {
        std::string pattern = (fs::temp_directory_path() / "k7bench.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path = pattern;
        fs::copy_file(fs::path(K7_PROGRAM_DIR) / "k7m24", path / "k7m24");
        fs::copy(fs::path(K7_PROGRAM_DIR) / "skin", path / "skin", fs::copy_options::recursive);
        std::ofstream(path / "config.ini") << "[Set]\nLanguage=" << language << "\n";
    }
    ~ProgramFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    fs::path path;
};

struct Start {
    bool ok = false;
    double ms = 0;        // from starting the process to its first-frame line
    long residentKb = 0;  // as the program reported it
    int exitCode = -1;
};

Start StartOnce(const fs::path& program) {
    Start start;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return start;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.emplace_back("K7M24_SCREENSHOT=");
    if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr &&
        getenv("QT_QPA_PLATFORM") == nullptr) {
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program.string();
    char* argv[] = {arg0.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, K7_SOURCE_DIR);

    const auto begin = Clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, arg0.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed != 0) {
        close(out[0]);
        return start;
    }
    std::string output;
    bool reported = false;
    const auto deadline = begin + std::chrono::seconds(30);
    pollfd fd{out[0], POLLIN, 0};
    while (Clock::now() < deadline) {
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
        if (!reported && output.find('\n') != std::string::npos) {
            start.ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            reported = true;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) start.exitCode = WEXITSTATUS(status);
    long long programMs = 0;
    int language = 0;
    start.ok = reported && start.exitCode == 0 &&
               std::sscanf(output.c_str(),
                           "k7m24: first frame after %lld ms, resident %ld kB, language %d",
                           &programMs, &start.residentKb, &language) == 3;
    return start;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    const ProgramFolder folder(static_cast<int>(state.range(0)));
    if (folder.path.empty() || !fs::exists(folder.path / "k7m24")) {
        state.SkipWithError("no program folder (build k7m24 and program_files first)");
        return;
    }
    // Once unmeasured: the program's files come into the page cache.
    StartOnce(folder.path / "k7m24");
    double worstMs = 0;
    long worstKb = 0;
    for (auto _ : state) {
        const Start start = StartOnce(folder.path / "k7m24");
        if (!start.ok) {
            state.SkipWithError("the program did not report its first frame and end cleanly");
            return;
        }
        state.SetIterationTime(start.ms / 1000.0);
        worstMs = std::max(worstMs, start.ms);
        worstKb = std::max(worstKb, start.residentKb);
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["resident_MB"] = static_cast<double>(worstKb) / 1024.0;
    state.counters["within_targets"] =
        worstMs < kTargetMs && static_cast<double>(worstKb) / 1024.0 < kTargetMb ? 1 : 0;
    state.SetLabel(state.range(0) == 0 ? "English" : "Chinese");
}
BENCHMARK(BM_StartupToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
