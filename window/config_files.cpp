// Configuration files: the save and open dialogs, the file written when a save's listing has
// arrived, and a loaded file's settings written back once the terminal's own listing is in.
#include <cstdlib>
#include <filesystem>
#include <optional>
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

// The log line for a file that is no whole listing.
std::string RefusalText(const catalogue::ListingCheck& check) {
    switch (check.verdict) {
        case catalogue::ListingVerdict::NoListing:
            return GetLangText("onLoadFrommFile", "NoListing", "\r\n");
        case catalogue::ListingVerdict::LineEnds:
            return GetLangText("onLoadFrommFile", "LineEnds", "\r\n");
        case catalogue::ListingVerdict::Cut:
            return GetLangText("onLoadFrommFile", "Cut", "\r\n");
        case catalogue::ListingVerdict::Incomplete:
            return GetLangText("onLoadFrommFile", "Incomplete", " (" + check.paramName + ")\r\n");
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
    platform::ShowMessageBox(nullptr, GetLangText("SaveToFile", key, ""), "",
                             platform::BoxIcon::None, &commandExchange.stopEvent);
}

LRESULT CK7M24FrameWnd::onLoadFrommFile() {
    const std::optional<std::string> path =
        platform::FileDialogs().Open(ConfigFileDialog(Window(), language, true));
    if (!path) return 0;
    filePath = *path;
    catalogue::FileText file;
    if (!catalogue::ReadConfigFile(filePath, &file)) {
        AppendLog(GetLangText("onLoadFrommFile", "ReadError", ""));
        return 0;
    }
    // A partial listing would leave labels without values, and the write-back would then send
    // those empty values to the terminal: such a file changes nothing.
    const catalogue::ListingCheck check = catalogue::CheckWholeListing(file, params);
    if (check.verdict != catalogue::ListingVerdict::Whole) {
        AppendLog(RefusalText(check));
        return 0;
    }
    commandExchange.ReplaceReceived(file.text);
    ParseReceivedListing();
    UpdateParamControls();
    commandExchange.AddJob(exchange::MakeJob(exchange::JOB_LOAD_FILE));
    return 0;
}

void CK7M24FrameWnd::LoadFileReplyArrived() {
    // The terminal's own values replace the file's in params; the controls still show the
    // file's, so the write-back queues what differs.
    ParseReceivedListing();
    QueueChangedParams();
}

}  // namespace window
