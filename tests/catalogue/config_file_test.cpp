// Configuration files: text mode on disk, the read limit, writing through a temporary file, and
// the test that a file holds a whole listing.

#include "catalogue/config_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "catalogue/listing_parser.h"
#include "catalogue/param_table.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/temp_folder.h"

namespace catalogue {
namespace {

using namespace std::string_literals;

TEST(ConfigTextMode, WritingDoublesEveryLineEnd) {
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\r\r\nb\r\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"lone\rreturn", "lone\rreturn"},
        // Bytes of 0x80 and above, zero bytes and 0x1A pass unchanged.
        {"\xe4\xb8\xad\x00\x1a\xff"s, "\xe4\xb8\xad\x00\x1a\xff"s},
    };
    for (const auto& [text, bytes] : rows) EXPECT_EQ(ToFileBytes(text), bytes) << text;
}

TEST(ConfigTextMode, ReadingDropsTheReturnBeforeAFeedAndStopsAt1A) {
    struct Row {
        std::string bytes;
        std::string text;
        bool endMark;
    };
    const Row rows[] = {
        {"a\r\r\nb\r\r\n", "a\r\nb\r\n", false},
        {"a\r\nb", "a\nb", false},
        {"lone\rreturn\r", "lone\rreturn\r", false},
        {"feed\nalone", "feed\nalone", false},
        {"\r\r\r\n", "\r\r\n", false},
        {"before\x1a"
         "after\r\n",
         "before", true},
        {"\x1a", "", true},
        {"\xe4\xb8\xad\x00\xff"s, "\xe4\xb8\xad\x00\xff"s, false},
    };
    for (const Row& row : rows) {
        const FileText read = FromFileBytes(row.bytes);
        EXPECT_EQ(read.text, row.text) << row.bytes;
        EXPECT_FALSE(read.cut);
        EXPECT_EQ(read.endMark, row.endMark) << row.bytes;
    }
}

TEST(ConfigTextMode, AtMost15999BytesOfTranslatedText) {
    // As much as the receive buffer holds: 15999 line feeds stand on disk as 31998 bytes and
    // still fit.
    FileText read = FromFileBytes(ToFileBytes(std::string(15999, '\n')));
    EXPECT_EQ(read.text, std::string(15999, '\n'));
    EXPECT_FALSE(read.cut);

    read = FromFileBytes(std::string(16000, 'x'));
    EXPECT_EQ(read.text, std::string(15999, 'x'));
    EXPECT_TRUE(read.cut);

    // A 0x1A right after the limit ends the text there: nothing was cut off.
    read = FromFileBytes(std::string(15999, 'x') + "\x1a" + "rest");
    EXPECT_EQ(read.text.size(), 15999u);
    EXPECT_FALSE(read.cut);
    EXPECT_TRUE(read.endMark);
}

class ConfigFileOnDisk : public ::testing::Test {
  protected:
    testsupport::TempFolder folder{"k7 cfg"};
};

TEST_F(ConfigFileOnDisk, RoundTripByteForByte) {
    // A plain listing, and one with long values that fills the receive buffer to its last byte.
    for (const std::string& received :
         {testsupport::FullListing(), testsupport::LongListing(15999).text}) {
        SCOPED_TRACE(received.size());
        // Blanks and a non-ASCII name in the path.
        const std::string path = folder.Path("站点 配置.cfg");
        ASSERT_EQ(WriteConfigFile(path, received), WriteOutcome::Written);

        const std::string onDisk = testsupport::ReadFile(path);
        EXPECT_EQ(onDisk.size(),
                  received.size() + std::count(received.begin(), received.end(), '\n'));
        EXPECT_NE(onDisk.find("\r\nAccess Point Name:"), std::string::npos);
        EXPECT_EQ(onDisk.substr(onDisk.size() - 8), "\r\r\nOK\r\r\n");

        FileText loaded;
        ASSERT_EQ(ReadConfigFile(path, &loaded), ReadOutcome::Read);
        EXPECT_EQ(loaded.text, received);
        EXPECT_FALSE(loaded.cut);
    }
    ASSERT_EQ(testsupport::LongListing(15999).text.size(), 15999u);
}

