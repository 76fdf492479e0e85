// Arbitrary bytes as a terminal listing or .cfg file: no crash, no read outside the input, and
// every value the parser stores has the shape its rules allow.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "catalogue/listing_parser.h"
#include "catalogue/param_table.h"

namespace {

// A value the parser never stores: parsed values never begin with a blank.
constexpr std::string_view kStale = " stale";

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

bool Contains(std::string_view haystack, std::string_view needle) {
    return needle.empty() ||
           ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

void ParseAndCheck(catalogue::ParamMap& params, std::string_view input) {
    for (auto& entry : params) entry.second.value = kStale;
    Check(catalogue::ParseParamList(input, params) == 0);

    const bool listed = Contains(input, catalogue::kListingStart);
    Check(params.size() == 179);
    for (const auto& [name, rec] : params) {
        Check(rec.active == (name != "LORA ver"));
        const std::string_view value = rec.value;
        if (!listed) {
            Check(value == kStale);
            continue;
        }
        if (value.empty()) continue;
        Check(value.size() <= catalogue::kMaxValueLength);
        Check(value.front() != ' ' && value.front() != '\r');
        Check(value.back() != ' ' && value.back() != '\r');
        Check(!Contains(value, "\r\n"));
        Check(value.find('\0') == std::string_view::npos);
        Check(Contains(input, value));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static catalogue::ParamMap params = [] {
        catalogue::ParamMap built;
        catalogue::BuildParamTable(built);
        return built;
    }();
    // As given: libFuzzer's copy is exactly `size` bytes, so any read past it is reported.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ParseAndCheck(params, input);

    // Again with the input straddling the end of the working copy, where the cut-off lies.
    std::string straddling(catalogue::kListingStart);
    straddling.append(
        catalogue::kListingCopySize - straddling.size() - std::min<std::size_t>(size, 64), '.');
    straddling.append(input);
    ParseAndCheck(params, straddling);
    return 0;
}
