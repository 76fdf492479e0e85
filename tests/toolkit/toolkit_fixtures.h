// Helpers of the toolkit tests: a skin folder in a temp directory, and recorders of what the
// model tells its notifiers and its observer.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "toolkit/toolkit.h"

namespace toolkit_test {

// A fresh folder made the toolkit's resource folder for the life of the object.
class SkinFolder {
  public:
    SkinFolder() : folder_("k7skin"), previous_(toolkit::CPaintManagerUI::GetResourcePath()) {
        toolkit::CPaintManagerUI::SetResourcePath(folder_.Path());
    }
    ~SkinFolder() { toolkit::CPaintManagerUI::SetResourcePath(previous_); }
    SkinFolder(const SkinFolder&) = delete;
    SkinFolder& operator=(const SkinFolder&) = delete;

    void Write(const std::string& name, const std::string& content) const {
        folder_.Write(name, content);
    }
    const std::string& Path() const { return folder_.Path(); }

  private:
    testsupport::TempFolder folder_;
    std::string previous_;
};

// Records "type:sender name" of each notification, and lets a test look at the model from
// inside the notification.
class NotifyRecorder : public toolkit::INotifyUI {
  public:
    void Notify(toolkit::TNotifyUI& msg) override {
        log.push_back(msg.sType + ":" + (msg.pSender ? msg.pSender->GetName() : "-"));
        last = msg;
        if (onNotify) onNotify(msg);
    }
    std::vector<std::string> log;
    toolkit::TNotifyUI last;
    std::function<void(toolkit::TNotifyUI&)> onNotify;
};

// Records "kind:control name" of each observer call.
class ObserverRecorder : public toolkit::IControlObserver {
  public:
    void OnRootAttached(toolkit::CControlUI* root) override { Add("root", root); }
    void OnItemAdded(toolkit::CContainerUI& c, toolkit::CControlUI& item, int i) override {
        log.push_back("added:" + c.GetName() + "/" + item.GetName() + "@" + std::to_string(i));
    }
    void OnItemRemoved(toolkit::CContainerUI& c, toolkit::CControlUI& item, int i) override {
        log.push_back("removed:" + c.GetName() + "/" + item.GetName() + "@" + std::to_string(i));
    }
    void OnControlDestroyed(toolkit::CControlUI*) override { ++destroyed; }
    void OnTextChanged(toolkit::CControlUI& c) override { Add("text", &c); }
    void OnTextAppended(toolkit::CRichEditUI& c, std::string_view piece) override {
        log.push_back("append:" + c.GetName() + ":" + std::string(piece));
    }
    void OnScrolledToEnd(toolkit::CRichEditUI& c) override { Add("end", &c); }
    void OnVisibleChanged(toolkit::CControlUI& c) override { Add("visible", &c); }
    void OnEnabledChanged(toolkit::CControlUI& c) override { Add("enabled", &c); }
    void OnSelectionChanged(toolkit::CControlUI& c) override { Add("selection", &c); }
    void OnBkImageChanged(toolkit::CControlUI& c) override { Add("bkimage", &c); }
    void OnAttributeChanged(toolkit::CControlUI& c, std::string_view name) override {
        log.push_back("attr:" + c.GetName() + ":" + std::string(name));
    }
    void OnFocusChanged(toolkit::CControlUI* c) override { Add("focus", c); }
    void OnLayoutInvalidated() override { log.push_back("stale"); }
    void OnLayoutChanged() override { log.push_back("layout"); }

    // The log without the layout calls, which most tests do not look at.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const std::string& entry : log) {
            if (entry != "stale" && entry != "layout") out.push_back(entry);
        }
        return out;
    }
    std::vector<std::string> log;
    int destroyed = 0;

  private:
    void Add(const char* kind, toolkit::CControlUI* c) {
        log.push_back(std::string(kind) + ":" + (c ? c->GetName() : "-"));
    }
};

// Makes a control of type T with a name.
template <class T>
T* Named(const std::string& name) {
    T* control = new T;
    control->SetName(name);
    return control;
}

}  // namespace toolkit_test
