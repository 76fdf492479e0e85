/*
 * Tries each occurrence of a mark until one begins a line: in "CMOKNET\r\nOK" only the second "OK"
 * counts.
 */
#include "exchange/line_marks.h"

namespace exchange {

bool HoldsAtLineStart(std::string_view text, std::string_view mark, bool startsLine) {
    for (std::size_t at = text.find(mark); at != std::string_view::npos;
         at = text.find(mark, at + 1)) {
        if (at == 0 ? startsLine : text[at - 1] == '\n') return true;
    }
    return false;
}

}  // namespace exchange
