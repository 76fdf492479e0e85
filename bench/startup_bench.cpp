// Start-up of the real program to its first painted frame, and its resident memory at that
// moment, in both languages, beside a bare Qt Widgets window of the same size (bare_window)
// started the same way in the same run. Targets on the development machine: the first frame
// within 2.0 times the bare window's time and the resident memory within 12 MB of the bare
// window's; absolute limits of 400 ms and 100 MB.
//
// Each iteration starts the bare window and the built program, in turns first, each as a new
// process; the ratio is the median of the iterations' ratios. The program runs in a program folder
// of its own (config.ini choosing the language, the skins beside it), from the repository root so
// that it finds Help.txt. K7M24_SCREENSHOT without a picture makes it print one line when its first
// frame is painted and then close itself; the time measured runs from starting the process to
// reading that line. Without a display the offscreen platform is used.
//
// The second argument chooses the skins: 0 the real ones, 1 the real main skins with generated
// page files of 180 labelled edits and drop-downs over ten scrolling pages (what full pages
// weigh).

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

constexpr double kTargetRatio = 2.0;
constexpr double kTargetExtraMb = 12;
constexpr double kTargetMs = 400;
constexpr double kTargetMb = 100;

// The page files of the main skin, one per tab.
constexpr const char* kPageFiles[] = {
    "WorkTab.xml",    "Service Centre.xml",   "Serial port.xml",     "IOPage.xml",
    "Wireless.xml",   "Global Parameter.xml", "LoraPage.xml",        "Equipment Management.xml",
    "ZigbeePage.xml", "GPSPage.xml",          "ComputerExamine.xml",
};
constexpr int kGeneratedPages = 10;
constexpr int kFieldsPerPage = 18;

// A page of fields in three group boxes, each field a label beside an edit or a drop-down.
std::string GeneratedPage(int page, bool chinese) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<VerticalLayout inset=\"10,10,10,10\" childpadding=\"8\" vscrollbar=\"true\" "
        "bkcolor=\"#FFFFFFFF\">\n";
    const int groups = 3;
    const int perGroup = kFieldsPerPage / groups;
    for (int group = 0; group < groups; ++group) {
        xml += std::string("<GroupBox text=\"") + (chinese ? "参数组 " : "Group ") +
               std::to_string(group + 1) + "\" inset=\"12,28,12,12\" childpadding=\"6\">\n";
        for (int row = 0; row < perGroup; ++row) {
            const int field = page * kFieldsPerPage + group * perGroup + row;
            const std::string name = "Generated field " + std::to_string(field);
            xml +=
                "<HorizontalLayout height=\"26\" childpadding=\"8\"><Label width=\"260\" text=\"";
            xml += chinese ? "生成的参数 " : "Generated parameter ";
            xml += std::to_string(field) + "\"/>";
            if (field % 2 == 0) {
                xml += "<Edit name=\"" + name + "\" width=\"320\" maxchar=\"64\"/>";
            } else {
                xml += "<Combo name=\"" + name + "\" width=\"320\">";
                for (int item = 0; item < 6; ++item) {
                    xml += std::string("<ListLabelElement text=\"") +
                           (chinese ? "选项 " : "Choice ") + std::to_string(item) + "\"/>";
                }
                xml += "</Combo>";
            }
            xml += "<Control/></HorizontalLayout>\n";
        }
        xml += "</GroupBox>\n";
    }
    xml += "</VerticalLayout>\n";
    return xml;
}

