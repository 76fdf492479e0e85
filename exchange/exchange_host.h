// What the command exchange needs of the main window. The window implements this interface and
// owns the CommandExchange that uses it; tests implement it with a fake window. Everything else
// the exchange does goes through the platform with Window() as the target: PostMessage for the
// button groups and log lines, SendMessageUnless (giving up on the exchange's stopEvent) for the
// work thread's hand-overs.
//
// Threads: unless a method says otherwise, it is called on the UI thread only (the thread that
// owns Window()). "Any thread" methods are called from the work thread as well and must be safe
// to call while the UI thread runs.
#pragma once

#include <string>

#include "exchange/serial_link.h"
#include "platform/message_queue.h"

namespace exchange {

struct WorkerJob;

class ExchangeHost {
  public:
    virtual ~ExchangeHost() = default;

    // --- The window -----------------------------------------------------------------------

    // The main window's handle: target of every message the exchange posts or sends, owner of
    // the serial port's messages and of the timers. Any thread; constant once the exchange runs.
    virtual platform::HWND Window() const = 0;

    // Starts (or restarts with a new period) a timer of the window whose ticks reach
    // CommandExchange::WindowTimerProc(id), and stops one. The exchange uses TIMER_S_KEY_POLL and
    // stops TIMER_INIT_VALUE after its first tick.
    virtual void SetTimer(platform::UINT_PTR id, platform::UINT elapseMs) = 0;
    virtual void KillTimer(platform::UINT_PTR id) = 0;

    // The text of a control found by name into *text; false (and *text untouched) when the skin
    // has no control of that name. Drop-downs give the selected item's text, empty when none.
    virtual bool GetControlText(const std::string& name, std::string* text) = 0;
    // Sets a control's text; a missing control is skipped silently.
    virtual void SetControlText(const std::string& name, const std::string& text) = 0;

    // The text of key in section of Language.ini followed by suffix (empty text when missing).
    // Any thread.
    virtual std::string GetLangText(const std::string& section, const std::string& key,
                                    const std::string& suffix) const = 0;

    // Appends a text to the log view at once, with the view's pause (AppendLog). Lines from other
    // threads travel as WM_ADD_LOG instead (CommandExchange::PostLogText).
    virtual void AppendLog(const std::string& text) = 0;

    // Whether the program runs with a work thread (what AddJob reports). Any thread.
    virtual bool HasWorkThread() const = 0;

    // The serial port object (the window's comPort). Any thread, as SerialLink says.
    virtual SerialLink& Port() = 0;

    // --- Steps of other subsystems that the exchange triggers -----------------------------

    // The one-shot TIMER_INIT_VALUE fired: fill in the help and version texts.
    virtual void InitValue() = 0;

    // WM_JOB_RESULT for JOB_WRITE with "OK\r\n" in the reply: store newValue as the value of the
    // parameter paramName, when paramName names one (the clock job names none).
    virtual void StoreConfirmedValue(const std::string& paramName, const std::string& newValue) = 0;

    // WM_JOB_RESULT for JOB_LOAD_FILE: the terminal's own listing is complete in the receive
    // buffer (read it with CommandExchange::ReadReceived); parse it into the parameters and queue
    // a write for every shown value that differs from it.
    virtual void LoadFileReplyArrived() = 0;

    // Runs ON THE WORK THREAD once the reply of a JOB_SAVE_FILE is complete: write the received
    // text (CommandExchange::ReadReceived) to path, the .cfg file that the job carries. Touches no
    // control; a message box it shows must give up on CommandExchange::stopEvent, so shutdown
    // cannot hang on it.
    virtual void SaveToFile(const std::string& path) = 0;
};

}  // namespace exchange
