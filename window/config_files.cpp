// Configuration files: the save and open dialogs, the file written when a save's listing has
// arrived, and a loaded file's settings written back once the terminal's own listing is in.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "catalogue/config_file.h"
#include "exchange/commands.h"
#include "platform/dialogs.h"
#include "window/frame_window.h"
#include "window/lang_text.h"

namespace window {
namespace {

// A save writes all the receive buffer holds, and a load takes as much.
static_assert(catalogue::kConfigTextMax == exchange::kRxTextMax);

// Pre-filled in both dialogs: the model name and the extension.
constexpr std::string_view kDefaultFileName = "K7m24.cfg";

// The folder both dialogs open in: the user's home folder, where the user may write; the
// current folder when there is none.
std::string StartFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    std::error_code error;
    return std::filesystem::is_directory(home, error) ? std::string(home) : std::string();
}

platform::FileDialogRequest ConfigFileDialog(HWND owner, std::int32_t language, bool load) {
    platform::FileDialogRequest request;
    request.owner = owner;
    if (language != 0) {
        request.filters = {{"cfg文件(*.cfg)", "*.cfg"}, {"所有文件(*.*)", "*.*"}};
    } else {
        // The open dialog's second label has its leading blank.
        request.filters = {{"cfg(*.cfg)", "*.cfg"},
                           {load ? " All File(*.*)" : "All File(*.*)", "*.*"}};
    }
    request.initialFolder = StartFolder();
    request.fileName = std::string(kDefaultFileName);
    // No title and no default extension: a name typed without one is used as typed.
    request.pathMustExist = true;
    request.fileMustExist = true;
    request.overwritePrompt = false;
    return request;
}

// A log line about a file: its path, then the text of key in section "onLoadFrommFile".
std::string FileLine(const std::string& path, const char* key, const std::string& detail = "") {
    return path + ": " + GetLangText("onLoadFrommFile", key, detail) + "\r\n";
}

// The log line for a file that could not be read.
std::string ReadErrorLine(const std::string& path, catalogue::ReadOutcome outcome) {
    const char* reason = "ReadFailed";
    switch (outcome) {
        case catalogue::ReadOutcome::Missing:
            reason = "ReadMissing";
            break;
        case catalogue::ReadOutcome::NoRight:
            reason = "ReadNoRight";
            break;
        case catalogue::ReadOutcome::NotAFile:
            reason = "ReadNotAFile";
            break;
        case catalogue::ReadOutcome::Read:
        case catalogue::ReadOutcome::Failed:
            break;
    }
    return FileLine(path, "ReadError", " " + GetLangText("onLoadFrommFile", reason, ""));
}

// The log line for a file that is no whole listing.
std::string RefusalLine(const std::string& path, const catalogue::ListingCheck& check) {
    switch (check.verdict) {
        case catalogue::ListingVerdict::NoListing:
            return FileLine(path, "NoListing");
        case catalogue::ListingVerdict::TooLong:
            return FileLine(path, "TooLong");
        case catalogue::ListingVerdict::EndMark:
            return FileLine(path, "EndMark");
        case catalogue::ListingVerdict::Cut:
            return FileLine(path, "Cut");
        case catalogue::ListingVerdict::LineFeeds:
            return FileLine(path, "LineEnds");
        case catalogue::ListingVerdict::CarriageReturns:
            return FileLine(path, "LineEndsCr");
        case catalogue::ListingVerdict::ZeroByte:
            return FileLine(path, "ZeroByte");
        case catalogue::ListingVerdict::LongValue:
            return FileLine(path, "LongValue", " " + check.paramName);
        case catalogue::ListingVerdict::Whole:
            break;
    }
    return {};
}

}  // namespace

LRESULT CK7M24FrameWnd::onSaveToFile() {
    const std::optional<std::string> path =
        platform::FileDialogs().Save(ConfigFileDialog(Window(), language, false));
    if (!path) return 0;
    filePath = *path;
    // The job carries its path: a later dialog changes filePath, not where this save goes.
    commandExchange.AddJob(exchange::SaveFileJob(filePath));
    return 0;
}

void CK7M24FrameWnd::SaveToFile(const std::string& path) {
    // Work thread. The text is taken under the receive buffer's lock, the file written without
    // it, and a box shown with no lock held.
    const std::string text = commandExchange.ReadReceived(
        [](std::string_view received) { return std::string(received); });
    const catalogue::WriteOutcome outcome = catalogue::WriteConfigFile(path, text);
    if (outcome == catalogue::WriteOutcome::Written) return;
    const char* key = outcome == catalogue::WriteOutcome::CannotCreate ? "OpenError" : "WriteError";
    // The box names the file: the save's dialog is long gone when the work thread gets here.
    platform::ShowMessageBox(nullptr, GetLangText("SaveToFile", key, "\n") + path, "",
                             platform::BoxIcon::None, &commandExchange.stopEvent);
}

LRESULT CK7M24FrameWnd::onLoadFrommFile() {
    const std::optional<std::string> path =
        platform::FileDialogs().Open(ConfigFileDialog(Window(), language, true));
    if (!path) return 0;
    filePath = *path;
    catalogue::FileText file;
    const catalogue::ReadOutcome read = catalogue::ReadConfigFile(filePath, &file);
    if (read != catalogue::ReadOutcome::Read) {
        AppendLog(ReadErrorLine(filePath, read));
        return 0;
    }
    // A listing that gives values only in part would have the write-back send the lost ones
    // empty to the terminal: such a file changes nothing.
    const catalogue::ListingCheck check = catalogue::CheckWholeListing(file, params);
    if (check.verdict != catalogue::ListingVerdict::Whole) {
        AppendLog(RefusalLine(filePath, check));
        return 0;
    }
    // The settings whose labels the file lacks (a firmware without some options) keep what the
    // tool holds, and the write-back after the load leaves them to the terminal.
    std::map<std::string, std::string> kept;
    for (const std::string& name : check.missing) kept.emplace(name, params.at(name).value);
    commandExchange.ReplaceReceived(file.text);
    ParseReceivedListing();
    for (const auto& [name, value] : kept) params.at(name).value = value;
    loadLeftAlone = std::set<std::string>(check.missing.begin(), check.missing.end());
    UpdateParamControls();
    if (!check.missing.empty()) {
        AppendLog(FileLine(filePath, "Incomplete", " " + std::to_string(check.missing.size())));
    }
    commandExchange.AddJob(exchange::MakeJob(exchange::JOB_LOAD_FILE));
    return 0;
}

void CK7M24FrameWnd::LoadFileReplyArrived() {
    // The terminal's own values replace the file's in params; the controls still show the
    // file's, so the write-back queues what differs, but nothing the file did not hold.
    ParseReceivedListing();
    QueueChangedParams(loadLeftAlone);
    loadLeftAlone.clear();
}

}  // namespace window
