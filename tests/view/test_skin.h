// A small skin written into a temporary folder, and a window that shows it the way the program's
// main window does (caption test, system commands, notifications recorded).
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/toolkit.h"

namespace viewtest {

// Provides a small skin on disk and a window that loads it, so that view tests run against a real
// dialog. TestSkin writes the XML and its images into a temporary folder and points the toolkit's
// resource path there; it must exist before a TestWindow is created, because WM_CREATE builds the
// dialog from that path. TestWindow then handles its own messages first, hands the rest to the
// paint manager and falls back to DefWindowProc. Along the way it records notifications, system
// commands, hit tests and closing in public fields for tests to read.
inline constexpr const char* kSkin = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="480,320" caption="0,0,0,30" mininfo="320,240">
  <Font id="0" name="WenQuanYi Micro Hei" size="13" default="true"/>
  <Font id="1" name="WenQuanYi Micro Hei" size="16" bold="true"/>
  <VerticalLayout name="root" bkcolor="#FFE8ECF0">
    <HorizontalLayout name="caption" height="30" bkimage="caption.png">
      <Label name="title" text="K7m24 配置工具" font="1" textcolor="#FFFFFFFF"/>
      <Button name="minbtn" width="30" text="_"/>
      <Button name="maxbtn" width="30" text="+"/>
      <Button name="restorebtn" width="30" text="=" visible="false"/>
      <Button name="closebtn" width="30" text="X"/>
    </HorizontalLayout>
    <HorizontalLayout name="body">
      <VerticalLayout name="left" width="220" inset="4,4,4,4" childpadding="4">
        <Label name="portlabel" text="Port" height="22"/>
        <Combo name="SerialPort" height="24">
          <ListLabelElement text="COM1"/>
          <ListLabelElement text="COM2" selected="true"/>
          <ListLabelElement text="COM3"/>
        </Combo>
        <Edit name="Server's Ip" height="24" text="10.0.0.1" tooltip="Server address"/>
        <Edit name="password" height="24" password="true" text="secret"/>
        <GroupBox name="modes" text="Work mode" height="70" inset="6,22,6,6">
          <HorizontalLayout name="moderow">
            <Option name="opt1" group="mode" text="TCP" selected="true"/>
            <Option name="opt2" group="mode" text="UDP"/>
          </HorizontalLayout>
        </GroupBox>
        <Button name="okbtn" text="OK" height="28"/>
        <Text name="note" text="line one{\n}line two"/>
      </VerticalLayout>
      <VerticalLayout name="right">
        <TabLayout name="pages" height="30" selectedid="0">
          <Label name="page0" text="first page"/>
          <Label name="page1" text="second page"/>
        </TabLayout>
        <HorizontalLayout name="strip" width="150" height="24">
          <Option name="tab0" group="tabs" width="60" text="Tab 0"/>
          <Option name="tab1" group="tabs" width="60" text="Tab 1"/>
          <Option name="tab2" group="tabs" width="60" bkimage="red.png"/>
        </HorizontalLayout>
        <RichEdit name="richedit" readonly="true"/>
      </VerticalLayout>
    </HorizontalLayout>
  </VerticalLayout>
</Window>
)";

// Owns the folder for as long as the skin is in use. The resource path is set through a static
// call and shared by the process, so two of these at once would replace each other's path.
class TestSkin {
  public:
    TestSkin() {
        // A constructor cannot use the ASSERT macros, which return from the function, so this
        // failure is recorded and the set-up goes on.
        EXPECT_TRUE(dir_.isValid());
        Write("skin.xml", kSkin);
        WriteImage("caption.png", QColor(20, 60, 160));
        WriteImage("red.png", QColor(220, 20, 20));
        // The skin text does not name this image; its number is the one TestWindow passes to
        // SetIcon.
        WriteImage("icon108.png", QColor(0, 160, 0));
        toolkit::CPaintManagerUI::SetResourcePath(Folder());
    }
    // Runs before dir_ is destroyed and its folder deleted, so the toolkit does not keep a path to
    // a folder that is gone.
    ~TestSkin() { toolkit::CPaintManagerUI::SetResourcePath(""); }

    std::string Folder() const { return dir_.path().toStdString(); }
    QString Path(const char* name) const { return dir_.filePath(name); }

    // Replaces a file of the same name. A failed assertion leaves only this helper, not the
    // calling test. The text reaches the disk when file is destroyed at the end.
    void Write(const char* name, const char* text) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Saves a plain 8 by 8 image; Qt picks the format from the extension in the name, so the name
    // needs one.
    void WriteImage(const char* name, const QColor& colour) const {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(Path(name)));
    }

  private:
    QTemporaryDir dir_;
};

// The program's main window in small: builds "skin.xml" on WM_CREATE, answers the caption test,
// swaps "maxbtn" and "restorebtn" on system commands and ends the loop on SC_CLOSE.
class TestWindow : public toolkit::CWindowWnd, public toolkit::INotifyUI {
  public:
    using Note = std::pair<std::string, std::string>;  // type, sender's name
    // Appends "served\n" to the log and returns 77.
    static constexpr toolkit::UINT kAppendLog = platform::WM_USER + 7;

