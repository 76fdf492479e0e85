// Setting files read many times: parsed once while they stay as they are, read again as soon as
// they change, safe from several threads, and within memory of the order of the file whatever
// its shape.
#include "platform/profile_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/profile.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"

namespace platformtest {
namespace {

using platform::ReadProfileString;
using platform::detail::ProfileParses;
using testsupport::TempFolder;

// Gives the file a modification time hours ago: a file changed within the last seconds is read
// afresh at each lookup, as its time cannot yet tell a further change apart.
void SetAge(const std::string& path, int hours) {
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time(nullptr) - hours * 3600;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Every way this program looks into a file.
void LookUpEveryWay(const std::string& path) {
    char buffer[20];
    platform::GetPrivateProfileString("Set", "Language", "", buffer, sizeof buffer, path);
    ReadProfileString("CustomVer", "CustomVer", "", 263, path);
    platform::ReadProfileKeyNames("Ports", path);
    platform::ForEachProfileKey("Ports", path, [](std::string_view, std::string_view) {});
}

TEST(ProfileCache, AFileLookedUpAgainAndAgainIsParsedOnce) {
    TempFolder folder;
    const std::string path = folder.Path("Language.ini");
    testsupport::WriteFile(path, "[Set]\nLanguage=1\n[Ports]\nCOM3=/dev/pts/3\n");
    SetAge(path, 1);
    const unsigned long before = ProfileParses();
    for (int i = 0; i < 50; ++i) LookUpEveryWay(path);
    EXPECT_EQ(ProfileParses() - before, 1u);
    EXPECT_EQ(ReadProfileString("Set", "Language", "", 20, path), "1");
}

TEST(ProfileCache, AFileChangedWithinTheLastSecondsIsReadAtEveryLookup) {
    TempFolder folder;
    const std::string path = folder.Path("config.ini");
    // Rewritten in place at once, with the same size: only reading it again can tell.
    for (const char* value : {"1", "2", "3", "4"}) {
        testsupport::WriteFile(path, std::string("[Set]\nLanguage=") + value + "\n");
        EXPECT_EQ(ReadProfileString("Set", "Language", "", 20, path), value);
    }
}

struct ChangeCase {
    const char* name;
    std::function<void(const std::string& path, const std::string& folder)> change;
    const char* expected;
};
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileChange : public ::testing::TestWithParam<ChangeCase> {};

// A file parsed while it had stood unchanged for an hour, then changed.
TEST_P(ProfileChange, IsSeenAtTheNextLookup) {
    TempFolder folder;
    const std::string path = folder.Path("config.ini");
    testsupport::WriteFile(path, "[Set]\nLanguage=1\n");
    SetAge(path, 1);
    ASSERT_EQ(ReadProfileString("Set", "Language", "none", 20, path), "1");
    GetParam().change(path, folder.Path());
    EXPECT_EQ(ReadProfileString("Set", "Language", "none", 20, path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfileChange,
    ::testing::Values(
        // As an editor that keeps the file, with the same size, its time set back by another.
        ChangeCase{"RewrittenInPlaceWithAnotherOldTime",
                   [](const std::string& path, const std::string&) {
                       testsupport::WriteFile(path, "[Set]\nLanguage=2\n");
                       SetAge(path, 2);
                   },
                   "2"},
        // As the program's own writer does: a new file renamed over the old one, here even
        // given the old one's time.
        ChangeCase{"ReplacedByAnotherFileOfTheSameSizeAndTime",
                   [](const std::string& path, const std::string& folder) {
                       const std::string next = folder + "/next.ini";
                       testsupport::WriteFile(next, "[Set]\nLanguage=3\n");
                       SetAge(next, 1);
                       struct stat old {};
                       ASSERT_EQ(stat(path.c_str(), &old), 0);
                       timespec times[2] = {old.st_atim, old.st_mtim};
                       ASSERT_EQ(utimensat(AT_FDCWD, next.c_str(), times, 0), 0);
                       ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
                   },
                   "3"},
        ChangeCase{"Appended",
                   [](const std::string& path, const std::string&) {
                       testsupport::WriteFile(path,
                                              "[Set]\nLanguage=1\n[CustomVer]\nCustomVer=x\n");
                       SetAge(path, 1);
                   },
                   "1"},
        ChangeCase{
            "EmptiedNow",
            [](const std::string& path, const std::string&) { testsupport::WriteFile(path, ""); },
            "none"},
        ChangeCase{
            "Removed",
            [](const std::string& path, const std::string&) { std::filesystem::remove(path); },
            "none"},
        ChangeCase{"ReplacedByAFolder",
                   [](const std::string& path, const std::string&) {
                       std::filesystem::remove(path);
                       std::filesystem::create_directory(path);
                   },
                   "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text lookups of the work thread and the UI thread meet in the same files while the
// language switch replaces config.ini: each lookup sees one whole version of the file.
TEST(ProfileCache, LookUpsFromSeveralThreadsSeeOneVersionOrTheOther) {
    TempFolder folder;
    const std::string path = folder.Path("config.ini");
    const std::string older = "[Set]\nLanguage=1\n[CustomVer]\nCustomVer=old\n";
    const std::string newer = "[Set]\nLanguage=22\n[CustomVer]\nCustomVer=newer\n";
    testsupport::WriteFile(path, older);
    SetAge(path, 1);
    std::atomic<bool> stop{false};
    std::atomic<int> odd{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const std::string language = ReadProfileString("Set", "Language", "", 20, path);
                const std::string custom =
                    ReadProfileString("CustomVer", "CustomVer", "", 20, path);
                if ((language != "1" && language != "22") ||
                    (custom != "old" && custom != "newer")) {
                    odd.fetch_add(1);
                }
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        const std::string next = folder.Path("next.ini");
        testsupport::WriteFile(next, i % 2 == 0 ? newer : older);
        SetAge(next, 1 + i);
        ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
    }
    stop = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(odd.load(), 0);
    EXPECT_EQ(ReadProfileString("Set", "Language", "", 20, path), "1");
}

// Runs body in a child process and gives its exit code, or 128 + the signal that ended it.
int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The same with the child's address space bounded to 512 MB (unbounded in a sanitizer build,
// whose shadow memory does not fit); 100 when the bound cannot be set.
int InBoundedChild(const std::function<int()>& body) {
    return InChild([&] {
        const rlimit limit{512u << 20, 512u << 20};
        if (!testsupport::kSanitizerBuild && setrlimit(RLIMIT_AS, &limit) != 0) return 100;
        return body();
    });
}

// Writes head, then piece repeated to about 40 MB, then tail, a block at a time: the test
// process holds no 40 MB text that the child's address space would carry.
void WriteLarge(const std::string& path, const std::string& head, const std::string& piece,
                const std::string& tail) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(head.data(), 1, head.size(), file);
    std::string block;
    while (block.size() < (1u << 20)) block += piece;
    for (int i = 0; i < 40; ++i) std::fwrite(block.data(), 1, block.size(), file);
    std::fwrite(tail.data(), 1, tail.size(), file);
    ASSERT_EQ(std::fclose(file), 0);
}

std::string Binary() {
    std::string bytes;
    unsigned state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 16));
    }
    return bytes;
}

struct LargeCase {
    const char* name;
    std::string head;
    std::string piece;
    std::string tail;
    const char* language;
    std::size_t customBytes;
    int ports;
    bool writable = true;  // not millions of keys or sections, which cost the writer a record each
};
void PrintTo(const LargeCase& c, std::ostream* os) {
    *os << c.name;
}

class LargeFile : public ::testing::TestWithParam<LargeCase> {};

const std::string kTail = "\n[Set]\nLanguage=1\n[CustomVer]\nCustomVer=-x\n[Ports]\nCOM3=ttyUSB1\n";

// The look-ups of a start, in a process whose address space is bounded to 512 MB: a file of
// 40 MB, whatever its shape, neither ends the process nor changes what the look-ups give. A
// sanitizer's shadow memory does not fit such a bound: there the process runs unbounded.
TEST_P(LargeFile, IsReadWithinAnAddressSpaceOf512Megabytes) {
    const LargeCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Path("config.ini");
    WriteLarge(path, c.head, c.piece, c.tail);
    const int code = InBoundedChild([&] {
        for (int run = 0; run < 2; ++run) {
            if (ReadProfileString("Set", "Language", "", 20, path) != c.language) return 101;
            if (ReadProfileString("CustomVer", "CustomVer", "", 263, path).size() !=
                c.customBytes) {
                return 102;
            }
            int ports = 0;
            platform::ForEachProfileKey("Ports", path,
                                        [&ports](std::string_view, std::string_view) { ++ports; });
            if (ports != c.ports) return 103;
        }
        return 0;
    });
    EXPECT_EQ(code, 0) << "100: no limit; 101 to 103: a wrong value; above 128: a signal";
}

const std::vector<LargeCase>& LargeCases() {
    static const std::vector<LargeCase> cases = {
        LargeCase{"BlankLines", "", "\n", kTail, "1", 2, 1},
        LargeCase{"BlankLinesWithCrLf", "\xEF\xBB\xBF", "\r\n", kTail, "1", 2, 1},
        LargeCase{"BlankLinesOfBlanks", "", " \t \n", kTail, "1", 2, 1},
        LargeCase{"ShortKeys", "[Set]\n", "k=\n", kTail, "1", 2, 1, false},
        LargeCase{"Sections", "", "[s]\n", kTail, "1", 2, 1, false},
        // 40 blocks of 174763 keys (the fewest six-byte keys that fill 1 MiB), and the tail's.
        LargeCase{"PortKeys", "[Ports]\n", "COM1=\n", kTail, "1", 2, 6990521, false},
        LargeCase{"OneLongValue", "[Set]\nLanguage=1\n[CustomVer]\nCustomVer=", "v", "\n", "1", 262,
                  0},
        LargeCase{"OneLineWithoutEnd", "", "x", "", "", 0, 0},
        LargeCase{"Binary", "", Binary(), kTail, "1", 2, 1}};
    return cases;
}

std::vector<LargeCase> WritableLargeCases() {
    std::vector<LargeCase> cases;
    for (const LargeCase& c : LargeCases()) {
        if (c.writable) cases.push_back(c);
    }
    return cases;
}

// The language switch stores its choice in such a file within the same bound, where the file's
// lines are mostly no keys (a file of millions of keys still costs the writer a record each).
class LargeFileWrite : public ::testing::TestWithParam<LargeCase> {};

TEST_P(LargeFileWrite, TakesTheLanguageSettingWithinTheSameBound) {
    const LargeCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Path("config.ini");
    WriteLarge(path, c.head, c.piece, c.tail);
    const int code = InBoundedChild([&] {
        if (!platform::WritePrivateProfileString("Set", "Language", "2", path)) return 101;
        return ReadProfileString("Set", "Language", "", 20, path) == "2" ? 0 : 102;
    });
    EXPECT_EQ(code, 0) << "100: no limit; 101: not written; 102: not read back; above 128: a "
                          "signal";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LargeFile, ::testing::ValuesIn(LargeCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Shapes, LargeFileWrite, ::testing::ValuesIn(WritableLargeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Unreadable for the user: as missing, at once.
TEST(ProfileCache, AFileTheUserMayNotReadGivesTheDefault) {
    TempFolder folder;
    const std::string path = folder.Path("config.ini");
    testsupport::WriteFile(path, "[Set]\nLanguage=1\n");
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const int code = testsupport::RunInChild(
        [&] {
            if (access(path.c_str(), R_OK) == 0) return 1;
            return ReadProfileString("Set", "Language", "dflt", 20, path) == "dflt" ? 0 : 2;
        },
        022, testsupport::IsSuperuser());
    EXPECT_EQ(code, 0) << "-1: could not give up the rights; 1: readable; 2: read";
}

}  // namespace
}  // namespace platformtest
