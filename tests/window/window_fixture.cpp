/*
 * Opens and closes a real frame for the tests and runs this thread's message queue in between.
 * Tests set the port list, port source and config folder, which Open connects to a new frame
 * before creating its window. Closing is followed by draining the queue, so that a quit message
 * left by one test does not end the next one's loop.
 */
#include "tests/window/window_fixture.h"

#include <filesystem>

#include "toolkit/paint_manager.h"
#include "window/lang_text.h"

namespace windowtest {

std::string TempFolder::CopySkin(const std::string& from, const std::string& name) const {
    const std::string to = Path(name);
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    return to;
}

void Pump() {
    int code = 0;
    while (platform::QueueStatus() & (platform::QS_POSTMESSAGE | platform::QS_SENDMESSAGE)) {
        if (!platform::DispatchPending(&code)) {
            // The failed dispatch has used up the quit message, so it is posted again for an outer
            // loop or TakeQuit to find.
            platform::PostQuitMessage(code);
            return;
        }
    }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    platform::RunNestedLoop([&] { return done() || std::chrono::steady_clock::now() >= deadline; });
    // The condition is asked once more because the loop also ends at the deadline.
    return done();
}

bool TakeQuit(int* code) {
    int exitCode = 0;
    while (platform::QueueStatus() & (platform::QS_POSTMESSAGE | platform::QS_SENDMESSAGE)) {
        if (!platform::DispatchPending(&exitCode)) {
            if (code != nullptr) *code = exitCode;
            return true;
        }
    }
    return false;
}

FrameTest::~FrameTest() {
    Close();
    TakeQuit();
}

void FrameTest::Open(const std::string& skinFolder, int language, int x, int y) {
    toolkit::CPaintManagerUI::SetResourcePath(skinFolder);
    window::LanguageIniPath = skinFolder + "/Language.ini";
    frame = new TestFrame;
    frame->language = language;
    frame->configPath = folder.Path("config.ini");
    if (!systemPorts) frame->listPorts = [this] { return ports; };
    ASSERT_NE(frame->Create(nullptr, "K7m24", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE,
                            0, x, y, 1400, 800),
              nullptr);
    // The start-up state is complete once the posted group change is handled.
    Pump();
}

void FrameTest::Close() {
    if (frame != nullptr && !Released()) {
        // The work thread has to end before its frame is freed. A frame that is already released
        // is skipped above, as deleting it again would free it twice.
        frame->StopWorkThread();
        delete frame;
    }
    frame = nullptr;
}

}  // namespace windowtest
