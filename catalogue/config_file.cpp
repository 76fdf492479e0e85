#include "catalogue/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "catalogue/listing_parser.h"
#include "platform/whole_file_write.h"

namespace catalogue {
namespace {

constexpr char kEndOfText = 0x1A;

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
        if (c == kEndOfText) break;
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

bool ReadConfigFile(const std::string& path, FileText* out) {
    *out = FileText{};
    // Non-blocking, so a pipe under the name cannot hold the open; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Each byte of text takes at most two bytes on disk; two more show whether text follows.
    const std::size_t want = 2 * kConfigTextMax + 2;
    std::string bytes;
    char chunk[4096];
    while (ok && bytes.size() < want) {
        const ssize_t n = read(fd, chunk, std::min(sizeof chunk, want - bytes.size()));
        if (n == 0) break;
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    if (!ok) return false;
    *out = FromFileBytes(bytes);
    return true;
}

ListingCheck CheckWholeListing(const FileText& file, const ParamMap& params) {
    const std::string_view all = file.text;
    const std::size_t start = all.find(kListingStart);
    if (start == std::string_view::npos) return {ListingVerdict::NoListing, {}};

    const ListingCopy copy(all);
    const std::string_view text = copy.text();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            return {ListingVerdict::LineEnds, {}};
        }
    }

    // The parser reads at most the working copy of the text from the listing start on.
    const bool stopped = file.cut || all.size() - start > kListingCopySize - 1;
    for (const auto& [name, rec] : params) {
        if (rec.listingPrefix.empty()) continue;
        if (!ListedValue(text, rec.listingPrefix)) {
            return {stopped ? ListingVerdict::Cut : ListingVerdict::Incomplete, name};
        }
    }
    return {ListingVerdict::Whole, {}};
}

}  // namespace catalogue
