#include "toolkit/window_wnd.h"

#include <algorithm>

#include "toolkit/attributes.h"
#include "toolkit/paint_manager.h"

namespace toolkit {

// The derived part is already gone here, so a message sent now would reach only this class's own
// HandleMessage. hwnd_ is cleared before the host is told, so a host that asks back finds no
// window.
CWindowWnd::~CWindowWnd() {
    if (hwnd_ == nullptr) return;
    platform::DestroyWindowHandle(hwnd_);
    hwnd_ = nullptr;
    if (host_ != nullptr) host_->Destroyed();
}

HWND CWindowWnd::Create(HWND /*parent*/, const std::string& title, DWORD style, DWORD exStyle,
                        int x, int y, int cx, int cy) {
    if (hwnd_ != nullptr) return nullptr;
    const char* className = GetWindowClassName();
    className_ = className != nullptr ? className : "";
    classStyle_ = GetClassStyle();
    title_ = title;
    // Shown once WM_CREATE has set the window up.
    style_ = style & ~platform::WS_VISIBLE;
    exStyle_ = exStyle;
    // Within the lengths a skin may give, so that the rectangle's corners cannot overflow.
    const auto within = [](int n, int least) { return std::clamp(n, least, kMaxSkinLength); };
    x = within(x, -kMaxSkinLength);
    y = within(y, -kMaxSkinLength);
    rect_ = RECT{x, y, x + within(cx, 0), y + within(cy, 0)};
    shown_ = zoomed_ = iconic_ = false;
    hwnd_ = platform::CreateWindowHandle(this);
    if (hwnd_ == nullptr) return nullptr;
    if (host_ != nullptr) {
        host_->SetGeometry(rect_);
        host_->SetStyle(style_, exStyle_);
        host_->SetTitle(title_);
    }
    if (HandleMessage(platform::WM_CREATE, 0, 0) == -1) {
        if (hwnd_ != nullptr) platform::DestroyWindowHandle(hwnd_);
        hwnd_ = nullptr;
        return nullptr;
    }
    if (hwnd_ != nullptr && (style & platform::WS_VISIBLE) != 0) ShowWindow(true);
    return hwnd_;
}

void CWindowWnd::SetHost(IWindowHost* host) {
    host_ = host;
    if (host_ == nullptr || hwnd_ == nullptr) return;
    host_->SetGeometry(rect_);
    host_->SetStyle(style_, exStyle_);
    host_->SetTitle(title_);
    if (!iconFile_.empty()) host_->SetIconFile(iconFile_);
    if (shown_) host_->Show(true, true);
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
    if (hwnd_ == nullptr) return;
    shown_ = show;
    style_ = show ? (style_ | platform::WS_VISIBLE) : (style_ & ~platform::WS_VISIBLE);
    if (host_ != nullptr) host_->Show(show, takeFocus);
}

void CWindowWnd::CenterWindow() {
    if (hwnd_ != nullptr && host_ != nullptr) host_->Center();
}

void CWindowWnd::SetIcon(UINT resourceId) {
    iconFile_ = CPaintManagerUI::ResourceFile("icon" + std::to_string(resourceId) + ".png");
    if (host_ != nullptr) host_->SetIconFile(iconFile_);
}

void CWindowWnd::SetStyle(DWORD style) {
    style_ = style;
    if (host_ != nullptr) host_->SetStyle(style_, exStyle_);
}

void CWindowWnd::SetExStyle(DWORD exStyle) {
    exStyle_ = exStyle;
    if (host_ != nullptr) host_->SetStyle(style_, exStyle_);
}

bool CWindowWnd::IsZoomed() const {
    if (host_ != nullptr) return host_->IsZoomed();
    // Minimising leaves zoomed_ set: a maximised window reports false while minimised and true
    // again after SC_RESTORE.
    return zoomed_ && !iconic_;
}

bool CWindowWnd::IsIconic() const {
    return host_ != nullptr ? host_->IsIconic() : iconic_;
}

POINT CWindowWnd::ScreenToClient(POINT pt) const {
    if (host_ != nullptr) return host_->ScreenToClient(pt);
    // Without a host the client area is the whole outer rectangle: with rect_.left 100, screen x
    // 130 becomes 30.
    return POINT{pt.x - rect_.left, pt.y - rect_.top};
}

RECT CWindowWnd::GetClientRect() const {
    if (host_ != nullptr) return host_->GetClientRect();
    return RECT{0, 0, rect_.right - rect_.left, rect_.bottom - rect_.top};
}

bool CWindowWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return hwnd_ != nullptr && platform::PostMessage(hwnd_, msg, wParam, lParam);
}

LRESULT CWindowWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return hwnd_ != nullptr ? platform::SendMessage(hwnd_, msg, wParam, lParam) : 0;
}

void CWindowWnd::Close() {
    PostMessage(platform::WM_CLOSE);
}

LRESULT CWindowWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(msg, wParam, lParam);
}

LRESULT CWindowWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM /*lParam*/) {
    switch (msg) {
        case platform::WM_SYSCOMMAND:
            // Clears the low four bits, so 0x1234 is handled as 0x1230.
            SysCommand(wParam & ~WPARAM{0xF});
            return 0;
        case platform::WM_CLOSE:
            Destroy();
            return 0;
        case platform::WM_NCHITTEST:
            return platform::HTCLIENT;
        case platform::WM_NCLBUTTONDBLCLK:
            if (static_cast<LRESULT>(wParam) == platform::HTCAPTION) {
                HandleMessage(platform::WM_SYSCOMMAND,
                              IsZoomed() ? platform::SC_RESTORE : platform::SC_MAXIMIZE, 0);
            }
            return 0;
        case WM_NCLBUTTONDOWN:
            if (static_cast<LRESULT>(wParam) == platform::HTCAPTION && host_ != nullptr)
                host_->StartSystemMove();
            return 0;
        default:
            return 0;
    }
}

void CWindowWnd::SysCommand(WPARAM command) {
    switch (command) {
        case platform::SC_MINIMIZE:
            iconic_ = true;
            if (host_ != nullptr) host_->Minimize();
            break;
        case platform::SC_MAXIMIZE:
            zoomed_ = true;
            iconic_ = false;
            if (host_ != nullptr) host_->Maximize();
            break;
        case platform::SC_RESTORE:
            // From the task bar a minimised window comes back as it was; else it leaves zoom.
            if (iconic_) {
                iconic_ = false;
            } else {
                zoomed_ = false;
            }
            if (host_ != nullptr) host_->Restore();
            break;
        case platform::SC_CLOSE:
            HandleMessage(platform::WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

// destroying_ stops a WM_DESTROY handler that closes the window again from running this twice. The
// handle stays set during WM_DESTROY and is cleared only afterwards. OnFinalMessage may delete the
// object, so the flags are reset first and no member is touched after it.
void CWindowWnd::Destroy() {
    if (hwnd_ == nullptr || destroying_) return;
    destroying_ = true;
    HandleMessage(platform::WM_DESTROY, 0, 0);
    HWND old = hwnd_;
    platform::DestroyWindowHandle(old);
    hwnd_ = nullptr;
    shown_ = false;
    destroying_ = false;
    if (host_ != nullptr) host_->Destroyed();
    OnFinalMessage(old);
}

}  // namespace toolkit
