// Reading setting files: parsing files of odd shapes (40 MB of blank lines, of short keys, one
// 40 MB line), a text lookup in a parsed Language.ini as each log line makes one, and the port
// list from a config.ini with many "Ports" entries. Targets: a 40 MB file parsed within 1 s
// whatever its shape; a lookup in the real Language.ini within 20 µs; the port list's time per
// entry the same within a factor of 1.5 for 1000 and for 16000 entries (it grows linearly).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/profile.h"
#include "serial/com_name_map.h"
#include "serial/port_list.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::size_t kFileBytes = 40u << 20;

// Written in pieces, so the bench itself holds no 40 MB text.
void WriteRepeated(const std::string& path, const std::string& head, const std::string& piece,
                   const std::string& tail) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(head.data(), 1, head.size(), file);
    std::string block;
    while (block.size() < (1u << 20)) block += piece;
    for (std::size_t done = 0; done < kFileBytes; done += block.size()) {
        std::fwrite(block.data(), 1, block.size(), file);
    }
    std::fwrite(tail.data(), 1, tail.size(), file);
    std::fclose(file);
}

// Gives the file another modification time long past, so that the next lookup parses it again
// (a file changed within the last seconds is parsed at every lookup).
void Age(const std::string& path, int hours) {
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time(nullptr) - hours * 3600;
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void BM_ParseFortyMegabytes(benchmark::State& state) {
    const testsupport::TempFolder folder("k7profilebench");
    const std::string path = folder.Path("config.ini");
    const std::string tail = "[Set]\nLanguage=1\n";
    switch (state.range(0)) {
        case 0:
            WriteRepeated(path, "", "\n", tail);
            state.SetLabel("blank lines");
            break;
        case 1:
            WriteRepeated(path, "[Set]\n", "k=\n", tail);
            state.SetLabel("short keys");
            break;
        default:
            WriteRepeated(path, "[Set]\nCustomVer=", "v", "\n" + tail);
            state.SetLabel("one line");
            break;
    }
    int hours = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Age(path, hours++);
        state.ResumeTiming();
        const std::string value = platform::ReadProfileString("Set", "Language", "", 20, path);
        if (value != "1") state.SkipWithError("the key after the bulk was not found");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_ParseFortyMegabytes)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_TextLookupInLanguageIni(benchmark::State& state) {
    const testsupport::TempFolder folder("k7profilebench");
    const std::string path = folder.Path("Language.ini");
    std::filesystem::copy_file(std::string(K7_SOURCE_DIR) + "/skin/ConifgENRes/Language.ini", path);
    Age(path, 1);
    char value[200];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            platform::GetPrivateProfileString("ComSend", "send", "", value, sizeof value, path));
    }
}
BENCHMARK(BM_TextLookupInLanguageIni)->Unit(benchmark::kMicrosecond);

void BM_PortListFromConfig(benchmark::State& state) {
    const testsupport::TempFolder folder("k7profilebench");
    const std::string path = folder.Path("config.ini");
    {
        std::string text = "[Set]\nLanguage=0\n[Ports]\n";
        for (int i = 0; i < state.range(0); ++i) {
            text += "COM" + std::to_string(201 + i) + "=/dev/ttyV" + std::to_string(i) + "\n";
        }
        testsupport::WriteFile(path, text);
    }
    // One device found, so that every mapped path is resolved.
    const std::vector<serial::FoundDevice> found = {{"ttyS0", "/dev/ttyS0", ""}};
    const serial::ComNameMap names(path);
    int hours = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Age(path, hours++);  // read from the file each time, as at each start
        state.ResumeTiming();
        benchmark::DoNotOptimize(serial::BuildPortList(found, names.MappedPorts()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PortListFromConfig)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
