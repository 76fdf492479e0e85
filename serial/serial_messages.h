// The messages a serial port sends to its owner window.
#pragma once

#include "platform/win_types.h"

namespace serial {

constexpr platform::UINT WM_SERIAL_BREAK = platform::WM_USER + 1;
constexpr platform::UINT WM_SERIAL_CTS = platform::WM_USER + 2;
constexpr platform::UINT WM_SERIAL_ERROR = platform::WM_USER + 4;
constexpr platform::UINT WM_SERIAL_RING = platform::WM_USER + 5;
constexpr platform::UINT WM_SERIAL_RXFLAG = platform::WM_USER + 8;
// wParam: the received bytes (char*, with one writable byte after them); lParam: their count,
// 0 to 4095. The bytes are valid only while the message is handled.
constexpr platform::UINT WM_SERIAL_DATA = platform::WM_USER + 10;

}  // namespace serial
