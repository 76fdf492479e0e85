// The settings that the simulated terminal keeps, in the order in which its listing shows them.
#pragma once

#include <span>
#include <string_view>

namespace testterminal {

struct Field {
    std::string_view label;    // as it stands at the start of its listing line, colon included
    std::string_view command;  // the command that sets it; empty for read-only hardware facts
    std::string_view factory;  // the value after a factory reset
};

// "Access Point Name:" is the first; the listing starts with its line.
std::span<const Field> Fields();

// Index into Fields(), or -1. A label may carry the line break that precedes it in the listing
// ("\r\nLORA ID:" finds "LORA ID:").
int FindFieldByLabel(std::string_view label);
// Commands are matched without regard to letter case, as the terminal's command parser does.
int FindFieldByCommand(std::string_view command);

}  // namespace testterminal
