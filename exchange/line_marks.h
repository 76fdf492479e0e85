// Where the terminal's answers stand in the received text. "OK" and "ERROR\r\n" answer a command
// only at the start of a line: the same letters inside a value ("CMOKNET") or inside the
// terminal's echo of a write ("AT+APN=TOKYO") are no answer.
#pragma once

#include <string_view>

namespace exchange {

// Whether mark stands in text at its very start or right after a line feed. startsLine false: the
// text's first byte is no line start (its older part was dropped, so what stood before is
// unknown).
bool HoldsAtLineStart(std::string_view text, std::string_view mark, bool startsLine = true);

}  // namespace exchange
