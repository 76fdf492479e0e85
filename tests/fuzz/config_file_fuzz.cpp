// Arbitrary bytes as a .cfg file, alone and spliced into a listing that loads: the text-mode read
// and the listing check never crash or read outside the input, the read keeps to its limit, a
// text the check lets through gives every label it lists the value of that label's line, and
// text written by the tool reads back unchanged.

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

const catalogue::ParamMap& Params() {
    static const catalogue::ParamMap params = [] {
        catalogue::ParamMap built;
        catalogue::BuildParamTable(built);
        return built;
    }();
    return params;
}

// Every label once with the value "v", one to a line, and the final "OK": a listing that loads.
const std::string& ShortListing() {
    static const std::string text = [] {
        std::string built = "AT+SHOW\r\nAccess Point Name:cmnet\r\n";
        for (const auto& [name, rec] : Params()) {
            std::string_view label = rec.listingPrefix;
            if (label.empty() || label == catalogue::kListingStart) continue;
            if (label.starts_with("\r\n")) label.remove_prefix(2);
            built.append(label).append("v\r\n");
        }
        return built + "\r\nOK\r\n";
    }();
    return text;
}

// The value of a listing line's rest, as a terminal's listing means it: without leading blanks
// and trailing blanks and carriage returns, empty when a carriage return follows the blanks.
std::string_view LineValue(std::string_view rest) {
    std::size_t p = 0;
    while (p < rest.size() && rest[p] == ' ') ++p;
    if (p < rest.size() && rest[p] == '\r') return {};
    std::size_t e = rest.size();
    while (e > p && (rest[e - 1] == ' ' || rest[e - 1] == '\r')) --e;
    return rest.substr(p, e - p);
}

// What a load of a text that the check let through relies on: the listing runs from its start
// to a line "OK"; a label that the check names as missing stands nowhere in it, and every other
// label does, on a line of its own whose value the load's parse (of the whole text, the part
// after the "OK" included) gives the parameter.
void CheckLoadable(const catalogue::FileText& file, const catalogue::ListingCheck& check) {
    const std::string_view text = file.text;
    Check(!file.cut);
    const std::size_t start = text.find(catalogue::kListingStart);
    Check(start != std::string_view::npos);
    const std::size_t ok = text.find("\r\nOK", start);
    Check(ok != std::string_view::npos);
    const std::string_view listing = text.substr(start, ok + 2 - start);
    Check(listing.find('\0') == std::string_view::npos);

    catalogue::ParamMap loaded = Params();
    catalogue::ParseParamList(text, loaded);
    for (const auto& [name, rec] : Params()) {
        const std::string_view label = rec.listingPrefix;
        if (label.empty()) continue;
        const std::size_t at = listing.find(label);
        const bool missing =
            std::find(check.missing.begin(), check.missing.end(), name) != check.missing.end();
        Check(missing == (at == std::string_view::npos));
        if (missing) continue;
        const std::size_t from = at + label.size();
        const std::size_t end = listing.find("\r\n", from);
        Check(end != std::string_view::npos);
        const std::string_view value = LineValue(listing.substr(from, end - from));
        Check(value.size() <= catalogue::kMaxValueLength);
        Check(loaded.at(name).value == value);
    }
}

void CheckText(const catalogue::FileText& file) {
    const catalogue::ListingCheck check = catalogue::CheckWholeListing(file, Params());
    const bool started = file.text.find(catalogue::kListingStart) != std::string::npos;
    Check((check.verdict == catalogue::ListingVerdict::NoListing) == !started);
    Check(!started || file.cut == (check.verdict == catalogue::ListingVerdict::TooLong));
    Check((check.verdict == catalogue::ListingVerdict::LongValue) == !check.paramName.empty());
    Check(check.paramName.empty() || Params().count(check.paramName) == 1);
    if (check.verdict == catalogue::ListingVerdict::ZeroByte) {
        Check(file.text.find('\0') != std::string::npos);
    }
    if (check.verdict == catalogue::ListingVerdict::Whole) {
        CheckLoadable(file, check);
    } else {
        Check(check.missing.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const catalogue::FileText file = catalogue::FromFileBytes(bytes);
    Check(file.text.size() <= catalogue::kConfigTextMax);
    Check(file.text.find('\x1a') == std::string::npos);
    Check(!file.cut || file.text.size() == catalogue::kConfigTextMax);
    Check(!file.endMark || bytes.find('\x1a') != std::string_view::npos);
    Check(file.endMark || file.cut || bytes.find('\x1a') == std::string_view::npos);
    CheckText(file);

    // The input inside a listing that loads, after a line that pushes the listing's end up to
    // 12240 bytes further: a label changed, a line end broken, text after the "OK".
    if (size >= 2) {
        std::string text = ShortListing();
        const std::size_t middle = text.find("\r\n", text.size() / 2);
        text.insert(middle, "\r\n" + std::string(data[0] * std::size_t{48}, '-'));
        const std::size_t at = data[1] * text.size() / 256;
        text.insert(at, bytes.substr(2));
        CheckText(catalogue::FromFileBytes(catalogue::ToFileBytes(text)));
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
