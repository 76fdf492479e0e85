// The main window's own private messages and the refresh codes of WM_PARAM_REFRESH. The messages
// that the command exchange posts or sends (WM_ADD_LOG, WM_PARAMS_READ, WM_ENABLE_GROUP, ...)
// are in exchange/messages.h.
#pragma once

#include "platform/win_types.h"

namespace window {

using platform::UINT;

// wParam a refresh code below, lParam its argument: shows or hides the fields that depend on a
// drop-down's choice.
inline constexpr UINT WM_PARAM_REFRESH = 0x084C;
// 0x084F is not used: it goes to default processing.
inline constexpr UINT WM_SAVE_TO_FILE = 0x0850;
inline constexpr UINT WM_LOAD_FROM_FILE = 0x0851;
// Fills in the help view and the version lines again.
inline constexpr UINT WM_INIT_VALUE = 0x0852;
// The "Language" drop-down changed: store the choice and restart in it.
inline constexpr UINT WM_CHANGE_LANGUAGE = 0x0854;

// Refresh codes (wParam of WM_PARAM_REFRESH).
inline constexpr int REFRESH_PROTOCOL_MODEL = 0;
inline constexpr int REFRESH_ACTIVATE_METHOD = 1;
inline constexpr int REFRESH_DEBUG_LEVEL = 2;
inline constexpr int REFRESH_SERVER_COUNT = 3;
inline constexpr int REFRESH_LCP_ECHO = 4;
inline constexpr int REFRESH_EXFUN = 5;
inline constexpr int REFRESH_DTU_MANAGE = 6;
inline constexpr int REFRESH_DIO1_WORKMODE = 7;
inline constexpr int REFRESH_DIO2_WORKMODE = 8;
inline constexpr int REFRESH_DIO3_WORKMODE = 9;
inline constexpr int REFRESH_IO_SELECTION = 10;
inline constexpr int REFRESH_IO1_CONTROL = 11;
inline constexpr int REFRESH_IO2_CONTROL = 12;
inline constexpr int REFRESH_IO3_CONTROL = 13;
inline constexpr int REFRESH_SMS_CONFIG = 14;
inline constexpr int REFRESH_ACTIVATE_FOLLOW_UP = 15;
inline constexpr int REFRESH_DIO_DATA_FORMAT = 16;
inline constexpr int REFRESH_LORA_MODE = 17;
inline constexpr int REFRESH_IO2_MODE = 18;
inline constexpr int REFRESH_IO1_MODE = 19;

}  // namespace window
