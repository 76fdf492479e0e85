// The program's one main window, and the object that owns everything that lives as long as the
// program: the tab table, the parameters, the command exchange (job queue, receive buffer, events
// shared with the work thread), the work thread, the control tree and the serial port.
//
// Everything runs on the UI thread (the thread that creates the window) unless a method says
// otherwise; the work thread reaches the window through the ExchangeHost part and through
// messages that give up once the exchange's stopEvent is set.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/param_rec.h"
#include "exchange/command_exchange.h"
#include "exchange/exchange_host.h"
#include "exchange/serial_port_link.h"
#include "platform/thread.h"
#include "serial/serial_port.h"
#include "toolkit/control.h"
#include "toolkit/notify.h"
#include "toolkit/paint_manager.h"
#include "toolkit/rich_edit.h"
#include "toolkit/window_wnd.h"
#include "window/window_param_controls.h"

namespace window {

using platform::DWORD;
using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::UINT_PTR;
using platform::WPARAM;

// One tab: the name of its header control in the skin, and whether it belongs in the tab strip.
struct TabGroup {
    std::string name;
    bool shown = false;
};

inline constexpr int kTabCount = 11;
// Header names, in the order of the pages of the tab layout "switch".
inline constexpr std::array<std::string_view, kTabCount> kTabNames = {
    "WorkModeTab", "ServerTab", "SerialTab", "IOTab",  "WirelessTab", "GlobalTab",
    "EquimentTab", "LoraTab",   "ZigbeeTab", "GPSTab", "OperationTab"};

// Text limit of the log view, in bytes.
inline constexpr int kLogLimit = 300000;
// Every log append holds the UI thread this long first.
inline constexpr unsigned kLogPauseMs = 100;
// Delay of the one-shot timer that fills in the help and version texts.
inline constexpr UINT kInitValueDelayMs = 100;
// Icon resource of the window.
inline constexpr UINT kIconResource = 108;

// UpdateTabStrip modes.
inline constexpr int kTabStripRefresh = 0;
inline constexpr int kTabStripScrollLeft = 1;
inline constexpr int kTabStripScrollRight = 2;

class CK7M24FrameWnd : public toolkit::CWindowWnd,
                       public toolkit::INotifyUI,
                       public exchange::ExchangeHost {
  public:
    // Builds the parameter map; no window yet. Sets MainWindowInstance.
    CK7M24FrameWnd();
    // Stops the work thread (StopWorkThread), then releases the members. Whoever deletes the
    // window object stops the thread first: while the destructor runs, the object is no longer
    // whole for a thread that still calls it.
    ~CK7M24FrameWnd() override;

    // --- The window ---------------------------------------------------------------------

    const char* WindowClassName() const { return "K7M24"; }
    UINT WindowClassStyle() const { return platform::CS_DBLCLKS; }
    // The window procedure.
    virtual LRESULT HandleWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // After the window was destroyed from outside the program (WM_CLOSE): releases this object
    // and ends the message loop, as the close button does.
    virtual void OnWindowDestroyed(HWND hwnd);
    // The start-up state, at the end of WM_CREATE.
    virtual void InitWindowState();
    // WM_SYSCOMMAND: SC_CLOSE ends the message loop (the window stays); the others go to the
    // system, and a change of the maximised state swaps "maxbtn" and "restorebtn".
    virtual LRESULT HandleSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
    // WM_CLOSE: clears handled, so default processing destroys the window.
    virtual LRESULT HandleClose(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
    // WM_NCHITTEST: HTCAPTION in the skin's caption area except on buttons, options and texts.
    LRESULT CaptionHitTest(LPARAM lParam);
    // The paint manager first, then the system's default handling.
    virtual LRESULT DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam);

    // Control notifications of the tree: the user's actions enter here.
    void Notify(toolkit::TNotifyUI& msg) override;

    // Starts the work thread on the window; false (with a log line) when no thread could be
    // made: the window then runs on, but queued commands are never sent.
    bool StartWorkThread();
    // Sets stopEvent and waits, without a time limit, until the work thread has ended; the
    // thread's hand-overs give up on stopEvent, so the wait cannot stall on them. Without a
    // thread nothing is waited for. Any later call does nothing more.
    void StopWorkThread();

    // --- Button groups, device state, log -----------------------------------------------

    // WM_ENABLE_GROUP: wParam 1 on, any other value off; lParam the group. Returns 1.
    LRESULT OnEnableGroup(WPARAM wParam, LPARAM lParam);
    // A missing control is skipped.
    void EnableControl(std::string_view name, bool enable);
    // Stores the setting-mode state and shows it in "DeviceState"; reaching setting mode hides
    // the help box for good.
    void SetDeviceState(bool loggedIn);
    // Appends text to the log view after a 100 ms pause, emptying the view first when the text
    // would bring it to its limit.
    void AppendLog(const std::string& text) override;

    // --- Tab strip, switches, language, ports, version ----------------------------------

    // Mode 0 shows the headers of the shown tabs and selects the first; 1 and 2 scroll the strip
    // left and right. Other modes do nothing.
    void UpdateTabStrip(int mode);
    // Turns the "enable"/"disable" word of a control's background image to the state asked.
    void SetSwitchImage(std::string_view name, bool on);
    // WM_CHANGE_LANGUAGE: a new choice in "Language" is stored in config.ini and the program
    // restarts in it. 0 when there is no "Language" drop-down, else 1.
    LRESULT ChangeLanguage();
    // Refills "SerialPort" from listPorts; false when the list is empty or there is no
    // drop-down (which is then left as the skin made it).
    bool EnumSerialPorts();
    // Appends Help.txt of the current folder to the help view and writes "Ver" and "VerDown".
    void InitValue() override;
    // How often InitValue has run.
    int InitValueRuns() const { return initValueRuns_; }

    // The window's timer procedure: reaches the window through MainWindowInstance.
    static void WindowTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD timeMs);