TEST_F(ConfigFileOnDisk, ReplacesAnOldFileWholeAndLeavesNoTemporaryFile) {
    const std::string path = folder.Path("K7m24.cfg");
    testsupport::WriteFile(path, std::string(20000, 'o'));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(WriteConfigFile(path, "new\n"), WriteOutcome::Written);
    EXPECT_EQ(testsupport::ReadFile(path), "new\r\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "K7m24.cfg");
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(ConfigFileOnDisk, ALinkStaysAndTheFileItNamesIsReplaced) {
    const std::string real = folder.Path("real.cfg");
    const std::string link = folder.Path("link.cfg");
    testsupport::WriteFile(real, "old");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_EQ(WriteConfigFile(link, "new"), WriteOutcome::Written);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testsupport::ReadFile(real), "new");
}

TEST_F(ConfigFileOnDisk, ATargetThatCannotBeMadeIsReported) {
    EXPECT_EQ(WriteConfigFile("", "x"), WriteOutcome::CannotCreate);
    EXPECT_EQ(WriteConfigFile(folder.Path("no such folder/K7m24.cfg"), "x"),
              WriteOutcome::CannotCreate);
    // A folder under the name is not replaced.
    std::filesystem::create_directory(folder.Path("K7m24.cfg"));
    EXPECT_EQ(WriteConfigFile(folder.Path("K7m24.cfg"), "x"), WriteOutcome::CannotCreate);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("K7m24.cfg")));
}

// The write as a user without write right to the folder: the superuser, whom folder rights do
// not bind, makes it from a child process that has given up its rights.
WriteOutcome WriteWithoutRights(const std::string& path, const std::string& text) {
    if (geteuid() != 0) return WriteConfigFile(path, text);
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
        _exit(static_cast<int>(WriteConfigFile(path, text)));
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 100) << "could not give up the rights";
    return static_cast<WriteOutcome>(WEXITSTATUS(status));
}

TEST_F(ConfigFileOnDisk, AWritableFileInAFolderWithoutWriteRightIsWrittenInPlace) {
    const std::string locked = folder.Path("locked");
    std::filesystem::create_directory(locked);
    const std::string path = locked + "/K7m24.cfg";
    testsupport::WriteFile(path, "old settings, longer than the new");
    // The file itself may be written by anyone; only the folder is closed.
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    EXPECT_EQ(WriteWithoutRights(path, "new\n"), WriteOutcome::Written);
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(testsupport::ReadFile(path), "new\r\n");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
}

TEST_F(ConfigFileOnDisk, AWriteThatRunsOutOfSpaceKeepsTheOldFile) {
    // A file size limit makes the write fail as a full disk does.
    const std::string path = folder.Path("K7m24.cfg");
    testsupport::WriteFile(path, "old settings");
    WriteOutcome outcome{};
    {
        const testsupport::ScopedFileSizeLimit full(1000);
        ASSERT_TRUE(full.Ok());
        outcome = WriteConfigFile(path, std::string(5000, 'x'));
    }

    EXPECT_EQ(outcome, WriteOutcome::WriteFailed);
    EXPECT_EQ(testsupport::ReadFile(path), "old settings");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

// The read as a user without rights of the superuser, from a child process that has given them
// up; the outcome comes back as its exit code.
ReadOutcome ReadWithoutRights(const std::string& path) {
    FileText read;
    if (geteuid() != 0) return ReadConfigFile(path, &read);
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
        _exit(static_cast<int>(ReadConfigFile(path, &read)));
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 100) << "could not give up the rights";
    return static_cast<ReadOutcome>(WEXITSTATUS(status));
}

