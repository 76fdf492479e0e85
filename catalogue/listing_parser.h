// Reads parameter values out of the terminal's "AT+SHOW" listing (or a .cfg file holding one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/param_rec.h"

namespace catalogue {

// The listing proper starts at this label; what stands before it (echo, prompts) is not read.
inline constexpr std::string_view kListingStart = "Access Point Name:";
// Size of the working copy, its terminating zero byte included.
inline constexpr std::size_t kListingCopySize = 8192;
// Values of this length or longer are dropped.
inline constexpr std::size_t kMaxValueLength = 1023;

// The text from the first kListingStart of an input on, copied so that the searches run without
// the receive buffer's lock. At most kListingCopySize - 1 bytes are kept; the text ends at the
// first zero byte, so labels past either limit are not seen.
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

// The value after the first occurrence of a label (a `listingPrefix`) in a listing's text: the
// rest of that line without leading blanks and trailing blanks or carriage returns. Nothing when
// the label is empty or missing, no line end follows it, or the value is too long; the parser
// then stores the empty value.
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
