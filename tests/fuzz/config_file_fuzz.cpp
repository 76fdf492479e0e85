// Arbitrary bytes as a .cfg file: the text-mode read and the whole-listing test never crash or
// read outside the input, the read keeps to its limit, and text written by the tool reads back
// unchanged.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/config_file.h"
#include "catalogue/listing_parser.h"
#include "catalogue/param_table.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const catalogue::ParamMap params = [] {
        catalogue::ParamMap built;
        catalogue::BuildParamTable(built);
        return built;
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const catalogue::FileText file = catalogue::FromFileBytes(bytes);
    Check(file.text.size() <= catalogue::kConfigTextMax);
    Check(file.text.find('\x1a') == std::string::npos);
    Check(!file.cut || file.text.size() == catalogue::kConfigTextMax);

    const catalogue::ListingCheck check = catalogue::CheckWholeListing(file, params);
    if (check.verdict == catalogue::ListingVerdict::Whole) {
        const catalogue::ListingCopy copy(file.text);
        for (const auto& [name, rec] : params) {
            if (!rec.listingPrefix.empty()) {
                Check(catalogue::ListedValue(copy.text(), rec.listingPrefix).has_value());
            }
        }
    } else if (check.verdict == catalogue::ListingVerdict::Cut ||
               check.verdict == catalogue::ListingVerdict::Incomplete) {
        Check(params.count(check.paramName) == 1);
    }

    // The input taken as received text: saved and read again, it comes back as it was.
    const std::string received(
        bytes.substr(0, bytes.find('\x1a'))
            .substr(0, std::min<std::size_t>(size, catalogue::kConfigTextMax)));
    const catalogue::FileText back = catalogue::FromFileBytes(catalogue::ToFileBytes(received));
    Check(back.text == received);
    Check(!back.cut);
    return 0;
}
