// What the window does for the command exchange: control texts by name, and the received
// listing written to the chosen configuration file.
#include <gtest/gtest.h>

#include "tests/support/scripted_message_boxes.h"
#include "tests/window/window_fixture.h"
#include "toolkit/combo.h"
#include "window/lang_text.h"

namespace windowtest {
namespace {

using Services = FrameTest;

TEST_F(Services, ControlTextsByName) {
    Open();
    std::string text = "untouched";
    EXPECT_FALSE(frame->GetControlText("NoSuchControl", &text));
    EXPECT_EQ(text, "untouched");
    // A drop-down gives its chosen item.
    ASSERT_TRUE(frame->GetControlText("BaudRate1", &text));
    EXPECT_EQ(text, "115200");
    FindAs<toolkit::CComboUI>("SerialPort")->SelectItem(-1);
    ASSERT_TRUE(frame->GetControlText("SerialPort", &text));
    EXPECT_EQ(text, "");
    frame->SetControlText("Open", "Close port");
    EXPECT_EQ(Find("Open")->GetText(), "Close port");
    frame->SetControlText("NoSuchControl", "x");
}

TEST_F(Services, SaveToFileWritesTheReplyInTextMode) {
    Open();
    const std::string path = folder.Path("saved.cfg");
    frame->commandExchange.ReplaceReceived("\r\nAccess Point Name:cmnet\r\nOK\r\n");
    frame->SaveToFile(path);
    EXPECT_EQ(ReadFile(path), "\r\r\nAccess Point Name:cmnet\r\r\nOK\r\r\n");
}

TEST_F(Services, SaveToFileThatCannotBeCreatedSaysSo) {
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScopedMessageBoxService installed(&boxes);
    Open();
    frame->SaveToFile(folder.Path("no such folder/saved.cfg"));
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request.text, window::GetLangText("SaveToFile", "OpenError", ""));
    // Shown from the work thread, the box goes away when the program ends.
    EXPECT_TRUE(calls[0].hadGiveUp);
}

}  // namespace
}  // namespace windowtest
