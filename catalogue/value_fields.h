// Stored values into parameter edits and edited texts back into values: the edit shows the
// value's bytes in the coding they call for (value_coding.h), and its text goes back to bytes in
// that same coding, so that what the user did not touch stays byte for byte as it was.
//
// UI thread only.
#pragma once

#include <optional>
#include <string>

#include "catalogue/param_controls.h"

namespace catalogue {

// Sets the edit of that name to the text of value and remembers the coding; a missing control
// is skipped.
void ShowValue(ParamControls& controls, const std::string& name, const std::string& value);

// The bytes that the edit's text stands for, in the coding it was last shown in; nullopt when
// the text holds a character that coding cannot hold.
std::optional<std::string> EditedValue(const ParamControls& controls, const std::string& name);

}  // namespace catalogue
