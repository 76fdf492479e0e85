// Configuration files in the window: the two dialogs, where a queued save goes, what a loaded
// file changes, and the files that a load refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "catalogue/config_file.h"
#include "exchange/commands.h"
#include "exchange/messages.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_message_boxes.h"
#include "tests/support/unprivileged.h"
#include "tests/window/window_fixture.h"
#include "toolkit/rich_edit.h"
#include "window/lang_text.h"
#include "window/window_messages.h"

namespace windowtest {
namespace {

using exchange::WorkerJob;
using Dialogs = testsupport::ScriptedFileDialogs;
using Filters = std::vector<std::pair<std::string, std::string>>;

class ConfigFiles : public FrameTest {
  protected:
    ConfigFiles() {
        if (const char* home = std::getenv("HOME")) savedHome_ = home;
        setenv("HOME", home.Path().c_str(), 1);
    }
    ~ConfigFiles() override {
        if (savedHome_) {
            setenv("HOME", savedHome_->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }

    void SaveVia(std::optional<std::string> path) {
        dialogs.QueueAnswer(std::move(path));
        EXPECT_EQ(frame->SendMessage(window::WM_SAVE_TO_FILE, 0, 0), 0);
    }
    void LoadVia(std::optional<std::string> path) {
        dialogs.QueueAnswer(std::move(path));
        EXPECT_EQ(frame->SendMessage(window::WM_LOAD_FROM_FILE, 0, 0), 0);
    }
    std::vector<WorkerJob> Jobs() {
        std::vector<WorkerJob> jobs;
        WorkerJob job;
        while (frame->commandExchange.PopJob(job)) jobs.push_back(job);
        return jobs;
    }
    std::string Received() const {
        return frame->commandExchange.ReadReceived(
            [](std::string_view text) { return std::string(text); });
    }
    std::string Log() const { return frame->logEdit->GetText(); }
    void SetAllValues(const std::string& value) {
        for (auto& entry : frame->params) entry.second.value = value;
    }
    // A file as this tool writes it: text mode.
    void WriteCfg(const std::string& path, const std::string& text) const {
        WriteFile(path, catalogue::ToFileBytes(text));
    }

    Dialogs dialogs;
    testsupport::ScopedFileDialogService installed{&dialogs};
    TempFolder home{"k7 home"};

  private:
    std::optional<std::string> savedHome_;
};

TEST_F(ConfigFiles, BothDialogsAreSetUpAlike) {
    struct Row {
        int language;
        Dialogs::Kind kind;
        Filters filters;
    };
    const Row rows[] = {
        {0, Dialogs::Kind::Save, {{"cfg(*.cfg)", "*.cfg"}, {"All File(*.*)", "*.*"}}},
        // The open dialog's second label starts with a blank.
        {0, Dialogs::Kind::Open, {{"cfg(*.cfg)", "*.cfg"}, {" All File(*.*)", "*.*"}}},
        {1, Dialogs::Kind::Save, {{"cfg文件(*.cfg)", "*.cfg"}, {"所有文件(*.*)", "*.*"}}},
        {1, Dialogs::Kind::Open, {{"cfg文件(*.cfg)", "*.cfg"}, {"所有文件(*.*)", "*.*"}}},
        {7, Dialogs::Kind::Open, {{"cfg文件(*.cfg)", "*.cfg"}, {"所有文件(*.*)", "*.*"}}},
    };
    Open();
    frame->filePath = "before";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        frame->language = row.language;
        // Cancelled: nothing else happens.
        if (row.kind == Dialogs::Kind::Save) {
            SaveVia(std::nullopt);
        } else {
            LoadVia(std::nullopt);
        }
        const platform::FileDialogRequest request = dialogs.Calls().back().request;
        EXPECT_EQ(dialogs.Calls().back().kind, row.kind);
        EXPECT_EQ(request.owner, frame->Window());
        EXPECT_EQ(request.filters, row.filters);
        EXPECT_EQ(request.initialFolder, home.Path());
        EXPECT_EQ(request.fileName, "K7m24.cfg");
        EXPECT_TRUE(request.pathMustExist);
        EXPECT_TRUE(request.fileMustExist);
        EXPECT_FALSE(request.overwritePrompt);
        // The platform's own title; a name typed without an extension stays as typed.
        EXPECT_EQ(request.title, "");
        EXPECT_EQ(request.defaultExtension, "");
    }
    EXPECT_EQ(frame->filePath, "before");
    EXPECT_TRUE(Jobs().empty());

    // Without a home folder the dialogs open in the current folder.
    unsetenv("HOME");
    SaveVia(std::nullopt);
    EXPECT_EQ(dialogs.Calls().back().request.initialFolder, "");
}

TEST_F(ConfigFiles, AQueuedSaveKeepsThePathOfItsDialog) {
    Open();
    const std::string first = home.Path("站点 一.cfg");
    const std::string second = home.Path("second.cfg");
    SaveVia(first);
    SaveVia(second);
    EXPECT_EQ(frame->filePath, second);
    const std::vector<WorkerJob> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    for (const WorkerJob& job : jobs) {
        EXPECT_EQ(job.jobType, exchange::JOB_SAVE_FILE);
        EXPECT_EQ(job.command, "\r\nAT+SHOW\r\n");
        EXPECT_EQ(job.paramName, "");
    }
    // The first job's reply goes to the first file, though a later dialog chose another.
    frame->commandExchange.ReplaceReceived("\r\nAccess Point Name:cmnet\r\nOK\r\n");
    frame->SaveToFile(jobs[0].newValue);
    EXPECT_EQ(ReadFile(first), "\r\r\nAccess Point Name:cmnet\r\r\nOK\r\r\n");
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_EQ(jobs[1].newValue, second);
}

// The English boxes of a failed save, each followed by the file's path.
const std::string kSaveOpenError =
    "The configuration file could not be created. Check the folder and your right to write "
    "there.\n";
const std::string kSaveWriteError =
    "The configuration file could not be written completely; check the free space and save it "
    "again.\n";

TEST_F(ConfigFiles, SaveFailuresShowTheirBox) {
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService shown(&boxes);
    Open();
    frame->commandExchange.ReplaceReceived(testsupport::FullListing());

    frame->SaveToFile(home.Path("no such folder/K7m24.cfg"));
    ASSERT_EQ(boxes.CallCount(), 1u);
    EXPECT_EQ(boxes.Calls()[0].request.text,
              kSaveOpenError + home.Path("no such folder/K7m24.cfg"));

    // A write that runs out of room (a file size limit stands in for a full disk) is reported
    // too, and the file that was there stays whole.
    const std::string path = home.Path("K7m24.cfg");
    WriteFile(path, "old settings");
    {
        const testsupport::ScopedFileSizeLimit full(1000);
        ASSERT_TRUE(full.Ok());
        frame->SaveToFile(path);
    }
    ASSERT_EQ(boxes.CallCount(), 2u);
    EXPECT_EQ(boxes.Calls()[1].request.text, kSaveWriteError + path);
    EXPECT_TRUE(boxes.Calls()[1].hadGiveUp);
    EXPECT_EQ(ReadFile(path), "old settings");
}

TEST_F(ConfigFiles, AFileTheUserMayNotWriteIsRefusedWithTheOpenErrorBox) {
    if (!testsupport::IsSuperuser()) GTEST_SKIP() << "the case hands files to another user";
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService shown(&boxes);
    Open();
    frame->commandExchange.ReplaceReceived(testsupport::FullListing());
    // The user's own folder, where a new file could replace it, and the user's read-only file.
    const std::string path = home.Path("K7m24.cfg");
    WriteFile(path, "old settings");
    using testsupport::kUnprivilegedGroup;
    using testsupport::kUnprivilegedUser;
    ASSERT_TRUE(testsupport::Own(home.Path(), kUnprivilegedUser, kUnprivilegedGroup, 0755));
    ASSERT_TRUE(testsupport::Own(path, kUnprivilegedUser, kUnprivilegedGroup, 0444));
    {
        const testsupport::ScopedUnprivilegedFiles asTheUser;
        frame->SaveToFile(path);
    }
    ASSERT_EQ(boxes.CallCount(), 1u);
    EXPECT_EQ(boxes.Calls()[0].request.text, kSaveOpenError + path);
    EXPECT_EQ(ReadFile(path), "old settings");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(info.st_uid, kUnprivilegedUser);
}

TEST_F(ConfigFiles, LoadingShowsTheFileAndQueuesTheTerminalsListing) {
    Open();
    // A longer reply before: the file's text alone is read.
    frame->commandExchange.ReplaceReceived(std::string(12000, 'x') + "Access Point Name:old\r\n");
    SetAllValues("stale");
    const std::string path = home.Path("K7m24 配置.cfg");
    WriteCfg(path, testsupport::FullListing());

    LoadVia(path);
    EXPECT_EQ(frame->filePath, path);
    EXPECT_EQ(Received(), testsupport::FullListing());
    for (const auto& [name, value] : testsupport::FullListingValues()) {
        EXPECT_EQ(frame->params.at(std::string(name)).value, value) << name;
    }
    EXPECT_EQ(Jobs(), std::vector<WorkerJob>{exchange::MakeJob(exchange::JOB_LOAD_FILE)});
    // Closed after reading: it can go at once.
    EXPECT_TRUE(std::filesystem::remove(path));
}

TEST_F(ConfigFiles, TheTerminalsListingReplacesTheFilesValues) {
    Open();
    const std::string path = home.Path("K7m24.cfg");
    WriteCfg(path, testsupport::FullListing());
    LoadVia(path);
    ASSERT_EQ(frame->params.at("Access Point Name").value, "cmnet");
    Jobs();

    std::string terminal = testsupport::FullListing();
    terminal.replace(terminal.find("cmnet"), 5, "3gnet");
    frame->commandExchange.ReplaceReceived(terminal);
    WorkerJob job = exchange::MakeJob(exchange::JOB_LOAD_FILE);
    frame->SendMessage(exchange::WM_JOB_RESULT, exchange::JOB_LOAD_FILE,
                       reinterpret_cast<LPARAM>(&job));
    EXPECT_EQ(frame->params.at("Access Point Name").value, "3gnet");
    // The control still shows the file's value: it is written back.
    const std::vector<WorkerJob> jobs = Jobs();
    EXPECT_NE(std::find(jobs.begin(), jobs.end(),
                        exchange::WriteJob("Access Point Name", "AT+APN", "cmnet")),
              jobs.end());
}

TEST_F(ConfigFiles, AValueWithALineBreakIsNeverSent) {
    Open();
    // A lone carriage return is no line end of the listing: the file loads, the value is shown.
    std::string file = testsupport::FullListing();
    file.replace(file.find("cmnet"), 5, "cm\rnet");
    const std::string path = home.Path("K7m24.cfg");
    WriteCfg(path, file);
    LoadVia(path);
    ASSERT_EQ(Jobs(), std::vector<WorkerJob>{exchange::MakeJob(exchange::JOB_LOAD_FILE)});
    EXPECT_EQ(frame->params.at("Access Point Name").value, "cm\rnet");

    frame->commandExchange.ReplaceReceived(testsupport::FullListing());
    frame->LoadFileReplyArrived();
    for (const WorkerJob& job : Jobs()) {
        EXPECT_EQ(job.command.find_first_of("\r\n"), job.command.size() - 2) << job.command;
        EXPECT_NE(job.paramName, "Access Point Name");
    }
    // The log names the value that was not sent.
    ASSERT_TRUE(PumpUntil([&] {
        return Log().find(
                   "A value holding a line break was not written to the terminal. Access "
                   "Point Name\r\n") != std::string::npos;
    })) << Log();
}

// The full listing with every occurrence of from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The text without the lines from the one that starts with `from` up to the one that starts with
// `to` (that one kept).
std::string WithoutLines(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find("\r\n" + from);
    const std::size_t end = text.find("\r\n" + to, at);
    EXPECT_NE(end, std::string::npos) << from << " " << to;
    return text.erase(at, end - at);
}

TEST_F(ConfigFiles, FilesThatAreNoWholeListingChangeNothing) {
    const std::string full = testsupport::FullListing();
    std::string lineFeeds;
    for (const char c : full) {
        if (c != '\r') lineFeeds.push_back(c);
    }
    std::string longValue = full;
    const std::size_t lora = longValue.find("LORA ID:");
    longValue.replace(lora, longValue.find("\r\n", lora) - lora,
                      "LORA ID:" + std::string(1024, '7'));
    std::string zero = full;
    zero[full.size() / 2] = '\0';

    static constexpr char kBinary[] =
        "\x7f"
        "ELF\x02\x01\x01\0\0\xff\r\n\x1a\xfe";
    const char* const kNoListing[] = {"holds no terminal settings", "不含终端设置"};
    struct Row {
        const char* what;
        std::string bytes;      // as they stand on disk
        const char* reason[2];  // in the English and in the Chinese log line
    };
    const Row rows[] = {
        {"empty", "", {kNoListing[0], kNoListing[1]}},
        {"binary", std::string(kBinary, sizeof kBinary - 1), {kNoListing[0], kNoListing[1]}},
        {"OK only", catalogue::ToFileBytes("OK\r\n"), {kNoListing[0], kNoListing[1]}},
        {"no listing start",
         catalogue::ToFileBytes("Center call number:*99#\r\nOK\r\n"),
         {kNoListing[0], kNoListing[1]}},
        // Written by another program with single line feeds: they read back without their
        // carriage return.
        {"line ends changed",
         catalogue::ToFileBytes(lineFeeds),
         {"changed outside this tool (line feeds without carriage returns)", "换行前没有回车符"}},
        {"line ends read back as single line feeds",
         full,
         {"changed outside this tool (line feeds without carriage returns)", "换行前没有回车符"}},
        {"line ends changed to carriage returns",
         Replaced(full, "\r\n", "\r"),
         {"changed outside this tool (carriage returns only)", "只剩回车符"}},
        // Far below the read limit: only the value's length refuses it.
        {"a value of 1024 bytes",
         catalogue::ToFileBytes(longValue),
         {"longer than the 1023 bytes a setting holds; it was not loaded. Setting: LORA ID",
          "超过 1023 字节，终端设置无法容纳，未加载。参数： LORA ID"}},
        {"16000 bytes of text",
         catalogue::ToFileBytes(testsupport::LongListing(16000).text),
         {"more than 15999 bytes", "超过 15999 字节"}},
        {"a 0x1A in the middle",
         catalogue::ToFileBytes(full.substr(0, 4000) + "\x1a" + full.substr(4000)),
         {"holds a byte 0x1A inside the listing", "含有字节 0x1A"}},
        {"cut short",
         catalogue::ToFileBytes(full.substr(0, 6000)),
         {"ends before the OK that closes the listing", "OK 之前就结束了"}},
        {"a zero byte", catalogue::ToFileBytes(zero), {"holds a zero byte", "含有零字节"}},
    };
    const std::string before = std::string(9000, 'x');
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        Open(language != 0 ? kChineseSkin : kEnglishSkin, language);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            frame->commandExchange.ReplaceReceived(before);
            SetAllValues("stale");
            frame->logEdit->SetText("");
            const std::string path = home.Path(std::string(row.what) + ".cfg");
            WriteFile(path, row.bytes);
            LoadVia(path);
            // One line that names the file and says why.
            const std::string log = Log();
            ASSERT_EQ(log.rfind(path + ": ", 0), 0u) << log;
            ASSERT_EQ(log.find("\r\n"), log.size() - 2) << log;
            EXPECT_NE(log.find(row.reason[language]), std::string::npos) << log;
            EXPECT_EQ(Received(), before);
            EXPECT_TRUE(Jobs().empty());
            for (const auto& [name, rec] : frame->params) EXPECT_EQ(rec.value, "stale") << name;
            EXPECT_EQ(frame->filePath, path);
        }
        Close();
    }
}

TEST_F(ConfigFiles, FilesThatHoldAWholeListingLoad) {
    const testsupport::GrownListing longest = testsupport::LongListing(15999);
    std::vector<std::pair<std::string, std::string>> fullValues;
    for (const auto& [name, value] : testsupport::FullListingValues()) {
        fullValues.emplace_back(name, value);
    }
    struct Row {
        const char* what;
        std::string text;  // as the terminal sent it
        const std::vector<std::pair<std::string, std::string>>& values;
    };
    const Row rows[] = {
        // All that the receive buffer holds: the last labels stand past 8191 bytes.
        {"15999 bytes of text", longest.text, longest.values},
        // A debug line that the terminal printed after its "OK", with a line end of its own.
        {"a debug line after the OK", testsupport::FullListing() + "+DBG rssi -71\n", fullValues},
    };
    ASSERT_EQ(longest.text.size(), 15999u);
    Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetAllValues("stale");
        frame->logEdit->SetText("");
        const std::string path = home.Path(std::string(row.what) + ".cfg");
        WriteCfg(path, row.text);
        LoadVia(path);
        EXPECT_EQ(Received(), row.text);
        for (const auto& [name, value] : row.values) {
            EXPECT_EQ(frame->params.at(name).value, value) << name;
        }
        EXPECT_EQ(Jobs(), std::vector<WorkerJob>{exchange::MakeJob(exchange::JOB_LOAD_FILE)});
        EXPECT_EQ(Log().find(path), std::string::npos) << Log();
    }
}

