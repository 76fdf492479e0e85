// The files the tool writes, a saved .cfg and config.ini alike, are treated as a plain open for
// writing treats them: the user's rights, the umask, links, owner and mode decide, whichever of
// the two writers writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "catalogue/config_file.h"
#include "platform/profile.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"

namespace catalogue {
namespace {

using testsupport::kUnprivilegedGroup;
using testsupport::kUnprivilegedUser;
using testsupport::Own;

// The text that stands in a file before the write: config.ini with the English setting.
const std::string kBefore = "[Set]\nLanguage=0\n";

struct Writer {
    const char* name;
    std::function<bool(const std::string&)> write;
    std::string after;  // the file's bytes once written, whether it existed or not
};

const Writer kWriters[] = {
    // A save of a listing in text mode: each line feed on disk after a carriage return.
    {"CfgSave",
     [](const std::string& path) {
         return WriteConfigFile(path, "[Set]\nLanguage=1\n") == WriteOutcome::Written;
     },
     "[Set]\r\nLanguage=1\r\n"},
    {"ConfigIni",
     [](const std::string& path) {
         return platform::WritePrivateProfileString("Set", "Language", "1", path);
     },
     "[Set]\nLanguage=1\n"},
};

// Another user than the one who writes: the files of user 1 are not the writer's.
constexpr uid_t kOtherUser = 1;

// A 255-byte name, the longest the file system takes, of three-byte characters.
std::string LongestName() {
    std::string name;
    while (name.size() < 255) name += "\xE4\xB8\xAD";
    return name;
}

struct FileCase {
    const char* name;
    bool unprivileged;  // written as user 65534, else as the superuser
    mode_t umask;
    // Puts what the case needs into the folder (as the superuser); the name written to.
    std::function<std::string(const testsupport::TempFolder&)> setup;
    bool written;
    std::string holder;    // the file that holds the new text (or still the old one) afterwards
    mode_t mode;           // its type and mode afterwards
    uid_t owner;           // and its owner
    nlink_t links;         // and its number of names
    std::string linkName;  // a symbolic link that must still name the holder, or empty
};

std::string File(const testsupport::TempFolder& folder, const std::string& name, mode_t mode,
                 uid_t owner = kUnprivilegedUser) {
    folder.Write(name, kBefore);
    EXPECT_TRUE(Own(folder.Path(name), owner, owner, mode)) << name;
    return name;
}

const FileCase kCases[] = {
    {"NewFileUnderUmask077", true, 077, [](const auto&) { return std::string("K7m24.cfg"); }, true,
     "K7m24.cfg", S_IFREG | 0600, kUnprivilegedUser, 1, ""},
    {"NewFileUnderUmask022", true, 022, [](const auto&) { return std::string("K7m24.cfg"); }, true,
     "K7m24.cfg", S_IFREG | 0644, kUnprivilegedUser, 1, ""},
    // The folder is the user's: a rename could replace it, a plain open may not.
    {"ReadOnlyFile", true, 022, [](const auto& f) { return File(f, "K7m24.cfg", 0444); }, false,
     "K7m24.cfg", S_IFREG | 0444, kUnprivilegedUser, 1, ""},
    {"WritableFileInAReadOnlyFolder", true, 022,
     [](const auto& f) {
         std::filesystem::create_directory(f.Path("locked"));
         File(f, "locked/K7m24.cfg", 0644);
         EXPECT_TRUE(Own(f.Path("locked"), kUnprivilegedUser, kUnprivilegedGroup, 0555));
         return std::string("locked/K7m24.cfg");
     },
     true, "locked/K7m24.cfg", S_IFREG | 0644, kUnprivilegedUser, 1, ""},
    // Anyone may write it, but it stays its owner's.
    {"AnotherUsersWritableFile", true, 022,
     [](const auto& f) { return File(f, "K7m24.cfg", 0666, kOtherUser); }, true, "K7m24.cfg",
     S_IFREG | 0666, kOtherUser, 1, ""},
    {"AnotherUsersFileWrittenByTheSuperuser", false, 022,
     [](const auto& f) { return File(f, "K7m24.cfg", 0640); }, true, "K7m24.cfg", S_IFREG | 0640,
     kUnprivilegedUser, 1, ""},
    {"SymbolicLink", true, 022,
     [](const auto& f) {
         File(f, "real.cfg", 0600);
         std::filesystem::create_symlink("real.cfg", f.Path("link.cfg"));
         return std::string("link.cfg");
     },
     true, "real.cfg", S_IFREG | 0600, kUnprivilegedUser, 1, "link.cfg"},
    {"DanglingSymbolicLink", true, 022,
     [](const auto& f) {
         std::filesystem::create_symlink("missing.cfg", f.Path("link.cfg"));
         return std::string("link.cfg");
     },
     true, "missing.cfg", S_IFREG | 0644, kUnprivilegedUser, 1, "link.cfg"},
    {"HardLinkedFile", true, 022,
     [](const auto& f) {
         File(f, "K7m24.cfg", 0640);
         std::filesystem::create_hard_link(f.Path("K7m24.cfg"), f.Path("other name.cfg"));
         return std::string("K7m24.cfg");
     },
     true, "other name.cfg", S_IFREG | 0640, kUnprivilegedUser, 2, ""},
    {"NewFileOfTheLongestName", true, 022, [](const auto&) { return LongestName(); }, true,
     LongestName(), S_IFREG | 0644, kUnprivilegedUser, 1, ""},
    {"OldFileOfTheLongestName", true, 022,
     [](const auto& f) { return File(f, LongestName(), 0600); }, true, LongestName(),
     S_IFREG | 0600, kUnprivilegedUser, 1, ""},
    {"AFolderUnderTheName", true, 022,
     [](const auto& f) {
         std::filesystem::create_directory(f.Path("K7m24.cfg"));
         EXPECT_TRUE(Own(f.Path("K7m24.cfg"), kUnprivilegedUser, kUnprivilegedGroup, 0755));
         return std::string("K7m24.cfg");
     },
     false, "K7m24.cfg", S_IFDIR | 0755, kUnprivilegedUser, 2, ""},
};

void PrintTo(const Writer& writer, std::ostream* os) {
    *os << writer.name;
}
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedFileRights : public ::testing::TestWithParam<std::tuple<Writer, FileCase>> {
  protected:
    void SetUp() override {
        if (!testsupport::IsSuperuser()) {
            GTEST_SKIP() << "the cases hand files to other users, which takes the superuser";
        }
        // The writing user's own folder.
        ASSERT_TRUE(Own(folder.Path(), kUnprivilegedUser, kUnprivilegedGroup, 0755));
    }
    testsupport::TempFolder folder{"k7 rights"};
};

TEST_P(SavedFileRights, WritesAsAPlainOpenWould) {
    const auto& [writer, c] = GetParam();
    const std::string path = folder.Path(c.setup(folder));
    const int result = testsupport::RunInChild(
        [&, &writer = writer] { return writer.write(path) ? 1 : 0; }, c.umask, c.unprivileged);
    ASSERT_NE(result, -1) << "the write did not run";
    EXPECT_EQ(result == 1, c.written);

    const std::string holder = folder.Path(c.holder);
    struct stat info {};
    ASSERT_EQ(lstat(holder.c_str(), &info), 0) << c.holder;
    EXPECT_EQ(info.st_mode & (S_IFMT | 07777), c.mode);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_nlink, c.links);
    if (S_ISREG(info.st_mode)) {
        EXPECT_EQ(testsupport::ReadFile(holder), c.written ? writer.after : kBefore);
    }
    if (!c.linkName.empty()) {
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(folder.Path(c.linkName), error), c.holder);
    }
    // Nothing is left beside the files the case made.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(BothWriters, SavedFileRights,
                         ::testing::Combine(::testing::ValuesIn(kWriters),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace catalogue
