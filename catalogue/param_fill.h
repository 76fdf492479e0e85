// Stored parameter values into the window's controls: the terminal's text form turned into each
// control's state.
#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue/param_controls.h"
#include "catalogue/param_rec.h"

namespace catalogue {

// Indices of the optional tabs in the window's tab table.
inline constexpr std::int32_t kLoraTabGroup = 7;
inline constexpr std::int32_t kZigbeeTabGroup = 8;
inline constexpr std::int32_t kGpsTabGroup = 9;
inline constexpr std::int32_t kNoOptionalTab = -1;

// The one optional tab a device type shows: LoRa when it holds "-L", else ZigBee when it holds
// "-Z", else GPS when it holds "K3m24" (case-sensitive); kNoOptionalTab for anything else.
std::int32_t OptionalTabFor(std::string_view deviceType);

// Puts every parameter's stored value into its control, in name order and whatever its active
// flag or tab: drop-downs by their conversion, edits show the value's text in the coding its
// bytes call for (value_fields.h), the three transmit channels set their switches. A control the
// skin lacks is passed over. Selecting a drop-down item notifies the window before the select
// returns, so the window's refresh codes queue up in this order. Reads params only.
void FillParamControls(const ParamMap& params, ParamControls& controls);

}  // namespace catalogue