TEST_F(ConfigFiles, AFileWithFewerSettingsLoadsAndLeavesTheRestToTheTerminal) {
    // The settings of a firmware without the ZigBee and GPS options and without the last two
    // settings of the global page: 5, 12 and 2 labels.
    const std::vector<std::string> lacking = {"ZigBee_WorkMode",
                                              "ZigBee_RFchannel",
                                              "ZigBee_NetworkID",
                                              "ZigBee_TransAddr",
                                              "ZigBee_Type",
                                              "GPS Server's Ip",
                                              "GPS Server's Port",
                                              "GPS work mode",
                                              "GPS Protocol",
                                              "GPS euipment ID",
                                              "GPS transmit interval",
                                              "GPS GPRMC",
                                              "GPS GPVTG",
                                              "GPS GPGGA",
                                              "GPS GPGSA",
                                              "GPS GPGSV",
                                              "GPS GPGLL",
                                              "Waiting for the failure",
                                              "Heartbeat poll time seconds"};
    Open();
    // The tool shows what the terminal listed; its protocol shows the wireless settings.
    const std::string terminal =
        Replaced(testsupport::FullListing(), "model:                       TRNS",
                 "model:                       PROT");
    frame->commandExchange.ReplaceReceived(terminal);
    frame->OnParamsRead();
    Pump();

    std::string file = WithoutLines(terminal, "---- ZigBee ----", "OK\r\n");
    file = WithoutLines(file, "Waiting for the failure:", "---- DIO ----");
    file = Replaced(file, "cmnet", "filenet");
    const std::string path = home.Path("older firmware.cfg");
    WriteCfg(path, file);
    LoadVia(path);
    EXPECT_EQ(Jobs(), std::vector<WorkerJob>{exchange::MakeJob(exchange::JOB_LOAD_FILE)});
    EXPECT_EQ(frame->params.at("Access Point Name").value, "filenet");
    // The settings that the file lacks still show what the terminal listed.
    EXPECT_EQ(frame->params.at("Heartbeat poll time seconds").value, "60");
    EXPECT_EQ(frame->params.at("GPS Server's Ip").value, "120.24.180.37");
    ASSERT_TRUE(PumpUntil([&] {
        return Log().find(path +
                          ": The file lacks some of the terminal's settings; the terminal keeps "
                          "its own values for them. Settings left alone: 19\r\n") !=
               std::string::npos;
    })) << Log();

    // Meanwhile the terminal's own values changed, those the file lacks as well.
    std::string now = Replaced(terminal, "seconds:          60", "seconds:          90");
    now = Replaced(now, "failure:              120", "failure:              30");
    now = Replaced(now, "120.24.180.37", "1.2.3.4");
    frame->commandExchange.ReplaceReceived(now);
    frame->LoadFileReplyArrived();
    const std::vector<WorkerJob> jobs = Jobs();
    EXPECT_NE(std::find(jobs.begin(), jobs.end(),
                        exchange::WriteJob("Access Point Name", "AT+APN", "filenet")),
              jobs.end());
    for (const WorkerJob& job : jobs) {
        EXPECT_TRUE(std::find(lacking.begin(), lacking.end(), job.paramName) == lacking.end())
            << job.command;
    }
    // Left alone for that load only: the next load writes back what its file holds.
    EXPECT_TRUE(frame->loadLeftAlone.empty());
}

TEST_F(ConfigFiles, AFileThatCannotBeReadIsLogged) {
    Open();
    frame->commandExchange.ReplaceReceived("earlier reply");
    SetAllValues("stale");
    struct Row {
        std::string path;
        const char* reason;
    };
    const Row rows[] = {
        {home.Path("missing file.cfg"), "There is no such file."},
        {home.Path("no such folder/K7m24.cfg"), "There is no such file."},
        {home.Path(), "It is a folder or a device, not a file."},
    };
    for (const Row& row : rows) {
        frame->logEdit->SetText("");
        LoadVia(row.path);
        EXPECT_EQ(Log(), row.path + ": The configuration file could not be opened. " + row.reason +
                             "\r\n");
        // The path is kept all the same.
        EXPECT_EQ(frame->filePath, row.path);
    }
    EXPECT_EQ(Received(), "earlier reply");
    EXPECT_TRUE(Jobs().empty());
    for (const auto& [name, rec] : frame->params) EXPECT_EQ(rec.value, "stale") << name;
}

}  // namespace
}  // namespace windowtest
