// The four texts of a DIO line whose meaning depends on the line's data format (query command,
// output control result, high and low level information): while the data-format drop-down shows
// another format than the stored one they are emptied for the user to enter anew, and when it
// shows the stored format again they get their stored values back.
//
// UI thread only; reads `params`, changes only the texts of the four controls.
#pragma once

#include <string>

#include "catalogue/param_controls.h"
#include "catalogue/param_rec.h"

namespace catalogue {

// One run for one line: whether the drop-down differs from the stored format, for every text.
struct DioFormatRun {
    ParamControls& controls;
    const ParamMap& params;
    bool changed = false;

    // Sets the control of that name to the empty text when `changed`, else to the parameter's
    // stored value; a name without both a control and a parameter is passed over.
    void FillControlFromParam(const std::string& name);
};

// Line n (1 to 3; any other number names no parameter, so nothing changes). The drop-down's
// selection index is compared with the stored value, which is the index of the chosen item. A
// missing drop-down or data-format parameter counts as unchanged: the texts are restored.
void OnDioDataFormat(ParamControls& controls, const ParamMap& params, int n);

}  // namespace catalogue
