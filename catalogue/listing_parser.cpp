#include "catalogue/listing_parser.h"

#include <algorithm>
#include <cstring>

namespace catalogue {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

LabelValue LookUpLabel(std::string_view text, std::string_view prefix) {
    // An empty prefix ("I/O selection") names no label, so it has no value.
    if (prefix.empty()) {
        return {};
    }
    // memmem rather than string_view::find: twice as fast on a listing, where every line start
    // is a candidate for the labels that begin with "\r\n".
    const void* found = ::memmem(text.data(), text.size(), prefix.data(), prefix.size());
    if (found == nullptr) {
        return {};
    }
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    std::size_t p = at + prefix.size();
    std::size_t e = text.find(kLineEnd, p);
    if (e == std::string_view::npos) {
        return {LabelLookup::NoLineEnd, {}};
    }
    while (p < e && text[p] == ' ') {
        ++p;
    }
    if (p < e) {
        // e starts on the line end's carriage return, so a value ended by "\r\r\n" loses both.
        while (e > p && (text[e] == ' ' || text[e] == '\r')) {
            --e;
        }
    }
    const std::size_t length = text[p] == '\r' ? 0 : e - p + 1;
    if (length > kMaxValueLength) {
        return {LabelLookup::TooLong, {}};
    }
    return {LabelLookup::Found, text.substr(p, length)};
}

std::optional<std::string_view> ListedValue(std::string_view text, std::string_view prefix) {
    const LabelValue found = LookUpLabel(text, prefix);
    if (found.lookup != LabelLookup::Found) {
        return std::nullopt;
    }
    return found.value;
}

ListingCopy::ListingCopy(std::string_view input) {
    const std::size_t start = input.find(kListingStart);
    if (start == std::string_view::npos) {
        return;
    }
    found_ = true;
    // Only as much of the copy as the text fills is made, with the zero byte after it.
    const std::size_t copied = std::min(input.size() - start, kListingCopySize - 1);
    bytes_.assign(copied + 1, '\0');
    std::memcpy(bytes_.data(), input.data() + start, copied);
    // The searchable text ends at the first zero byte.
    length_ = static_cast<std::size_t>(std::find(bytes_.data(), bytes_.data() + copied, '\0') -
                                       bytes_.data());
}

std::int32_t ParseParamList(const ListingCopy& listing, ParamMap& params) {
    if (!listing.found()) {
        return 0;
    }
    const std::string_view text = listing.text();
    for (auto& entry : params) {
        ParamRec& rec = entry.second;
        rec.value.assign(ListedValue(text, rec.listingPrefix).value_or(std::string_view()));
    }
    return 0;
}

std::int32_t ParseParamList(std::string_view input, ParamMap& params) {
    return ParseParamList(ListingCopy(input), params);
}

}  // namespace catalogue