    // --- ExchangeHost -------------------------------------------------------------------

    HWND Window() const override { return handle_.load(); }
    void SetTimer(UINT_PTR id, UINT elapseMs) override;
    void KillTimer(UINT_PTR id) override;
    // "Opened": the log line, then the "Close" caption; "Closed": the "Open" caption, then the
    // log line; "OpenFailed": the log line only.
    void ShowPortState(exchange::PortState state) override;
    // Into "FINDNETMODE".
    void ShowNetworkMode(const std::string& mode) override;
    std::string GetLangText(const std::string& section, const std::string& key,
                            const std::string& suffix) const override;
    bool HasWorkThread() const override { return workThreadRunning_.load(); }
    exchange::SerialLink& Port() override { return portLink_; }
    void StoreConfirmedValue(const std::string& paramName, const std::string& newValue) override;
    void LoadFileReplyArrived() override;
    // Work thread: the received listing into the .cfg file at path (temporary file, then
    // renamed); a file that cannot be made or written is reported in a message box.
    void SaveToFile(const std::string& path) override;

    // The "Open" button's choices: "SerialPort", "BaudRate1" and "Checkcode".
    exchange::PortChoice ChosenPort();
    // The text of a control found by name into *text; false (and *text untouched) when the skin
    // has no control of that name. Drop-downs give the selected item's text, empty when none.
    bool GetControlText(const std::string& name, std::string* text);

    // WM_PARAMS_READ: the received listing into params, then into the controls.
    LRESULT OnParamsRead();
    // The received listing into params; the parser's result.
    std::int32_t ParseReceivedListing();

    // --- Configuration files --------------------------------------------------------------

    // WM_SAVE_TO_FILE: asks for a path and queues the listing read whose reply goes there.
    // Returns 0.
    LRESULT onSaveToFile();
    // WM_LOAD_FROM_FILE: asks for a file, shows its settings when it holds a whole listing and
    // queues the listing read after which the differences are written back. Returns 0.
    LRESULT onLoadFrommFile();

    // --- Parameters and controls ----------------------------------------------------------

