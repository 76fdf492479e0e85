#include "catalogue/config_file.h"

#include <algorithm>

#include "catalogue/listing_parser.h"
#include "platform/regular_file.h"
#include "platform/whole_file_write.h"

namespace catalogue {
namespace {

constexpr char kEndOfText = 0x1A;
constexpr std::string_view kLineEnd = "\r\n";
// The terminal ends its listing with "OK" on a line of its own.
constexpr std::string_view kListingEnd = "\r\nOK";

// A file's whole text is parsed: none of its labels lies beyond the parser's copy.
static_assert(kListingCopySize > kConfigTextMax);

}  // namespace

std::string ToFileBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') bytes.push_back('\r');
        bytes.push_back(c);
    }
    return bytes;
}

FileText FromFileBytes(std::string_view bytes, std::size_t limit) {
    FileText out;
    out.text.reserve(std::min(bytes.size(), limit));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == kEndOfText) {
            out.endMark = true;
            break;
        }
        if (out.text.size() == limit) {
            out.cut = true;
            break;
        }
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out.text.push_back('\n');
            i += 2;
            continue;
        }
        out.text.push_back(c);
        ++i;
    }
    return out;
}

WriteOutcome WriteConfigFile(const std::string& path, std::string_view text) {
    switch (platform::WriteWholeFile(path, ToFileBytes(text))) {
        case platform::WholeFileWrite::Written:
            return WriteOutcome::Written;
        case platform::WholeFileWrite::CannotOpen:
            return WriteOutcome::CannotCreate;
        case platform::WholeFileWrite::WriteFailed:
            break;
    }
    return WriteOutcome::WriteFailed;
}

ReadOutcome ReadConfigFile(const std::string& path, FileText* out) {
    *out = FileText{};
    // Each byte of text takes at most two bytes on disk; two more show whether text follows.
    std::string bytes;
    switch (platform::ReadRegularFileFor(path, 2 * kConfigTextMax + 2, &bytes)) {
        case platform::FileRead::Read:
            break;
        case platform::FileRead::Missing:
            return ReadOutcome::Missing;
        case platform::FileRead::NoRight:
            return ReadOutcome::NoRight;
        case platform::FileRead::NotAFile:
            return ReadOutcome::NotAFile;
        case platform::FileRead::Failed:
            return ReadOutcome::Failed;
    }
    *out = FromFileBytes(bytes);
    return ReadOutcome::Read;
}

namespace {

bool HoldsLineFeedAlone(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return true;
    }
    return false;
}

// A label that should start a line but stands only right after a carriage return without its
// line feed: the line ends were changed to carriage returns. Searched by the labels themselves,
// since a lone carriage return inside a value is no line end.
bool HoldsCarriageReturnEnds(std::string_view text, const ParamMap& params) {
    std::string alone;
    for (const auto& entry : params) {
        const std::string_view label = entry.second.listingPrefix;
        if (!label.starts_with(kLineEnd) || text.find(label) != std::string_view::npos) continue;
        alone.assign("\r").append(label.substr(kLineEnd.size()));
        if (text.find(alone) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

ListingCheck CheckWholeListing(const FileText& file, const ParamMap& params) {
    const std::string_view all = file.text;
    const std::size_t start = all.find(kListingStart);
    if (start == std::string_view::npos) return {ListingVerdict::NoListing, {}, {}};
    // Never written by a save: the receive buffer holds no more.
    if (file.cut) return {ListingVerdict::TooLong, {}, {}};

    const std::string_view from = all.substr(start);
    const std::size_t end = from.find(kListingEnd);
    if (end == std::string_view::npos) {
        // Without its "OK" the listing was cut short; changed line ends also hide the "OK".
        if (HoldsLineFeedAlone(from)) return {ListingVerdict::LineFeeds, {}, {}};
        if (HoldsCarriageReturnEnds(from, params)) return {ListingVerdict::CarriageReturns, {}, {}};
        return {file.endMark ? ListingVerdict::EndMark : ListingVerdict::Cut, {}, {}};
    }
    // The listing with the line end of its last line.
    const std::string_view listing = from.substr(0, end + kLineEnd.size());
    if (listing.find('\0') != std::string_view::npos) return {ListingVerdict::ZeroByte, {}, {}};
    if (HoldsLineFeedAlone(listing)) return {ListingVerdict::LineFeeds, {}, {}};
    if (HoldsCarriageReturnEnds(listing, params)) {
        return {ListingVerdict::CarriageReturns, {}, {}};
    }

    ListingCheck check;
    for (const auto& [name, rec] : params) {
        if (rec.listingPrefix.empty()) continue;
        switch (LookUpLabel(listing, rec.listingPrefix).lookup) {
            case LabelLookup::Found:
                break;
            case LabelLookup::Missing:
                check.missing.push_back(name);
                break;
            case LabelLookup::TooLong:
                return {ListingVerdict::LongValue, name, {}};
            case LabelLookup::NoLineEnd:
                // The listing ends in a line end, so only a changed one leaves a label without.
                return {ListingVerdict::CarriageReturns, {}, {}};
        }
    }
    return check;
}

}  // namespace catalogue
