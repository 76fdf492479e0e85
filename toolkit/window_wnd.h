// The one top-level window: a platform window handle whose messages go to HandleMessage, and the
// real window behind it (IWindowHost, which the Qt view provides). Without a host the window
// keeps its state itself (shown, zoomed, geometry), which is how the tests run it.
#pragma once

#include <string>

#include "platform/message_queue.h"
#include "toolkit/control.h"

namespace toolkit {

using platform::HWND;

// Non-client mouse message with the hit-test code in wParam: on HTCAPTION the default handling
// starts a system move of the window.
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;

// The real window. All calls come on the UI thread.
//
// How the view feeds the window the mouse's caption work, as the system would: on a left press
// at a screen point it sends WM_NCHITTEST with MakePointParam(x, y); on HTCAPTION it sends
// WM_NCLBUTTONDOWN with HTCAPTION (the default handling calls StartSystemMove), and a double click
// sends WM_NCLBUTTONDBLCLK with HTCAPTION (maximise or restore through WM_SYSCOMMAND, which the
// window sees first). On HTCLIENT the press goes to the control (CPaintManagerUI::UserClick...).
// When the user minimises, maximises or closes the window through the window system, the view
// sends WM_SYSCOMMAND with SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE or SC_CLOSE instead of acting.
class IWindowHost {
  public:
    virtual ~IWindowHost() = default;
    // Outer rectangle in screen coordinates.
    virtual void SetGeometry(const RECT& rc) = 0;
    // WS_CAPTION and WS_THICKFRAME cleared: no system caption or border (the skin draws them).
    virtual void SetStyle(DWORD style, DWORD exStyle) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetIconFile(const std::string& path) = 0;
    virtual void Show(bool show, bool activate) = 0;
    virtual void Center() = 0;
    virtual void Minimize() = 0;
    virtual void Maximize() = 0;
    virtual void Restore() = 0;
    virtual bool IsZoomed() const = 0;
    virtual bool IsIconic() const = 0;
    virtual POINT ScreenToClient(POINT pt) const = 0;
    virtual RECT GetClientRect() const = 0;
    // Lets the window system move the window with the pressed mouse.
    virtual void StartSystemMove() = 0;
    // The window handle is gone: close the real window.
    virtual void Destroyed() = 0;
};

class CWindowWnd : public platform::MessageHandler {
  public:
    CWindowWnd() = default;
    // Drops a window that still exists (without WM_DESTROY or OnFinalMessage: the object
    // goes). A host must outlive the window or be removed first.
    ~CWindowWnd() override;
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    // Makes the window on the calling thread, which then owns it: records the class name and
    // style, sends WM_CREATE to HandleMessage and, unless that returned -1 (the handle is then
    // dropped and null returned), shows the window when style holds WS_VISIBLE. x, y, cx, cy
    // are its outer rectangle on the screen, each kept within kMaxSkinLength (cx and cy at least
    // 0). Null when the window exists already.
    HWND Create(HWND parent, const std::string& title, DWORD style, DWORD exStyle, int x, int y,
                int cx, int cy);
    HWND GetHWND() const { return hwnd_; }
    operator HWND() const { return hwnd_; }

    // The real window; null goes back to the headless state. A host set before Create is given
    // the window's state on creation; one set after it is given it at once.
    void SetHost(IWindowHost* host);
    IWindowHost* GetHost() const { return host_; }

    void ShowWindow(bool show = true, bool takeFocus = true);
    bool IsShown() const { return shown_; }
    // Centres the window on the screen (headless: nothing, as there is no screen).
    void CenterWindow();
    // The icon of resource id is the file "icon<id>.png" in the skin folder.
    void SetIcon(UINT resourceId);
    const std::string& GetIconFile() const { return iconFile_; }
    const std::string& GetTitle() const { return title_; }

    DWORD GetStyle() const { return style_; }
    void SetStyle(DWORD style);
    DWORD GetExStyle() const { return exStyle_; }
    void SetExStyle(DWORD exStyle);

    bool IsZoomed() const;
    bool IsIconic() const;
    POINT ScreenToClient(POINT pt) const;
    // Client area, from (0, 0).
    RECT GetClientRect() const;

    bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Posts WM_CLOSE.
    void Close();

    // The window's class name and class style, recorded by Create.
    virtual const char* GetWindowClassName() const = 0;
    virtual UINT GetClassStyle() const { return 0; }
    // What Create recorded.
    const std::string& GetRegisteredClassName() const { return className_; }
    UINT GetRegisteredClassStyle() const { return classStyle_; }

    // The window procedure: every message of the handle comes here. This base version is the
    // default handling (DefWindowProc), which a derived window calls for what it leaves to the
    // system:
    // - WM_SYSCOMMAND: SC_MINIMIZE, SC_MAXIMIZE and SC_RESTORE change the window's state (through
    //   the host when there is one); SC_CLOSE sends WM_CLOSE. The low four bits of wParam are
    //   ignored, as by the system.
    // - WM_CLOSE destroys the window: WM_DESTROY to HandleMessage, then the handle is dropped,
    //   the host told, and OnFinalMessage called last; after that the object may be
    //   gone, so the caller returns without touching it.
    // - WM_NCHITTEST: HTCLIENT.
    // - WM_NCLBUTTONDBLCLK on HTCAPTION: SC_RESTORE when zoomed, else SC_MAXIMIZE, sent as
    //   WM_SYSCOMMAND to HandleMessage. WM_NCLBUTTONDOWN on HTCAPTION: a system move.
    // - anything else: 0.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // After the window has been destroyed (GetHWND() is already null); may delete this.
    virtual void OnFinalMessage(HWND /*hwnd*/) {}

    // The default handling itself, for a derived HandleMessage.
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    void Destroy();
    void SysCommand(WPARAM command);

    HWND hwnd_ = nullptr;
    IWindowHost* host_ = nullptr;
    std::string className_;
    UINT classStyle_ = 0;
    std::string title_;
    std::string iconFile_;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    RECT rect_{};
    bool shown_ = false;
    bool destroying_ = false;
    bool zoomed_ = false;
    bool iconic_ = false;
};

}  // namespace toolkit
