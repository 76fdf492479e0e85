// The texts by which the terminal answers a command and starts its parameter listing. The reply
// matcher, the result step and the listing reader all go by them, so they live here, below
// every layer that reads the terminal.
#pragma once

#include <string_view>

namespace platform {

// A command's success; the matcher takes it alone, its line end may still be on its way.
inline constexpr std::string_view kReplyOk = "OK";
// A command's success with its line end, as the result step confirms a write by it.
inline constexpr std::string_view kReplyOkLine = "OK\r\n";
// A command's failure.
inline constexpr std::string_view kReplyErrorLine = "ERROR\r\n";
// The first label of the listing: what stands before it (echo, prompts) is not part of it.
inline constexpr std::string_view kListingFirstLabel = "Access Point Name:";

}  // namespace platform
