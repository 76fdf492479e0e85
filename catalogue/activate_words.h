// The terminal's words for the activation methods, in the order of the "ActivateMethod"
// drop-down's items: the fill selects by them and the write-back writes them.
#pragma once

#include <string_view>

namespace catalogue {

inline constexpr std::string_view kActivateWords[] = {"AUTO", "SMSD", "CTRL",
                                                      "DATA", "MIXD", "DIO"};

}  // namespace catalogue
