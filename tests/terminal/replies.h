// Fixed answers of the terminal's informational commands.
#pragma once

#include <string_view>

namespace testterminal {

// What "s" gets during boot; it names the commands and holds "AT+LIST".
inline constexpr std::string_view kCommandList =
    "\r\nSetting mode, commands:\r\n"
    "AT+LIST          list the commands\r\n"
    "AT+SHOW          show all settings\r\n"
    "AT+<name>=<val>  change a setting\r\n"
    "AT+FACTORY       restore the factory settings\r\n"
    "AT+VER           firmware version\r\n"
    "AT+CPIN?         SIM state\r\n"
    "AT+CSQ           signal quality\r\n"
    "AT+FINDNETMODE   network mode\r\n"
    "AT+READFILELOG   event log\r\n"
    "AT+EXCCLK=\"yyyy/mm/dd,hh:mm:ss\",tz  set the clock\r\n"
    "at+quit          leave setting mode\r\n";
inline constexpr std::string_view kEnterSetting = "\r\nenter setting!\r\n";
// Ends a successful reply. The tool stops at the first "OK", so no reply text before it may
// contain these two letters.
inline constexpr std::string_view kOk = "OK\r\n";
inline constexpr std::string_view kError = "ERROR\r\n";
// The self-test wants this to begin with "K7m24 V" and to be a single line.
inline constexpr std::string_view kVersion = "K7m24 V3.2.1 build 2024-03-18 (LoRa)\r\n";
// Compared in full by the self-test, which spells it out again; change both together.
inline constexpr std::string_view kPin = "+CPIN: READY\r\n";
inline constexpr std::string_view kSignal = "+CSQ: 24,99\r\n";
// With the 16-byte echo and the 4 bytes of "OK\r\n" these 19 bytes make 39, well below the 100 the
// tool accepts.
inline constexpr std::string_view kNetMode = "+FINDNETMODE: LTE\r\n";
// Every line starts with a 19-character time stamp and a space, which the self-test checks by
// position; it also wants three lines or more.
inline constexpr std::string_view kEventLog =
    "2024/05/16,08:00:01 power on, firmware V3.2.1\r\n"
    "2024/05/16,08:00:04 SIM ready\r\n"
    "2024/05/16,08:00:09 registered on network, LTE, signal 24\r\n"
    "2024/05/16,08:00:12 PPP up, local IP 10.64.18.7\r\n"
    "2024/05/16,08:00:13 server 1 119.123.77.21:5001 connected\r\n"
    "2024/05/16,11:42:50 server 1 link lost, retry 1\r\n"
    "2024/05/16,11:43:20 server 1 119.123.77.21:5001 connected\r\n";
// A line of the listing that belongs to no setting.
inline constexpr std::string_view kImeiLine = "IMEI:866262040017354\r\n";

}  // namespace testterminal
