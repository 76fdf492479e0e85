// Message boxes and file dialogs as services: the GUI installs the real ones, tests a scripted
// double (tests/support). Without either, boxes are written to standard error and dialogs are
// cancelled.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/event.h"
#include "platform/message_queue.h"

namespace platform {

enum class BoxIcon { None, Information, Warning, Error };

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    BoxIcon icon = BoxIcon::None;
};

class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    // Shows the box with an OK button and returns when it is closed. On the UI thread the box runs
    // a nested loop; from another thread the caller blocks until the box is closed, or until
    // giveUp (when given) is set, which closes it.
    virtual void Show(const MessageBoxRequest& request, const Event* giveUp) = 0;
};

struct FileDialogRequest {
    HWND owner = nullptr;
    std::string title;
    // Pairs of label and pattern ("*.cfg", "*.*"; several patterns separated by ";"); the first
    // pair is shown first.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string initialFolder;  // the current folder when empty or missing
    std::string fileName;       // pre-filled name
    std::string defaultExtension;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool overwritePrompt = false;
};

class FileDialogService {
  public:
    virtual ~FileDialogService() = default;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> Open(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> Save(const FileDialogRequest& request) = 0;
};

MessageBoxService& MessageBoxes();
void SetMessageBoxService(MessageBoxService* service);  // null restores the fallback
FileDialogService& FileDialogs();
void SetFileDialogService(FileDialogService* service);

// Shortcut for the callers: shows a box with an OK button through the installed service.
void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, BoxIcon icon,
                    const Event* giveUp = nullptr);

}  // namespace platform
