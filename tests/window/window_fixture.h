// Shared pieces of the window tests: temporary folders with copies of the real skins, a main
// window made headless on the test thread (the test thread is the UI thread), and helpers that
// serve its messages.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_queue.h"
#include "tests/support/temp_folder.h"
#include "window/frame_window.h"
#include "window/window_messages.h"

namespace windowtest {

using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;
using window::CK7M24FrameWnd;

inline const std::string kSourceDir = K7_SOURCE_DIR;
inline const std::string kProgramDir = K7_PROGRAM_DIR;
inline const std::string kEnglishSkin = kSourceDir + "/skin/ConifgENRes";
inline const std::string kChineseSkin = kSourceDir + "/skin/ConifgRes";

// A fresh folder, removed with everything in it at the end. Its path may hold a blank.
class TempFolder : public testsupport::TempFolder {
  public:
    explicit TempFolder(const std::string& stem = "k7window") : testsupport::TempFolder(stem) {}
    // A copy of a skin folder (all its files) under name.
    std::string CopySkin(const std::string& from, const std::string& name) const;
};

using testsupport::ReadFile;
using testsupport::WriteFile;

// A main window that records what reaches default processing.
class TestFrame : public CK7M24FrameWnd {
  public:
    struct Message {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Message&) const = default;
    };
    LRESULT DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam) override {
        defaulted.push_back({msg, wParam, lParam});
        return CK7M24FrameWnd::DefaultProcessing(msg, wParam, lParam);
    }
    // Every message that reached the window procedure, in order. Every WM_PARAM_REFRESH is
    // also kept apart; while refreshes are held their rules do not run, so a test sees exactly
    // the codes that were posted.
    LRESULT HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        seen.push_back({msg, wParam, lParam});
        if (msg == window::WM_PARAM_REFRESH) {
            refreshes.push_back({msg, wParam, lParam});
            if (holdRefreshes) return 0;
        }
        return CK7M24FrameWnd::HandleWindowMessage(msg, wParam, lParam);
    }
    std::vector<Message> defaulted;
    std::vector<Message> seen;
    bool holdRefreshes = false;
    std::vector<Message> refreshes;
    bool Defaulted(UINT msg) const {
        for (const Message& m : defaulted) {
            if (m.msg == msg) return true;
        }
        return false;
    }
};

// Serves what is due on the test thread's queue now, leaving a quit request in place.
void Pump();
// Serves the queue until done() holds, at most for the bound; true when it holds.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds bound = std::chrono::seconds(10));
// Serves the queue; true (and *code) when a quit request was taken out of it.
bool TakeQuit(int* code = nullptr);

// A headless main window of a skin folder: LanguageIniPath and the toolkit's resource folder
// point at it, config.ini lies in a temporary folder, and the port list is the test's.
class FrameTest : public ::testing::Test {
  protected:
    ~FrameTest() override;

    // Makes and creates the window; language before creation, as start-up does.
    void Open(const std::string& skinFolder = kEnglishSkin, int language = 0, int x = 0, int y = 0);
    // The window object, when it still exists.
    void Close();

    toolkit::CControlUI* Find(const std::string& name) const {
        return frame->paintManager.FindControl(name);
    }
    template <class T>
    T* FindAs(const std::string& name) const {
        return frame->paintManager.FindControlAs<T>(name);
    }
    // Whether the window object has gone (released when the window was destroyed).
    bool Released() const { return window::MainWindowInstance == nullptr; }

    TempFolder folder;
    std::vector<std::string> ports{"COM3", "COM1"};
    // The system's port list with the names of config.ini in place of the ports above.
    bool systemPorts = false;
    TestFrame* frame = nullptr;
};

}  // namespace windowtest