    // Shows the stored values: the optional tabs by "Device Type", the tab strip, loraVersion,
    // every parameter's control, then the activation and LoRa refreshes are posted.
    void UpdateParamControls();
    // Queues a write for every active parameter on a shown tab whose control, converted to the
    // terminal's form, differs from its stored value; none for the parameters left alone.
    void QueueChangedParams(const std::set<std::string>& leftAlone = {});

    // WM_PARAM_REFRESH: shows or hides the fields that hang on the refresh code's drop-down
    // (window/visibility_rules.h). 1 when a server count of 0 was refused, else 0.
    LRESULT ModeTabItemChange(UINT msg, WPARAM code, LPARAM argument, bool& handled);

    // --- Fields ---------------------------------------------------------------------------

    std::array<TabGroup, kTabCount> tabGroups;
    catalogue::ParamMap params;
    // The job queue and its lock, the receive buffer with its lock, replyEvent and stopEvent,
    // the awaited job type, the setting-mode flag and the time-out factor.
    exchange::CommandExchange commandExchange;
    // Null until WinMain starts it, and again once the destructor has seen it end.
    std::unique_ptr<platform::Thread> workThread;
    // The .cfg path of the last file dialog.
    std::string filePath;
    // The parameters that the loaded file does not list: the load's write-back leaves them.
    std::set<std::string> loadLeftAlone;
    toolkit::CPaintManagerUI paintManager;
    serial::CSerialPort comPort;
    // 0 English, any other value Chinese; set by WinMain before the window is created.
    std::int32_t language = 0;
    toolkit::CControlUI* closeButton = nullptr;
    toolkit::CControlUI* maxButton = nullptr;
    toolkit::CControlUI* restoreButton = nullptr;
    toolkit::CControlUI* minButton = nullptr;
    toolkit::CRichEditUI* logEdit = nullptr;
    // The stored "LORA ver" value.
    std::string loraVersion;
    // The controls as the catalogue's conversions read and set them.
    WindowParamControls paramControls{*this};

    // config.ini of the program folder: the language switch writes it, the version line and the
    // serial port's device names read it. Set before the window is created.
    std::string configPath;
    // The serial ports to offer, in the order to show them; by default the system's port list
    // (serial/port_list.h) with the names of configPath.
    std::function<std::vector<std::string>()> listPorts;
    // Starts reading the system's port list, with the names of the config.ini at configPath, on
    // a thread of its own; an invalid future when no thread can be had.
    static std::shared_future<std::vector<std::string>> ReadSystemPortsAhead(
        const std::string& configPath);
    // The system's list for configPath, already being read: the first EnumSerialPorts takes it
    // (while listPorts is the system's) instead of reading it again.
    void TakeSystemPortsAhead(std::shared_future<std::vector<std::string>> ports);

  private:
    // The default of listPorts.
    struct SystemPorts {
        const CK7M24FrameWnd* frame;
        std::vector<std::string> operator()() const;
    };
    // The system's list, read on a thread of its own while the skin is built and mirrored; taken
    // by the first EnumSerialPorts, which would otherwise wait for the system on the UI thread.
    std::shared_future<std::vector<std::string>> portsAhead_;
    void OnCreate();
    // After the work thread has ended: frees the log texts still queued for this window.
    void DropQueuedMessages();

    exchange::SerialPortLink portLink_{comPort};
    // The handle as the work thread may read it: it stays set after the window is destroyed
    // (messages to a destroyed handle are dropped).
    std::atomic<HWND> handle_{nullptr};
    std::atomic<bool> workThreadRunning_{false};
    bool tearingDown_ = false;
    int initValueRuns_ = 0;

    // toolkit::CWindowWnd's hooks, under the names this window gives them.
    const char* GetWindowClassName() const override { return WindowClassName(); }
    UINT GetClassStyle() const override { return WindowClassStyle(); }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        return HandleWindowMessage(msg, wParam, lParam);
    }
    void OnFinalMessage(HWND hwnd) override { OnWindowDestroyed(hwnd); }
};

// The one main window; set by its constructor, cleared by its destructor.
extern CK7M24FrameWnd* MainWindowInstance;

}  // namespace window
