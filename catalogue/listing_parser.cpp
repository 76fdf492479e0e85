#include "catalogue/listing_parser.h"

#include <algorithm>
#include <cstring>

namespace catalogue {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The value after one label, or empty. `text` is the working copy's text; nothing outside it is
// read.
std::string_view ValueAfter(std::string_view text, std::string_view prefix) {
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
        return {};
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
        return {};
    }
    return text.substr(p, length);
}

}  // namespace

ListingCopy::ListingCopy(std::string_view input) : bytes_(kListingCopySize, '\0') {
    const std::size_t start = input.find(kListingStart);
    if (start == std::string_view::npos) {
        return;
    }
    found_ = true;
    const std::size_t copied = std::min(input.size() - start, kListingCopySize - 1);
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
        rec.value.assign(ValueAfter(text, rec.listingPrefix));
    }
    return 0;
}

std::int32_t ParseParamList(std::string_view input, ParamMap& params) {
    return ParseParamList(ListingCopy(input), params);
}

}  // namespace catalogue
