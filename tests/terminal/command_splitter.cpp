/*
 * Collects bytes in pending_ until they form a unit; an unfinished one waits there for the next
 * Feed.
 */
#include "tests/terminal/command_splitter.h"

namespace testterminal {
namespace {

bool OnlyLineBreaks(std::string_view text) {
    return text.find_first_not_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> CommandSplitter::Feed(std::string_view bytes) {
    std::vector<std::string> units;
    for (char c : bytes) {
        if (pending_.empty() && c == 's') {
            units.emplace_back("s");
            continue;
        }
        pending_ += c;
        // A lone "\r\n" does not end a unit, so it stays pending and an "s" after it is taken as
        // text.
        const bool lineEnd = pending_.ends_with("\r\n") && !OnlyLineBreaks(pending_);
        if (pending_ == "+++" || lineEnd || pending_.size() >= kMaxLine) {
            units.push_back(std::move(pending_));
            pending_.clear();
        }
    }
    return units;
}

}  // namespace testterminal
