// What the window does for the command exchange: control texts by name, the port choices and
// what comes of them, and the received listing written to the chosen configuration file.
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
    frame->paramControls.SetControlText("Open", "Close port");
    EXPECT_EQ(Find("Open")->GetText(), "Close port");
    frame->paramControls.SetControlText("NoSuchControl", "x");
}

TEST_F(Services, PortChoicesAndWhatComesOfThem) {
    Open();
    const exchange::PortChoice choice = frame->ChosenPort();
    ASSERT_TRUE(choice.port && choice.baudRate && choice.frame);
    EXPECT_EQ(*choice.baudRate, "115200");
    std::string text;
    ASSERT_TRUE(frame->GetControlText("Checkcode", &text));
    EXPECT_EQ(*choice.frame, text);

    const std::string openNotice = window::GetLangText("OnStartCom", "OpenNotice", "\r\n");
    const std::string closeNotice = window::GetLangText("OnStartCom", "CloseNotice", "\r\n");
    const std::string openError = window::GetLangText("OnStartCom", "OpenError", "\r\n");
    frame->logEdit->SetText("");
    frame->ShowPortState(exchange::PortState::Opened);
    EXPECT_EQ(Find("Open")->GetText(), window::GetLangText("OnStartCom", "Close", ""));
    frame->ShowPortState(exchange::PortState::Closed);
    EXPECT_EQ(Find("Open")->GetText(), window::GetLangText("OnStartCom", "Open", ""));
    frame->ShowPortState(exchange::PortState::OpenFailed);
    EXPECT_EQ(Find("Open")->GetText(), window::GetLangText("OnStartCom", "Open", ""));
    EXPECT_EQ(frame->logEdit->GetText(), openNotice + closeNotice + openError);

    frame->ShowNetworkMode(" LTE");
    EXPECT_EQ(Find("FINDNETMODE")->GetText(), " LTE");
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
    EXPECT_EQ(calls[0].request.text,
              "The configuration file could not be created. Check the folder and your right to "
              "write there.\n" +
                  folder.Path("no such folder/saved.cfg"));
    // Shown from the work thread, the box goes away when the program ends.
    EXPECT_TRUE(calls[0].hadGiveUp);
}

}  // namespace
}  // namespace windowtest
