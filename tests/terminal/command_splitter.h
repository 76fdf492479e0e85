// Cuts the bytes that the terminal receives into the units it acts on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testterminal {

// Units: a single "s" key (only when nothing else is pending), the escape "+++" (no line end),
// and a line up to and including "\r\n". Empty lines stay in front of the next line, so
// "\r\nAT+SHOW\r\n" is one unit, byte for byte as it was sent.
class CommandSplitter {
  public:
    // A line that grows past this without a line end is handed on as it is, so a stream of
    // garbage cannot make the terminal hold unbounded input.
    static constexpr size_t kMaxLine = 4096;

    std::vector<std::string> Feed(std::string_view bytes);
    const std::string& Pending() const { return pending_; }

  private:
    std::string pending_;
};

}  // namespace testterminal
