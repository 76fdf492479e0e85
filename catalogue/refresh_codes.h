// Refresh codes of the window's WM_PARAM_REFRESH: each names the drop-down whose choice decides
// which fields are shown. The layouts post some of them when a group box is shown, so they live
// here, below the window.
#pragma once

namespace catalogue {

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
// The highest code; anything above it does nothing.
inline constexpr int REFRESH_LAST = REFRESH_IO1_MODE;

}  // namespace catalogue
