// The window procedure: every window message to the handler of its Part, the caption test, the
// system commands and closing.
#include <string_view>

#include "exchange/messages.h"
#include "serial/serial_messages.h"
#include "window/frame_window.h"
#include "window/window_messages.h"

namespace window {

LRESULT CK7M24FrameWnd::HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (tearingDown_) {
        // The work thread has ended: only the log texts still queued need their memory back.
        if (msg == exchange::WM_ADD_LOG) exchange::TakeLogText(wParam);
        return 0;
    }
    bool handled = true;
    LRESULT result = 0;
    switch (msg) {
        case platform::WM_CREATE:
            OnCreate();
            return 0;
        case platform::WM_CLOSE:
            result = HandleClose(msg, wParam, lParam, handled);
            break;
        case platform::WM_NCHITTEST:
            return CaptionHitTest(lParam);
        case platform::WM_SYSCOMMAND:
            return HandleSysCommand(msg, wParam, lParam, handled);
        case serial::WM_SERIAL_DATA:
        case exchange::WM_JOB_RESULT:
        case exchange::WM_STOP_POLL_TIMER:
            commandExchange.HandleMessage(msg, wParam, lParam, &result);
            return result;
        case exchange::WM_ADD_LOG:
            // The length in lParam is not needed: the text ends at its zero byte.
            if (wParam != 0) AppendLog(exchange::TakeLogText(wParam));
            return 0;
        case WM_PARAM_REFRESH:
            return ModeTabItemChange(msg, wParam, lParam, handled);
        case exchange::WM_PARAMS_READ:
            return OnParamsRead();
        case WM_SAVE_TO_FILE:
            return onSaveToFile();
        case WM_LOAD_FROM_FILE:
            return onLoadFrommFile();
        case WM_INIT_VALUE:
            InitValue();
            return 0;
        case exchange::WM_ENABLE_GROUP:
            return OnEnableGroup(wParam, lParam);
        case WM_CHANGE_LANGUAGE:
            ChangeLanguage();
            handled = false;
            break;
        default:
            // 0x084F has no handler; the serial port's line events have no effect.
            handled = false;
            break;
    }
    if (handled) return result;
    // Last: WM_CLOSE destroys the window here, and with it this object.
    return DefaultProcessing(msg, wParam, lParam);
}

LRESULT CK7M24FrameWnd::DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (paintManager.MessageHandler(msg, wParam, lParam, result)) return result;
    return DefWindowProc(msg, wParam, lParam);
}

LRESULT CK7M24FrameWnd::CaptionHitTest(LPARAM lParam) {
    const platform::POINT pt = ScreenToClient(
        platform::POINT{platform::LowWordSigned(lParam), platform::HighWordSigned(lParam)});
    const platform::RECT client = GetClientRect();
    const platform::RECT& caption = paintManager.GetCaptionRect();
    const bool inCaption = pt.x >= client.left + caption.left &&
                           pt.x < client.right - caption.right && pt.y >= caption.top &&
                           pt.y < caption.bottom;
    if (inCaption) {
        // Buttons, options and texts keep their clicks; anything else there drags the window.
        if (toolkit::CControlUI* control = paintManager.FindControl(pt)) {
            const std::string_view kind = control->GetClass();
            if (kind != "ButtonUI" && kind != "OptionUI" && kind != "TextUI") {
                return platform::HTCAPTION;
            }
        }
    }
    return platform::HTCLIENT;
}

LRESULT CK7M24FrameWnd::HandleSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    // The system ignores the low four bits of the command; so must the close test, or a close
    // with them set would destroy the window (and this object) under this call.
    if ((wParam & ~WPARAM{0xF}) == platform::SC_CLOSE) {
        platform::PostQuitMessage(0);
        handled = true;
        return 0;
    }
    const bool wasZoomed = IsZoomed();
    const LRESULT result = DefWindowProc(msg, wParam, lParam);
    const bool zoomed = IsZoomed();
    if (zoomed != wasZoomed) {
        if (maxButton != nullptr) maxButton->SetVisible(!zoomed);
        if (restoreButton != nullptr) restoreButton->SetVisible(zoomed);
    }
    return result;
}

LRESULT CK7M24FrameWnd::HandleClose(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

void CK7M24FrameWnd::OnWindowDestroyed(HWND) {
    StopWorkThread();
    delete this;
    // Nothing is left to show: the program ends as it does on the close button.
    platform::PostQuitMessage(0);
}

void CK7M24FrameWnd::WindowTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    if (MainWindowInstance != nullptr) MainWindowInstance->commandExchange.WindowTimerProc(id);
}

void CK7M24FrameWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
    platform::SetTimer(handle_.load(), id, elapseMs, &CK7M24FrameWnd::WindowTimerProc);
}

void CK7M24FrameWnd::KillTimer(UINT_PTR id) {
    platform::KillTimer(handle_.load(), id);
}

}  // namespace window
