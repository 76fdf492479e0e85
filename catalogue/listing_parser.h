// Reads parameter values out of the terminal's "AT+SHOW" listing (or a .cfg file holding one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/param_rec.h"
#include "platform/terminal_replies.h"

namespace catalogue {

// The listing proper starts at this label; what stands before it (echo, prompts) is not read.
inline constexpr std::string_view kListingStart = platform::kListingFirstLabel;
// Size of the working copy, its terminating zero byte included: that of the receive buffer, so
// that a listing which fills the buffer is read whole, its last labels too.
inline constexpr std::size_t kListingCopySize = 16000;
// The longest value kept, in bytes; a longer one is dropped.
inline constexpr std::size_t kMaxValueLength = 1023;

// The text from the first kListingStart of an input on, copied so that the searches run without
// the receive buffer's lock. At most kListingCopySize - 1 bytes are kept (all that the receive
// buffer holds); the text ends at the first zero byte, so labels past either limit are not seen.
class ListingCopy {
  public:
    explicit ListingCopy(std::string_view input);

    // False when the input holds no kListingStart; the copy is then empty.
    bool found() const { return found_; }
    std::string_view text() const { return {bytes_.data(), length_}; }

  private:
    std::vector<char> bytes_;
    std::size_t length_ = 0;
    bool found_ = false;
};

// What the search for a label (a `listingPrefix`) in a listing's text found.
enum class LabelLookup {
    Found,      // the label with its value (which may be empty)
    Missing,    // no such label, or the label is empty
    NoLineEnd,  // the label, but no line end after it
    TooLong,    // the label with a value longer than kMaxValueLength bytes
};
struct LabelValue {
    LabelLookup lookup = LabelLookup::Missing;
    std::string_view value;  // Found: the value, a view into the text
};
// The value after the first occurrence of the label in the text: the rest of that line without
// leading blanks and trailing blanks or carriage returns.
LabelValue LookUpLabel(std::string_view text, std::string_view prefix);

// The value of LookUpLabel when it was found; nothing otherwise, and the parser then stores the
// empty value.
std::optional<std::string_view> ListedValue(std::string_view text, std::string_view prefix);

// Sets every entry's `value` from the copy: the text after its `listingPrefix` up to the end of
// that line, without leading blanks and trailing blanks or carriage returns; empty when the label
// is missing, has no line end after it or its value is too long. Touches nothing but the values.
// A copy without the listing start leaves every value as it was: such a text is no listing, and
// clearing the values would have a later write-back send empty settings to the terminal.
// Always returns 0.
std::int32_t ParseParamList(const ListingCopy& listing, ParamMap& params);

// The same on a byte range, for callers that need no lock around the copy.
std::int32_t ParseParamList(std::string_view input, ParamMap& params);

}  // namespace catalogue