// A program folder with the built program, the skins and config.ini, whose "Ports" section maps
// portEntries ports (COM201 onwards) to devices that are not there, as a list of virtual ports
// that the user keeps would.
struct ProgramFolder {
    ProgramFolder(int language, bool generatedPages, int portEntries = 0) {
        std::string pattern = (fs::temp_directory_path() / "k7bench.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path = pattern;
        fs::copy_file(fs::path(K7_PROGRAM_DIR) / "k7m24", path / "k7m24");
        fs::copy(fs::path(K7_PROGRAM_DIR) / "skin", path / "skin", fs::copy_options::recursive);
        {
            std::ofstream config(path / "config.ini");
            config << "[Set]\nLanguage=" << language << "\n[Ports]\n";
            for (int i = 0; i < portEntries; ++i) {
                config << "COM" << 201 + i << "=/dev/ttyV" << i << "\n";
            }
        }
        // A user's config.ini was written long before the tool starts, not a moment ago.
        std::error_code ignored;
        fs::last_write_time(path / "config.ini",
                            fs::file_time_type::clock::now() - std::chrono::hours(1), ignored);
        if (!generatedPages) return;
        for (const auto& [folder, chinese] :
             {std::pair{"ConifgENRes", false}, {"ConifgRes", true}}) {
            for (int page = 0; page < kGeneratedPages; ++page) {
                std::ofstream(path / "skin" / folder / kPageFiles[page])
                    << GeneratedPage(page, chinese);
            }
        }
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

Start StartOnce(const fs::path& program, const fs::path& cwd) {
    Start start;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return start;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.emplace_back("K7M24_SCREENSHOT=");
    if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr &&
        getenv("QT_QPA_PLATFORM") == nullptr) {
        // A desktop-sized screen: the platform's own 800 by 800 one would shrink the tool's
        // window, which is kept within its screen, below the bare window it is measured against.
        env.emplace_back("QT_QPA_PLATFORM=offscreen:configfile=" K7_SOURCE_DIR
                         "/tests/support/test_screen.json");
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
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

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

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    const bool generated = state.range(1) != 0;
    const ProgramFolder folder(static_cast<int>(state.range(0)), generated);
    const fs::path bare = fs::path(K7_PROGRAM_DIR) / "bare_window";
    if (folder.path.empty() || !fs::exists(folder.path / "k7m24") || !fs::exists(bare)) {
        state.SkipWithError("no program folder (build k7m24, bare_window and program_files)");
        return;
    }
    // Once unmeasured: the programs' files come into the page cache.
    StartOnce(bare, K7_SOURCE_DIR);
    StartOnce(folder.path / "k7m24", K7_SOURCE_DIR);
    std::vector<double> toolMs, bareMs, toolMb, bareMb, ratios;
    bool bareFirst = true;
    for (auto _ : state) {
        // In turns first, so neither always finds the other's pages freshly in the caches.
        Start base, start;
        if (bareFirst) base = StartOnce(bare, K7_SOURCE_DIR);
        start = StartOnce(folder.path / "k7m24", K7_SOURCE_DIR);
        if (!bareFirst) base = StartOnce(bare, K7_SOURCE_DIR);
        bareFirst = !bareFirst;
        if (!base.ok || !start.ok) {
            state.SkipWithError("a program did not report its first frame and end cleanly");
            return;
        }
        state.SetIterationTime(start.ms / 1000.0);
        toolMs.push_back(start.ms);
        bareMs.push_back(base.ms);
        // Started one after the other, the two share the machine's state of the moment, which
        // swings more between iterations than the two programs differ.
        if (base.ms > 0) ratios.push_back(start.ms / base.ms);
        toolMb.push_back(static_cast<double>(start.residentKb) / 1024.0);
        bareMb.push_back(static_cast<double>(base.residentKb) / 1024.0);
    }
    const double ms = Median(toolMs);
    const double baseMs = Median(bareMs);
    const double mb = Median(toolMb);
    const double baseMb = Median(bareMb);
    const double ratio = Median(ratios);
    const double worstMs = *std::max_element(toolMs.begin(), toolMs.end());
    const double worstMb = *std::max_element(toolMb.begin(), toolMb.end());
    state.counters["tool_ms"] = ms;
    state.counters["bare_ms"] = baseMs;
    state.counters["ratio"] = ratio;
    state.counters["tool_MB"] = mb;
    state.counters["bare_MB"] = baseMb;
    state.counters["extra_MB"] = mb - baseMb;
    state.counters["worst_ms"] = worstMs;
    state.counters["within_targets"] = ratio <= kTargetRatio && mb - baseMb <= kTargetExtraMb &&
                                               worstMs < kTargetMs && worstMb < kTargetMb
                                           ? 1
                                           : 0;
    state.SetLabel(std::string(state.range(0) == 0 ? "English" : "Chinese") +
                   (generated ? ", generated pages" : ", skin pages"));
}
BENCHMARK(BM_StartupToFirstFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The start with many "Ports" entries beside the same start with an empty "Ports" section, in the
// same run and in turns first. Target: the first frame within 1.5 times the time without entries
// (the section read once and each device resolved once: time that grows with the entries, not
// with their square).
void BM_StartupWithPortEntries(benchmark::State& state) {
    constexpr double kTargetEntriesRatio = 1.5;
    const int entries = static_cast<int>(state.range(0));
    const ProgramFolder empty(0, false);
    const ProgramFolder many(0, false, entries);
    if (empty.path.empty() || many.path.empty() || !fs::exists(many.path / "k7m24")) {
        state.SkipWithError("no program folder (build k7m24 and program_files)");
        return;
    }
    StartOnce(empty.path / "k7m24", K7_SOURCE_DIR);
    StartOnce(many.path / "k7m24", K7_SOURCE_DIR);
    std::vector<double> emptyMs, manyMs, ratios;
    bool emptyFirst = true;
    for (auto _ : state) {
        Start base, start;
        if (emptyFirst) base = StartOnce(empty.path / "k7m24", K7_SOURCE_DIR);
        start = StartOnce(many.path / "k7m24", K7_SOURCE_DIR);
        if (!emptyFirst) base = StartOnce(empty.path / "k7m24", K7_SOURCE_DIR);
        emptyFirst = !emptyFirst;
        if (!base.ok || !start.ok) {
            state.SkipWithError("a start did not report its first frame and end cleanly");
            return;
        }
        state.SetIterationTime(start.ms / 1000.0);
        emptyMs.push_back(base.ms);
        manyMs.push_back(start.ms);
        if (base.ms > 0) ratios.push_back(start.ms / base.ms);
    }
    const double ratio = Median(ratios);
    state.counters["entries_ms"] = Median(manyMs);
    state.counters["empty_ms"] = Median(emptyMs);
    state.counters["ratio"] = ratio;
    state.counters["within_target"] = ratio <= kTargetEntriesRatio ? 1 : 0;
    state.SetLabel(std::to_string(entries) + " port entries");
}
BENCHMARK(BM_StartupWithPortEntries)
    ->Arg(1000)
    ->Arg(16000)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
