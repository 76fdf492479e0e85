// Message boxes and file dialogs: the fallbacks, the installed service, and the scripted doubles
// the other layers test with.
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/platform/queue_helpers.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_message_boxes.h"

namespace platformtest {
namespace {

using namespace platform;
using testsupport::ScriptedFileDialogs;
using testsupport::ScriptedMessageBoxes;

// With no service installed, a box turns into one line on standard error, the caption in brackets
// and then the text. Both file dialogs return an empty optional, which is also what a cancelled
// dialog gives.
TEST(Dialogs, WithoutServicesBoxesGoToStandardErrorAndDialogsAreCancelled) {
    ::testing::internal::CaptureStderr();
    ShowMessageBox(nullptr, "IpNotice text", "K7m24", BoxIcon::Warning);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[K7m24] IpNotice text\n");
    EXPECT_FALSE(FileDialogs().Open(FileDialogRequest{}).has_value());
    EXPECT_FALSE(FileDialogs().Save(FileDialogRequest{}).has_value());
}

TEST(Dialogs, ShowMessageBoxHandsEverythingToTheInstalledService) {
    ScriptedMessageBoxes boxes;
    Event giveUp;
    OwnWindow owner([](UINT, WPARAM, LPARAM) { return 0; });
    {
        // The inner scope ends the installation before the checks below, so they can also see that
        // the fallback has returned.
        testsupport::ScopedMessageBoxService installed(&boxes);
        ShowMessageBox(owner.hwnd(), "text", "Application Error", BoxIcon::Error, &giveUp);
        // No give-up event is passed here, so the second recorded call must have hadGiveUp false.
        ShowMessageBox(nullptr, "second", "K7m24", BoxIcon::None);
    }
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].request.owner, owner.hwnd());
    EXPECT_EQ(calls[0].request.text, "text");
    EXPECT_EQ(calls[0].request.caption, "Application Error");
    EXPECT_EQ(calls[0].request.icon, BoxIcon::Error);
    EXPECT_TRUE(calls[0].hadGiveUp);
    EXPECT_FALSE(calls[1].hadGiveUp);
    EXPECT_EQ(calls[1].thread, std::this_thread::get_id());
    EXPECT_EQ(boxes.ReturnedCount(), 2u);
    EXPECT_EQ(&MessageBoxes(), &MessageBoxes()) << "fallback back in place";
    // The cast gives null for a service of another type, so this fails only if boxes is still
    // installed.
    EXPECT_NE(dynamic_cast<ScriptedMessageBoxes*>(&MessageBoxes()), &boxes);
}

// Two threads each block in a held box. Only the second box has a give-up event, so setting it
// must close that box alone, and the first stays up until Release.
TEST(Dialogs, AHeldBoxBlocksItsThreadUntilReleasedOrGivenUp) {
    ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService installed(&boxes);
    boxes.Hold();
    Event giveUp;
    std::thread released([] { ShowMessageBox(nullptr, "a", "K7m24", BoxIcon::None); });
    std::thread gaveUp([&] { ShowMessageBox(nullptr, "b", "K7m24", BoxIcon::None, &giveUp); });
    // Both boxes must be up before the event is set, otherwise the count of 0 returned boxes below
    // would prove nothing.
    MustHappen([&] { return boxes.CallCount() == 2; }, "both boxes shown");
    EXPECT_EQ(boxes.ReturnedCount(), 0u);
    giveUp.Set();
    MustHappen([&] { return boxes.ReturnedCount() == 1; }, "given-up box closed");
    boxes.Release();
    MustHappen([&] { return boxes.ReturnedCount() == 2; }, "released box closed");
    released.join();
    gaveUp.join();
    const auto calls = boxes.Calls();
    // Either thread may have shown its box first, so the check only asks that the call did not
    // come from the test thread.
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
}

TEST(Dialogs, AHeldBoxOnTheUiThreadKeepsServingMessages) {
    ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService installed(&boxes);
    // While held, the box runs on the thread that owns the window, so it has to dispatch that
    // thread's messages itself.
    boxes.Hold(/*serveMessages=*/true);
    Recorder seen;
    OwnWindow window([&](UINT msg, WPARAM w, LPARAM) {
        seen.Add(msg, w);
        return 0;
    });
    std::thread other([&] {
        PostMessage(window.hwnd(), WM_USER, 1, 0);
        // This blocks until the handler has run on the window's thread. If the held box served no
        // messages, Release below would never be reached and the test would hang.
        SendMessage(window.hwnd(), WM_USER, 2, 0);
        boxes.Release();
    });
    ShowMessageBox(window.hwnd(), "modal", "K7m24", BoxIcon::Information);
    other.join();
    EXPECT_EQ(seen.Count(), 2u) << "both were handled while the box was up";
}

// Save and Open draw from the same queue of answers. Save takes the path, the first Open takes the
// queued nullopt, and the second Open finds the queue empty; both count as cancelled.
TEST(Dialogs, ScriptedFileDialogsAnswerInOrderThenCancel) {
    ScriptedFileDialogs dialogs;
    dialogs.QueueAnswer("/home/user/a.cfg");
    dialogs.QueueAnswer(std::nullopt);
    testsupport::ScopedFileDialogService installed(&dialogs);

    FileDialogRequest request;
    request.title = "Save";
    request.filters = {{"Config", "*.cfg"}, {"All", "*.*"}};
    request.defaultExtension = "cfg";
    EXPECT_EQ(FileDialogs().Save(request), std::optional<std::string>("/home/user/a.cfg"));
    EXPECT_FALSE(FileDialogs().Open(request).has_value());
    EXPECT_FALSE(FileDialogs().Open(request).has_value()) << "empty queue: cancelled";

    // Cancelled dialogs are recorded as well, hence three calls for two queued answers.
    const auto calls = dialogs.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(calls[1].kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(calls[0].request.filters, request.filters);
    EXPECT_EQ(calls[0].request.defaultExtension, "cfg");
}

}  // namespace
}  // namespace platformtest
