// Configuration files in the window: the two dialogs, where a queued save goes, what a loaded
// file changes, and the files that a load refuses.
#include <gtest/gtest.h>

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

TEST_F(ConfigFiles, SaveFailuresShowTheirBox) {
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService shown(&boxes);
    Open();
    frame->commandExchange.ReplaceReceived(testsupport::FullListing());

    frame->SaveToFile(home.Path("no such folder/K7m24.cfg"));
    ASSERT_EQ(boxes.CallCount(), 1u);
    EXPECT_EQ(boxes.Calls()[0].request.text, window::GetLangText("SaveToFile", "OpenError", ""));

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
    EXPECT_EQ(boxes.Calls()[1].request.text, window::GetLangText("SaveToFile", "WriteError", ""));
    EXPECT_TRUE(boxes.Calls()[1].hadGiveUp);
    EXPECT_EQ(ReadFile(path), "old settings");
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
    std::string missing = full;
    missing.replace(missing.find("\r\nLORA ID:"), 10, "\r\nLORA-ID:");

    static constexpr char kBinary[] =
        "\x7f"
        "ELF\x02\x01\x01\0\0\xff\r\n\x1a\xfe";
    struct Row {
        const char* what;
        std::string bytes;  // as they stand on disk
        std::string line;   // the log line
    };
    const Row rows[] = {
        {"empty", "", window::GetLangText("onLoadFrommFile", "NoListing", "\r\n")},
        {"binary", std::string(kBinary, sizeof kBinary - 1),
         window::GetLangText("onLoadFrommFile", "NoListing", "\r\n")},
        {"no listing start", catalogue::ToFileBytes("Center call number:*99#\r\nOK\r\n"),
         window::GetLangText("onLoadFrommFile", "NoListing", "\r\n")},
        // Written by another program with single line feeds: they read back without their
        // carriage return.
        {"line ends changed", catalogue::ToFileBytes(lineFeeds),
         window::GetLangText("onLoadFrommFile", "LineEnds", "\r\n")},
        {"line ends read back as single line feeds", full,
         window::GetLangText("onLoadFrommFile", "LineEnds", "\r\n")},
        {"a value of 1024 bytes", catalogue::ToFileBytes(longValue),
         window::GetLangText("onLoadFrommFile", "Cut", "\r\n")},
        {"a label missing", catalogue::ToFileBytes(missing),
         window::GetLangText("onLoadFrommFile", "Incomplete", " (LORA ID)\r\n")},
        {"over 8192 bytes", catalogue::ToFileBytes(std::string(3000, '#') + full),
         window::GetLangText("onLoadFrommFile", "Cut", "\r\n")},
        {"ended early by 0x1A", catalogue::ToFileBytes(full.substr(0, 4000) + "\x1a" + full),
         window::GetLangText("onLoadFrommFile", "Incomplete", " (")},
    };
    Open();
    const std::string before = std::string(9000, 'x');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        frame->commandExchange.ReplaceReceived(before);
        SetAllValues("stale");
        frame->logEdit->SetText("");
        const std::string path = home.Path(std::string(row.what) + ".cfg");
        WriteFile(path, row.bytes);
        LoadVia(path);
        EXPECT_NE(Log().find(row.line), std::string::npos) << Log();
        EXPECT_EQ(Received(), before);
        EXPECT_TRUE(Jobs().empty());
        for (const auto& [name, rec] : frame->params) EXPECT_EQ(rec.value, "stale") << name;
        EXPECT_EQ(frame->filePath, path);
    }
}

TEST_F(ConfigFiles, AFileThatCannotBeReadIsLogged) {
    Open();
    frame->commandExchange.ReplaceReceived("earlier reply");
    SetAllValues("stale");
    const std::string missing = home.Path("missing file.cfg");
    for (const std::string& path : {missing, home.Path()}) {
        frame->logEdit->SetText("");
        LoadVia(path);
        EXPECT_EQ(Log(), window::GetLangText("onLoadFrommFile", "ReadError", ""));
        // The path is kept all the same.
        EXPECT_EQ(frame->filePath, path);
    }
    EXPECT_EQ(Received(), "earlier reply");
    EXPECT_TRUE(Jobs().empty());
    for (const auto& [name, rec] : frame->params) EXPECT_EQ(rec.value, "stale") << name;
}

}  // namespace
}  // namespace windowtest
