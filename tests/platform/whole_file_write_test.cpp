// The whole-file writer beyond what the two writers' table shows: what it keeps of an old file
// (attributes, access lists), what a failure or a crash leaves, links and odd files.
#include "platform/whole_file_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_folder.h"

namespace platformtest {
namespace {

using platform::WholeFileWrite;
using platform::WriteWholeFile;
using testsupport::ReadFile;
using testsupport::TempFolder;

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An access list as the system stores it: a version word, then tag, rights and id per entry.
std::string AccessList(
    const std::vector<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>>& entries) {
    std::string bytes;
    const auto put = [&](auto value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    put(std::uint32_t{2});
    for (const auto& [tag, rights, id] : entries) {
        put(tag);
        put(rights);
        put(id);
    }
    return bytes;
}
constexpr std::uint16_t kOwner = 0x01, kUser = 0x02, kGroup = 0x04, kMask = 0x10, kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

std::string Attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("<none>") : std::string(value, static_cast<std::size_t>(n));
}

TEST(WholeFileWrite, AnOldFileKeepsItsAttributesAndAccessListAndGetsNoneFromTheFolder) {
    TempFolder folder;
    const std::string path = folder.Path("K7m24.cfg");
    const std::string plain = folder.Path("plain.cfg");
    testsupport::WriteFile(path, "old");
    testsupport::WriteFile(plain, "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // User 1 may also write the file: its list gives the group class rw, the mode shows 0660.
    const std::string list = AccessList({{kOwner, 6, kNoId},
                                         {kUser, 6, 1},
                                         {kGroup, 4, kNoId},
                                         {kMask, 6, kNoId},
                                         {kOther, 0, kNoId}});
    if (setxattr(path.c_str(), "user.k7", "kept", 4, 0) != 0 ||
        setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
        GTEST_SKIP() << "the file system here takes no extended attributes or access lists";
    }
    // New files in the folder get an access list by default; the old plain file has none.
    const std::string defaults = AccessList({{kOwner, 7, kNoId},
                                             {kUser, 7, 1},
                                             {kGroup, 5, kNoId},
                                             {kMask, 7, kNoId},
                                             {kOther, 5, kNoId}});
    ASSERT_EQ(setxattr(folder.Path().c_str(), "system.posix_acl_default", defaults.data(),
                       defaults.size(), 0),
              0);

    ASSERT_EQ(WriteWholeFile(path, "new"), WholeFileWrite::Written);
    ASSERT_EQ(WriteWholeFile(plain, "new"), WholeFileWrite::Written);

    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(Attribute(path, "user.k7"), "kept");
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), list);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(ReadFile(plain), "new");
    EXPECT_EQ(Attribute(plain, "system.posix_acl_access"), "<none>");
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"K7m24.cfg", "plain.cfg"}));
}

TEST(WholeFileWrite, AWriteInPlaceThatRunsOutOfSpacePutsTheOldTextBack) {
    // A hard-linked file is written in place; a file size limit stands in for a full disk.
    TempFolder folder;
    const std::string path = folder.Path("K7m24.cfg");
    testsupport::WriteFile(path, "old settings");
    std::filesystem::create_hard_link(path, folder.Path("other name.cfg"));
    WholeFileWrite result{};
    {
        const testsupport::ScopedFileSizeLimit full(1000);
        ASSERT_TRUE(full.Ok());
        result = WriteWholeFile(path, std::string(5000, 'x'));
    }
    EXPECT_EQ(result, WholeFileWrite::WriteFailed);
    EXPECT_EQ(ReadFile(path), "old settings");
    EXPECT_EQ(ReadFile(folder.Path("other name.cfg")), "old settings");
}

TEST(WholeFileWrite, AProcessKilledWhileWritingLeavesTheOldFileAndNothingBesideIt) {
    TempFolder folder;
    const std::string path = folder.Path("K7m24.cfg");
    testsupport::WriteFile(path, "old settings");
    const pid_t child = fork();
    if (child == 0) {
        // Going past the size limit ends the process in the middle of the write, as a crash
        // or a power cut would; no core file is left.
        const struct rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
        signal(SIGXFSZ, SIG_DFL);
        const struct rlimit small { 1000, RLIM_INFINITY };
        setrlimit(RLIMIT_FSIZE, &small);
        WriteWholeFile(path, std::string(5000, 'x'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write ended normally";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(ReadFile(path), "old settings");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"K7m24.cfg"});
}

TEST(WholeFileWrite, LinksAreFollowedFromWhereEachOneStands) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("sub"));
    testsupport::WriteFile(folder.Path("real.ini"), "old");
    // Each relative link is read from its own folder.
    std::filesystem::create_symlink("sub/second", folder.Path("first"));
    std::filesystem::create_symlink("../real.ini", folder.Path("sub/second"));
    EXPECT_EQ(WriteWholeFile(folder.Path("first"), "new"), WholeFileWrite::Written);
    EXPECT_EQ(ReadFile(folder.Path("real.ini")), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("first")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("sub/second")));

    // Links that name each other lead nowhere.
    std::filesystem::create_symlink("loop b", folder.Path("loop a"));
    std::filesystem::create_symlink("loop a", folder.Path("loop b"));
    EXPECT_EQ(WriteWholeFile(folder.Path("loop a"), "new"), WholeFileWrite::CannotOpen);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("loop a")));
}

TEST(WholeFileWrite, WhatIsNoFileIsLeftAsItIs) {
    for (const testsupport::OddFile kind : testsupport::OddFiles()) {
        TempFolder folder;
        const std::string path = folder.Path("K7m24.cfg");
        ASSERT_TRUE(testsupport::MakeOddFile(kind, path)) << testsupport::OddFileName(kind);
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        // A FIFO without a reader does not hold the write either.
        EXPECT_EQ(WriteWholeFile(path, "new"), WholeFileWrite::CannotOpen)
            << testsupport::OddFileName(kind);
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << testsupport::OddFileName(kind);
        EXPECT_EQ(after.st_ino, before.st_ino) << testsupport::OddFileName(kind);
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"K7m24.cfg"});
    }
    EXPECT_EQ(WriteWholeFile("", "new"), WholeFileWrite::CannotOpen);
}

}  // namespace
}  // namespace platformtest
