// The switches that show the bits of the three transmit-channel parameters ("Line" controls).
#pragma once

#include <span>
#include <string_view>

namespace catalogue {

struct SwitchBit {
    int bit;
    std::string_view control;
};

struct SwitchRow {
    std::string_view param;
    std::span<const SwitchBit> switches;  // in the order the fill sets them
    int keptBits;                         // bits of the stored value the write-back keeps
};

// The row of a parameter; null when it has none ("Device Type", the fourth "Line" parameter).
const SwitchRow* FindSwitchRow(std::string_view param);

}  // namespace catalogue
