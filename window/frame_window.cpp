// Construction, window set-up, start-up state and tear-down of the main window.
#include "window/frame_window.h"

#include <cstdio>
#include <system_error>

#include "catalogue/param_table.h"
#include "exchange/messages.h"
#include "serial/port_list.h"
#include "toolkit/combo.h"
#include "toolkit/dialog_builder.h"
#include "window/lang_text.h"
#include "window/page_classes.h"

namespace window {

CK7M24FrameWnd* MainWindowInstance = nullptr;

CK7M24FrameWnd::CK7M24FrameWnd()
    : commandExchange(*this),
      configPath(toolkit::CPaintManagerUI::GetInstancePath() + "config.ini") {
    listPorts = SystemPorts{this};
    MainWindowInstance = this;
    catalogue::BuildParamTable(params);
}

namespace {

std::vector<std::string> SystemPortTexts(const std::string& configPath) {
    return serial::SerialPortTexts(serial::ComNameMap(configPath));
}

}  // namespace

std::vector<std::string> CK7M24FrameWnd::SystemPorts::operator()() const {
    return SystemPortTexts(frame->configPath);
}

std::shared_future<std::vector<std::string>> CK7M24FrameWnd::ReadSystemPortsAhead(
    const std::string& configPath) {
    try {
        return std::async(std::launch::async, SystemPortTexts, configPath).share();
    } catch (const std::system_error&) {
        // No thread: EnumSerialPorts asks itself.
        return {};
    }
}

void CK7M24FrameWnd::TakeSystemPortsAhead(std::shared_future<std::vector<std::string>> ports) {
    if (listPorts.target<SystemPorts>() != nullptr) portsAhead_ = std::move(ports);
}

CK7M24FrameWnd::~CK7M24FrameWnd() {
    StopWorkThread();
    // No sender is left after this: the monitor thread ends with the port.
    comPort.ClosePort();
    DropQueuedMessages();
    params.clear();
    if (MainWindowInstance == this) MainWindowInstance = nullptr;
}

void CK7M24FrameWnd::DropQueuedMessages() {
    const HWND hwnd = handle_.load();
    if (hwnd == nullptr) return;
    tearingDown_ = true;
    platform::KillTimer(hwnd, exchange::TIMER_S_KEY_POLL);
    platform::KillTimer(hwnd, exchange::TIMER_INIT_VALUE);
    // Handled while tearing down, a message only has its log text freed.
    int exitCode = 0;
    while (platform::QueueStatus() & (platform::QS_POSTMESSAGE | platform::QS_SENDMESSAGE)) {
        if (!platform::DispatchPending(&exitCode)) {
            // A quit meant for the loop that is still to end.
            platform::PostQuitMessage(exitCode);
            break;
        }
    }
}

void CK7M24FrameWnd::StopWorkThread() {
    commandExchange.stopEvent.Set();
    // Unbounded: the thread ends at its next stop test, or after the reply wait of the job it
    // runs; its hand-overs to this thread give up on stopEvent, so this cannot stall on them.
    if (workThread && workThread->Join(-1)) workThread.reset();
    workThreadRunning_ = false;
}

bool CK7M24FrameWnd::StartWorkThread() {
    auto thread = std::make_unique<platform::Thread>();
    workThreadRunning_ = true;
    if (!thread->Start([this] { return commandExchange.WorkerJobThreadProc(); })) {
        workThreadRunning_ = false;
        AppendLog(window::GetLangText("WinMain", "WorkThread", "\r\n"));
        return false;
    }
    workThread = std::move(thread);
    return true;
}

void CK7M24FrameWnd::OnCreate() {
    handle_ = GetHWND();
    comPort.SetConfigPath(configPath);
    // The skin draws the caption and the border.
    SetStyle((GetStyle() & ~(platform::WS_CAPTION | platform::WS_THICKFRAME)) |
             platform::WS_CLIPSIBLINGS | platform::WS_CLIPCHILDREN);
    paintManager.Init(GetHWND());
    // Asking the system for its serial ports takes about as long as building the skin: both at
    // once, unless the program started asking even earlier. A list of someone else's is asked
    // for when it is needed, on this thread.
    if (!portsAhead_.valid() && listPorts.target<SystemPorts>() != nullptr) {
        portsAhead_ = ReadSystemPortsAhead(configPath);
    }
    CDialogBuilderCallbackEx pages;
    toolkit::CDialogBuilder builder;
    const toolkit::BuildResult skin = builder.Build("skin.xml", &pages, &paintManager, nullptr);
    // Without its skin the window comes up empty; whoever started the program learns why.
    if (skin.root == nullptr) {
        std::fprintf(stderr, "k7m24: %s\n", toolkit::DescribeBuildFailure(skin).c_str());
        std::fflush(stderr);
    }
    paintManager.AttachDialog(skin.root);
    paintManager.AddNotifier(this);
    InitWindowState();
}

void CK7M24FrameWnd::InitWindowState() {
    SetIcon(kIconResource);
    closeButton = paintManager.FindControl("closebtn");
    maxButton = paintManager.FindControl("maxbtn");
    restoreButton = paintManager.FindControl("restorebtn");
    minButton = paintManager.FindControl("minbtn");
    logEdit = paintManager.FindControlAs<toolkit::CRichEditUI>("richedit");
    if (logEdit != nullptr) logEdit->SetLimitText(kLogLimit);
    paramControls.AllowWholeValues(params);

    EnumSerialPorts();
    if (auto* ports = paintManager.FindControlAs<toolkit::CComboUI>("SerialPort")) {
        ports->SelectItem(0, false);
    }

    for (int i = 0; i < kTabCount; ++i) {
        tabGroups[i].name = kTabNames[i];
        tabGroups[i].shown = true;
    }
    // The receive buffer starts empty and both events exist, unset, since the exchange was made.

    PostMessage(exchange::WM_ENABLE_GROUP, 0, exchange::GROUP_ALL_COMMANDS);
    SetTimer(exchange::TIMER_INIT_VALUE, kInitValueDelayMs);
    UpdateTabStrip(kTabStripRefresh);
}

}  // namespace window
