// The "Open" button's terms between the window and the command exchange: the line the user
// chose, and what became of the attempt.
#pragma once

#include <optional>
#include <string>

namespace exchange {

// The window's three choices as their drop-downs give them (the selected item's text, empty
// when none); nothing for a choice the window does not offer, which ends the attempt silently.
struct PortChoice {
    std::optional<std::string> port;      // "COM" and the number, then anything
    std::optional<std::string> baudRate;  // the rate in decimal
    std::optional<std::string> frame;     // parity letter, data bits, stop bits ("N81")
};

// What the window shows of the button's outcome: its caption and a log line.
enum class PortState {
    Opened,      // the line is open and the setting-mode poll runs
    Closed,      // the line was closed
    OpenFailed,  // the choice names no line, or the line would not open
};

}  // namespace exchange