    toolkit::CPaintManagerUI manager;
    std::vector<Note> notes;
    std::function<void(toolkit::TNotifyUI&)> onNotify;
    int closeCommands = 0;
    std::vector<toolkit::WPARAM> sysCommands;  // every WM_SYSCOMMAND, in order
    // Counts the questions about where a point lies, so a test can tell that a mouse press was put
    // to the window first.
    int hitTests = 0;
    bool destroyed = false;

    template <class T = toolkit::CControlUI>
    T* Find(const char* name) const {
        return manager.FindControlAs<T>(name);
    }

    // The cases here answer without asking the manager. Other messages go to the manager, and
    // those it does not take end in DefWindowProc.
    toolkit::LRESULT HandleMessage(toolkit::UINT msg, toolkit::WPARAM wParam,
                                   toolkit::LPARAM lParam) override {
        switch (msg) {
            case platform::WM_CREATE: {
                // The skin draws its own caption and buttons, so the system's caption and sizing
                // frame are taken off.
                SetStyle(GetStyle() & ~(platform::WS_CAPTION | platform::WS_THICKFRAME));
                // The manager gets its window handle before the builder uses it. The notifier is
                // added after the dialog is attached, so notifications sent during the build are
                // not recorded.
                manager.Init(GetHWND());
                toolkit::CDialogBuilder builder;
                manager.AttachDialog(builder.Create("skin.xml", nullptr, &manager));
                manager.AddNotifier(this);
                SetIcon(108);
                return 0;
            }
            case platform::WM_NCHITTEST:
                ++hitTests;
                return CaptionTest(lParam);
            case platform::WM_SYSCOMMAND:
                // Recorded before it is carried out, so the list also holds SC_CLOSE and commands
                // that change nothing.
                sysCommands.push_back(wParam);
                return SysCommand(msg, wParam, lParam);
            case platform::WM_DESTROY:
                destroyed = true;
                return 0;
            case kAppendLog:
                if (auto* log = Find<toolkit::CRichEditUI>("richedit")) log->AppendText("served\n");
                return 77;
            default: {
                toolkit::LRESULT result = 0;
                // A true return means the manager handled the message and result holds its answer.
                if (manager.MessageHandler(msg, wParam, lParam, result)) return result;
                return DefWindowProc(msg, wParam, lParam);
            }
        }
    }

    void Notify(toolkit::TNotifyUI& msg) override {
        // Stored before onNotify runs, so a callback already finds its own notification in the
        // list. A notification without a sender gets an empty name.
        notes.emplace_back(msg.sType, msg.pSender != nullptr ? msg.pSender->GetName() : "");
        if (onNotify) onNotify(msg);
    }

  protected:
    const char* GetWindowClassName() const override { return "K7M24"; }
    toolkit::UINT GetClassStyle() const override { return platform::CS_DBLCLKS; }

  private:
    // Decides whether a point drags the window or belongs to a control. lParam packs screen
    // coordinates as two signed words, since they can be negative with several monitors.
    toolkit::LRESULT CaptionTest(toolkit::LPARAM lParam) {
        const platform::POINT pt =
            ScreenToClient({platform::LowWordSigned(lParam), platform::HighWordSigned(lParam)});
        const platform::RECT client = GetClientRect();
        const platform::RECT& caption = manager.GetCaptionRect();
        // The caption's left and right are margins from the client edges, while top and bottom are
        // y positions. With "0,0,0,30" and a client area 480 wide, x from 0 to 479 and y from 0 to
        // 29 count as caption.
        if (pt.x >= client.left + caption.left && pt.x < client.right - caption.right &&
            pt.y >= caption.top && pt.y < caption.bottom) {
            toolkit::CControlUI* control = manager.FindControl(pt);
            // Buttons, options and texts in the caption keep their clicks, while a label such as
            // "title" counts as caption. A point with no control falls through to HTCLIENT.
            if (control != nullptr && control->GetClass() != "ButtonUI" &&
                control->GetClass() != "OptionUI" && control->GetClass() != "TextUI") {
                return platform::HTCAPTION;
            }
        }
        return platform::HTCLIENT;
    }

    toolkit::LRESULT SysCommand(toolkit::UINT msg, toolkit::WPARAM wParam, toolkit::LPARAM lParam) {
        // The window is not destroyed here and the command does not reach DefWindowProc: the quit
        // ends the loop, and the window lives until its owner drops it.
        if (wParam == platform::SC_CLOSE) {
            ++closeCommands;
            platform::PostQuitMessage(0);
            return 0;
        }
        // Comparing the state before and after swaps the buttons only on a real change. Minimising
        // a maximised window counts as one, since IsZoomed turns false, so "maxbtn" is shown
        // again.
        const bool wasZoomed = IsZoomed();
        const toolkit::LRESULT result = DefWindowProc(msg, wParam, lParam);
        const bool zoomed = IsZoomed();
        if (zoomed != wasZoomed) {
            if (auto* max = Find("maxbtn")) max->SetVisible(!zoomed);
            if (auto* restore = Find("restorebtn")) restore->SetVisible(zoomed);
        }
        return result;
    }
};

}  // namespace viewtest
