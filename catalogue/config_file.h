// Configuration files (.cfg): the terminal's listing as it sent it, stored in text mode as on the
// system the files come from (each line feed on disk as carriage return and line feed, so the
// listing's lines end in 0D 0D 0A there), and the test that a file's text is a whole listing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/param_rec.h"

namespace catalogue {

// The most text a load takes from a file, counted after the text-mode translation: all that the
// receive buffer holds, so every file a save writes loads back whole.
inline constexpr std::size_t kConfigTextMax = 15999;

// The text-mode form of a text on disk: every line feed preceded by a carriage return.
std::string ToFileBytes(std::string_view text);

// The text of a file's bytes read in text mode: a carriage return right before a line feed is
// dropped, a lone one kept, a byte 0x1A ends the text, and at most `limit` bytes are taken.
struct FileText {
    std::string text;
    bool cut = false;      // the file held more text than the limit let through
    bool endMark = false;  // a byte 0x1A ended the text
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

// Why a file gave no text.
enum class ReadOutcome {
    Read,
    Missing,   // no file of that name (or a folder on the way is missing)
    NoRight,   // the user may not read it
    NotAFile,  // a folder, a device or a pipe
    Failed,    // reading failed
};
// Reads at most kConfigTextMax bytes of text from a regular file (FromFileBytes); *out is empty
// unless the outcome is Read.
ReadOutcome ReadConfigFile(const std::string& path, FileText* out);

// Whether a file's text can stand for a terminal's settings. The listing is read from its start
// up to the line "OK" that ends the terminal's reply; what follows (a debug line the terminal
// printed before the save) does not count. A text that would give values only in part is
// refused: the write-back after the load would send them to the terminal.
enum class ListingVerdict {
    Whole,
    NoListing,        // no "Access Point Name:": not a listing at all
    TooLong,          // more text than a listing can fill: no file of this tool
    EndMark,          // a byte 0x1A ends the text before the listing's "OK"
    Cut,              // the text ends before the listing's "OK"
    LineFeeds,        // a line feed without its carriage return: line ends changed
    CarriageReturns,  // a carriage return alone where a line ends: line ends changed
    ZeroByte,         // a zero byte in the listing, which the receive buffer never holds
    LongValue,        // a value longer than a setting can be
};
struct ListingCheck {
    ListingVerdict verdict = ListingVerdict::Whole;
    std::string paramName;  // LongValue: the first parameter (name order) with such a value
    // Whole: the parameters (name order) whose labels the listing lacks, as a terminal whose
    // firmware has fewer options lists it; a load leaves them as they are.
    std::vector<std::string> missing;
};
ListingCheck CheckWholeListing(const FileText& file, const ParamMap& params);

}  // namespace catalogue
