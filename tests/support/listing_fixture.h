// A complete, realistic answer of a K7m24 with the LoRa option to "AT+SHOW\r\n": the echo and a
// banner, every label once with its value aligned in a column, section lines, and the final
// "OK", all lines ended by "\r\n". About 8 KB, of which the listing proper (from "Access Point
// Name:" on) fits the parser's 8191-byte working copy.
#pragma once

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

}  // namespace testsupport
