// Window messages, button groups and timers of the main window that the command exchange posts,
// sends or starts. The window includes this header to dispatch them.
#pragma once

#include "platform/win_types.h"

namespace exchange {

using platform::UINT;
using platform::UINT_PTR;

// Posted from any thread: wParam a heap text made by PostLogText (free it with TakeLogText),
// lParam its length. The window appends the text to the log view.
inline constexpr UINT WM_ADD_LOG = 0x084D;
// Sent by the work thread when a listing of more than 3000 bytes has arrived: the window parses
// the received text into its parameters and fills the controls. wParam and lParam are 0.
inline constexpr UINT WM_PARAMS_READ = 0x084E;
// Posted or sent: wParam 1 turns the button group in lParam on, any other value off.
inline constexpr UINT WM_ENABLE_GROUP = 0x0853;
// Sent by the work thread: wParam the job type, lParam a pointer to the finished WorkerJob, valid
// during the call. The window hands it to CommandExchange::OnJobResult.
inline constexpr UINT WM_JOB_RESULT = 0x0860;
// Sent by the work thread before it writes a command: the UI thread stops the poll timer, so no
// poll "s" can follow the command. No arguments; the window hands it to
// CommandExchange::OnStopPollTimer.
inline constexpr UINT WM_STOP_POLL_TIMER = 0x0861;

// Button groups of WM_ENABLE_GROUP (lParam).
inline constexpr int GROUP_SETTING_MODE = 0;
inline constexpr int GROUP_ALL_COMMANDS = 1;
inline constexpr int GROUP_QUEUE_IDLE = 2;
inline constexpr int GROUP_PORT_OPEN = 3;

// Timers of the main window.
inline constexpr UINT_PTR TIMER_S_KEY_POLL = 101;  // writes "s" while setting mode is awaited
inline constexpr UINT_PTR TIMER_INIT_VALUE = 102;  // one shot: help and version texts

// Periods of the setting-mode poll: after the port opens, and once the boot prompt was seen.
inline constexpr UINT kPollPeriodMs = 300;
inline constexpr UINT kBootPromptPollPeriodMs = 500;

}  // namespace exchange
