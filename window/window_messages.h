// The main window's own private messages and the refresh codes of WM_PARAM_REFRESH. The messages
// that the command exchange posts or sends (WM_ADD_LOG, WM_PARAMS_READ, WM_ENABLE_GROUP, ...)
// are in exchange/messages.h.
#pragma once

#include "catalogue/refresh_codes.h"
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

// Refresh codes (wParam of WM_PARAM_REFRESH), shared with the catalogue's layouts.
using catalogue::REFRESH_ACTIVATE_FOLLOW_UP;
using catalogue::REFRESH_ACTIVATE_METHOD;
using catalogue::REFRESH_DEBUG_LEVEL;
using catalogue::REFRESH_DIO1_WORKMODE;
using catalogue::REFRESH_DIO2_WORKMODE;
using catalogue::REFRESH_DIO3_WORKMODE;
using catalogue::REFRESH_DIO_DATA_FORMAT;
using catalogue::REFRESH_DTU_MANAGE;
using catalogue::REFRESH_EXFUN;
using catalogue::REFRESH_IO1_CONTROL;
using catalogue::REFRESH_IO1_MODE;
using catalogue::REFRESH_IO2_CONTROL;
using catalogue::REFRESH_IO2_MODE;
using catalogue::REFRESH_IO3_CONTROL;
using catalogue::REFRESH_IO_SELECTION;
using catalogue::REFRESH_LAST;
using catalogue::REFRESH_LCP_ECHO;
using catalogue::REFRESH_LORA_MODE;
using catalogue::REFRESH_PROTOCOL_MODEL;
using catalogue::REFRESH_SERVER_COUNT;
using catalogue::REFRESH_SMS_CONFIG;

}  // namespace window
