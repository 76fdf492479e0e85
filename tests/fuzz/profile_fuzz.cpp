// Arbitrary bytes as an INI profile file: reading never crashes, and every key written back
// into it reads back as written, beside the file's other contents.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/profile.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string ProfilePath() {
    return "/tmp/k7_profile_fuzz_" + std::to_string(getpid()) + ".ini";
}

bool WriteWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = ProfilePath();
    if (!WriteWhole(path, data, size)) return 0;

    // Whatever the file holds: a read gives a value cut to the buffer, terminated.
    char buffer[20];
    const std::size_t n =
        platform::GetPrivateProfileString("Set", "Language", "", buffer, sizeof buffer, path);
    Check(n < sizeof buffer && buffer[n] == '\0');
    (void)platform::ReadProfileString("CustomVer", "CustomVer", "", 260, path);
    (void)platform::ReadProfileString("Ports", "COM5", "", 4096, path);

    // Keys written into it read back as written; the later write keeps the earlier one.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {
        {"Set", "Language", "1"},
        {"CustomVer", "CustomVer", "-beta 2"},
        {"Ports", "COM12", "/dev/pts/3"},
    };
    for (const auto& w : writes) {
        if (!platform::WritePrivateProfileString(w.section, w.key, w.value, path)) return 0;
    }
    for (const auto& w : writes) {
        Check(platform::ReadProfileString(w.section, w.key, "<none>", 4096, path) == w.value);
    }
    return 0;
}