TEST_F(ConfigFileOnDisk, OnlyRegularFilesAreRead) {
    FileText read;
    read.text = "stale";
    EXPECT_EQ(ReadConfigFile(folder.Path("missing.cfg"), &read), ReadOutcome::Missing);
    EXPECT_TRUE(read.text.empty());
    EXPECT_EQ(ReadConfigFile(folder.Path("missing folder/K7m24.cfg"), &read), ReadOutcome::Missing);
    EXPECT_EQ(ReadConfigFile(folder.Path(), &read), ReadOutcome::NotAFile);
    EXPECT_EQ(ReadConfigFile("/dev/zero", &read), ReadOutcome::NotAFile);
    // A pipe with no writer would hold a plain open for good.
    const std::string pipe = folder.Path("pipe.cfg");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadConfigFile(pipe, &read), ReadOutcome::NotAFile);

    testsupport::WriteFile(folder.Path("empty.cfg"), "");
    read.text = "stale";
    ASSERT_EQ(ReadConfigFile(folder.Path("empty.cfg"), &read), ReadOutcome::Read);
    EXPECT_TRUE(read.text.empty());

    // A file only its owner may read.
    const std::string secret = folder.Path("secret.cfg");
    testsupport::WriteFile(secret, testsupport::FullListing());
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    EXPECT_EQ(ReadWithoutRights(secret), ReadOutcome::NoRight);
}

TEST_F(ConfigFileOnDisk, ABigFileGivesItsFirst15999BytesOfText) {
    const std::string path = folder.Path("big.cfg");
    testsupport::WriteFile(path, std::string(5000, 'a') + std::string(12000, '\n') + "tail");
    FileText read;
    ASSERT_EQ(ReadConfigFile(path, &read), ReadOutcome::Read);
    EXPECT_EQ(read.text, std::string(5000, 'a') + std::string(10999, '\n'));
    EXPECT_TRUE(read.cut);
}

class WholeListing : public ::testing::Test {
  protected:
    void SetUp() override { BuildParamTable(params_); }
    ListingCheck Check(const std::string& text, bool cut = false) const {
        return CheckWholeListing(FileText{text, cut}, params_);
    }
    // Every label once with the value "v", one to a line, as short as a listing gets.
    std::string ShortListing() const {
        std::string text = "Access Point Name:cmnet\r\n";
        for (const auto& [name, rec] : params_) {
            const std::string_view label = rec.listingPrefix;
            if (label.empty() || label == kListingStart) continue;
            text += label.starts_with("\r\n") ? label.substr(2) : label;
            text += "v\r\n";
        }
        return text + "OK\r\n";
    }
    ParamMap params_;
};

// The full listing with one of its lines replaced.
std::string WithLine(const std::string& from, const std::string& to) {
    std::string listing = testsupport::FullListing();
    const std::size_t at = listing.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return listing.replace(at, from.size(), to);
}

