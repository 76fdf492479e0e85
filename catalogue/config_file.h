// Configuration files (.cfg): the terminal's listing as it sent it, stored in text mode as on the
// system the files come from (each line feed on disk as carriage return and line feed, so the
// listing's lines end in 0D 0D 0A there), and the test that a file's text is a whole listing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/param_rec.h"

namespace catalogue {

// The most text a load takes from a file, counted after the text-mode translation.
inline constexpr std::size_t kConfigTextMax = 8192;

// The text-mode form of a text on disk: every line feed preceded by a carriage return.
std::string ToFileBytes(std::string_view text);

// The text of a file's bytes read in text mode: a carriage return right before a line feed is
// dropped, a lone one kept, a byte 0x1A ends the text, and at most `limit` bytes are taken.
struct FileText {
    std::string text;
    bool cut = false;  // the file held more text than the limit let through
};
FileText FromFileBytes(std::string_view bytes, std::size_t limit = kConfigTextMax);

enum class WriteOutcome {
    Written,
    CannotCreate,  // the file cannot be opened for writing: no right, no folder, a folder there
    WriteFailed,   // writing or syncing failed (a full disk)
};

// Writes the text in text mode as a plain open would (the user's rights, links, mode and owner
// as they are), but where the folder allows it whole or not at all (platform/whole_file_write.h).
WriteOutcome WriteConfigFile(const std::string& path, std::string_view text);

// Reads at most kConfigTextMax bytes of text from a regular file (FromFileBytes); false when it
// cannot be opened or read, or is no regular file (a folder, a device or a pipe), *out empty.
bool ReadConfigFile(const std::string& path, FileText* out);

// Whether a file's text can stand for a terminal's settings. A load that took a partial listing
// would have the following write-back send empty values for every label it missed, so only a
// whole one is taken.
enum class ListingVerdict {
    Whole,
    NoListing,   // no "Access Point Name:": not a listing at all
    LineEnds,    // a line feed without its carriage return: line ends changed outside the tool
    Cut,         // a label is missing and the text stopped at the read limit
    Incomplete,  // a label is missing, has no line end, or its value is too long
};
struct ListingCheck {
    ListingVerdict verdict = ListingVerdict::Whole;
    std::string paramName;  // Cut, Incomplete: the first parameter (name order) without a value
};
// The text is whole when it holds the listing start, every line feed of the listing stands
// after a carriage return, and the parser finds a value (an empty one counts) for the label of
// every parameter in params that has one, within the part of the text that it reads.
ListingCheck CheckWholeListing(const FileText& file, const ParamMap& params);

}  // namespace catalogue
