// Changed controls back to the terminal: each control's state turned into the terminal's text
// form and queued as a write when it differs from the stored value.
#pragma once

#include <cstddef>
#include <string>

#include "catalogue/listing_parser.h"
#include "catalogue/param_controls.h"
#include "catalogue/param_rec.h"
#include "catalogue/write_back_host.h"

namespace catalogue {

// Language.ini: the log lines of values that are not written, each followed by the parameter's
// name: one holding a line break, one too long for the terminal's listing, and an edit holding a
// character that its coding cannot hold.
inline constexpr const char* kRefusedSection = "QueueChangedParams";
inline constexpr const char* kLineBreakKey = "LineBreak";
inline constexpr const char* kTooLongKey = "TooLong";
inline constexpr const char* kNotInCodePageKey = "NotInCodePage";

// The longest value the terminal lists back, in bytes; a longer one would be lost at the next
// "Load".
inline constexpr std::size_t kLongestValue = kMaxValueLength;

// Walks params in name order and, for every active parameter on a shown tab, reads its control,
// converts it and hands the text to QueueParamSave; some drop-downs also write the DIO work mode
// they imply. A drop-down without a selection writes nothing (but a DIO work mode, which writes
// "0"); an edit's text goes back in the coding it was shown in (value_fields.h). A control the
// skin lacks is passed over. Changes no stored value.
void QueueChangedParams(const ParamMap& params, const ParamControls& controls, WriteBackHost& host);

// Queues the write of text to the entry unless text has the same bytes as its stored value. A
// text holding a carriage return or a line feed is not written: the terminal would take the
// rest as a command of its own. Nor is one longer than kLongestValue: the terminal's listing
// would drop it, and a cut one is not what the user wrote. The log names the parameter then
// (never the text: it may be a password), and nothing is queued for it.
void QueueParamSave(const ParamMap::value_type& entry, const std::string& text,
                    WriteBackHost& host);

// Whether the switch control is on: its background image path holds "enable". A missing control
// is off.
bool IsSwitchEnabled(const ParamControls& controls, const std::string& name);

}  // namespace catalogue
