// The terminal's fixed set of parameters.
#pragma once

#include "catalogue/param_rec.h"

namespace catalogue {

// Registers all 179 parameters in `params` (meant for an empty map) and makes "LORA ver" inactive:
// it only carries the LoRa version text, which is never written back.
void BuildParamTable(ParamMap& params);

}  // namespace catalogue