// The full listing without the lines from the one that holds `from` up to the one that holds
// `to` (that one excluded).
std::string WithoutLines(const std::string& from, const std::string& to) {
    std::string listing = testsupport::FullListing();
    const std::size_t at = listing.find(from);
    const std::size_t end = listing.find(to, at);
    EXPECT_NE(end, std::string::npos) << from << " " << to;
    return listing.erase(at, end - at);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST_F(WholeListing, ATerminalsListingIsWhole) {
    const std::string full = testsupport::FullListing();
    std::string longValue = ShortListing();
    longValue.replace(longValue.find("\r\nLORA ID:v"), 11, "\r\nLORA ID:" + std::string(1023, '7'));
    const std::string rows[] = {
        full,
        // Empty values are values; a value of 1023 bytes is still read.
        WithLine("LORA ID:                              1234  ", "LORA ID:"),
        longValue,
        // What the terminal printed after its "OK" is no part of the listing, whatever its line
        // ends.
        full + "+DBG rssi -71\n\r\r\n\x00\xff LORA ID:",
        // The save's text once the receive buffer is full, its last labels past 8191 bytes.
        testsupport::LongListing(15999).text,
        "Access Point Name:x\r\n" + std::string(8200, ' ') + full,
        // A byte 0x1A after the listing ends the text there and takes nothing from it.
        full + "\x1a" + "rest",
    };
    for (const std::string& text : rows) {
        const ListingCheck check = Check(text);
        EXPECT_EQ(check.verdict, ListingVerdict::Whole) << text.size();
        EXPECT_TRUE(check.missing.empty()) << ::testing::PrintToString(check.missing);
    }
}

TEST_F(WholeListing, LabelsTheListingLacksAreNamed) {
    using Names = std::vector<std::string>;
    const Names zigbeeAndGps = {
        "GPS GPGGA",
        "GPS GPGLL",
        "GPS GPGSA",
        "GPS GPGSV",
        "GPS GPRMC",
        "GPS GPVTG",
        "GPS Protocol",
        "GPS Server's Ip",
        "GPS Server's Port",
        "GPS euipment ID",
        "GPS transmit interval",
        "GPS work mode",
        "ZigBee_NetworkID",
        "ZigBee_RFchannel",
        "ZigBee_TransAddr",
        "ZigBee_Type",
        "ZigBee_WorkMode",
    };
    struct Row {
        const char* what;
        std::string text;
        Names missing;  // in name order
    };
    const Row rows[] = {
        // A firmware without the ZigBee and GPS options.
        {"no ZigBee, no GPS", WithoutLines("---- ZigBee ----", "\r\nOK\r\n"), zigbeeAndGps},
        {"a label deleted", WithLine("\r\nLORA ID:", "\r\nLORA-ID:"), {"LORA ID"}},
        // A label that stands only after the "OK" is not in the listing.
        {"a label after the OK",
         WithLine("\r\nLORA ID:                              1234  ", "") + "LORA ID: 5\r\n",
         {"LORA ID"}},
    };
    for (const Row& row : rows) {
        const ListingCheck check = Check(row.text);
        EXPECT_EQ(check.verdict, ListingVerdict::Whole) << row.what;
        EXPECT_EQ(check.missing, row.missing) << row.what;
    }
}

TEST_F(WholeListing, PartialTextsAreRefused) {
    const std::string full = testsupport::FullListing();
    std::string lineFeedsOnly;
    for (const char c : full) {
        if (c != '\r') lineFeedsOnly.push_back(c);
    }
    std::string tooLong = ShortListing();
    tooLong.replace(tooLong.find("\r\nLORA ID:v"), 11, "\r\nLORA ID:" + std::string(1024, '7'));
    std::string zeroInside = full;
    zeroInside[full.size() / 2] = '\0';
    struct Row {
        const char* what;
        std::string text;
        bool cut;
        ListingVerdict verdict;
        std::string paramName;
    };
    const Row rows[] = {
        {"empty", "", false, ListingVerdict::NoListing, ""},
        {"binary",
         "\x7f"
         "ELF\x02\x01\x01\x00\x00\xff\xfe\r\n\x1b"s,
         false, ListingVerdict::NoListing, ""},
        {"no listing start", "Center call number:*99#\r\nOK\r\n", false, ListingVerdict::NoListing,
         ""},
        {"OK only", "OK\r\n", false, ListingVerdict::NoListing, ""},
        {"line ends changed to line feeds", lineFeedsOnly, false, ListingVerdict::LineFeeds, ""},
        {"one line's end changed to a line feed", WithLine("\r\nLORA ID:", "\nLORA ID:"), false,
         ListingVerdict::LineFeeds, ""},
        {"line ends changed to carriage returns", Replaced(full, "\r\n", "\r"), false,
         ListingVerdict::CarriageReturns, ""},
        {"one line's end changed to a carriage return", WithLine("\r\nLORA ID:", "\rLORA ID:"),
         false, ListingVerdict::CarriageReturns, ""},
        {"a value of 1024 bytes", tooLong, false, ListingVerdict::LongValue, "LORA ID"},
        {"a zero byte hides the rest", zeroInside, false, ListingVerdict::ZeroByte, ""},
        {"more text than the read limit", full, true, ListingVerdict::TooLong, ""},
        {"cut in the middle", full.substr(0, 6000), false, ListingVerdict::Cut, ""},
        {"the last line without its end", full.substr(0, full.rfind("\r\n\r\nOK")), false,
         ListingVerdict::Cut, ""},
    };
    for (const Row& row : rows) {
        const ListingCheck check = Check(row.text, row.cut);
        EXPECT_EQ(check.verdict, row.verdict) << row.what;
        EXPECT_EQ(check.paramName, row.paramName) << row.what;
        EXPECT_TRUE(check.missing.empty()) << row.what;
    }
    // A byte 0x1A before the listing's end is told from a text that merely stops.
    FileText endMark{full.substr(0, 4000), false, true};
    EXPECT_EQ(CheckWholeListing(endMark, params_).verdict, ListingVerdict::EndMark);
    endMark.text = full;
    EXPECT_EQ(CheckWholeListing(endMark, params_).verdict, ListingVerdict::Whole);
}

}  // namespace
}  // namespace catalogue
