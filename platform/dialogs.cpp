/*
 * Routes message boxes and file dialogs to whichever service is installed, or to a built-in
 * fallback when there is none. The installed pointers are atomic, so a service can be looked up on
 * one thread while another sets it.
 */
#include "platform/dialogs.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

// Without a GUI the box still reaches the user, on standard error, and does not wait.
class StderrMessageBoxes : public MessageBoxService {
  public:
    // The give-up event can be ignored because nothing here waits for the user.
    void Show(const MessageBoxRequest& request, const Event*) override {
        std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
        std::fflush(stderr);
    }
};

class CancelledFileDialogs : public FileDialogService {
  public:
    std::optional<std::string> Open(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> Save(const FileDialogRequest&) override { return std::nullopt; }
};

StderrMessageBoxes fallbackBoxes;
CancelledFileDialogs fallbackDialogs;
// Not owned: an installed service has to outlive its registration and any call still using the
// returned reference.
std::atomic<MessageBoxService*> installedBoxes{nullptr};
std::atomic<FileDialogService*> installedDialogs{nullptr};

}  // namespace

MessageBoxService& MessageBoxes() {
    // Loaded once into a local, so a concurrent reset to null cannot fall between the test and the
    // dereference.
    MessageBoxService* service = installedBoxes.load();
    return service != nullptr ? *service : fallbackBoxes;
}

void SetMessageBoxService(MessageBoxService* service) {
    installedBoxes.store(service);
}

FileDialogService& FileDialogs() {
    FileDialogService* service = installedDialogs.load();
    return service != nullptr ? *service : fallbackDialogs;
}

void SetFileDialogService(FileDialogService* service) {
    installedDialogs.store(service);
}

void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, BoxIcon icon,
                    const Event* giveUp) {
    MessageBoxes().Show(MessageBoxRequest{owner, text, caption, icon}, giveUp);
}

}  // namespace platform
