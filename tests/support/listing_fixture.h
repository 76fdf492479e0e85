// A complete, realistic answer of a K7m24 with the LoRa option to "AT+SHOW\r\n": the echo and a
// banner, every label once with its value aligned in a column, section lines, and the final
// "OK", all lines ended by "\r\n". About 8 KB, about half of what the receive buffer holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

std::string FullListing();

// Every parameter name with the value that a parse of FullListing() must give it, in the order
// of the terminal's table. Names that share a label share its value; "I/O selection" has no
// label and reads empty.
const std::vector<std::pair<std::string_view, std::string_view>>& FullListingValues();

// The full listing of a terminal with long values (registration packets, SMS texts, a topic),
// grown until the whole answer is `size` bytes, and the value that a parse must give each
// parameter. Sizes from FullListing().size() to 16000 bytes.
struct GrownListing {
    std::string text;
    std::vector<std::pair<std::string, std::string>> values;
};
GrownListing LongListing(std::size_t size);

}  // namespace testsupport
