// Showing and hiding the skin's layouts, and with them which parameters the write-back takes:
// only active parameters on shown tabs are written, so a field the user cannot see is never
// sent to the terminal.
//
// UI thread only, inside the handling of a refresh code.
#pragma once

#include <functional>
#include <string>

#include "catalogue/param_controls.h"
#include "catalogue/param_rec.h"

namespace catalogue {

// What the layouts act on: the window's controls, its parameters, the `shown` flag of its
// "IOTab" entry, and the posting of a refresh code (argument 0) to the window. A posted code is
// handled after the current one, never inside it.
struct LayoutTarget {
    ParamControls& controls;
    ParamMap& params;
    bool& ioTabShown;
    std::function<void(int code)> postRefresh;
};

// Shows or hides the control of that name and sets the `active` flag of every parameter that its
// layout row holds to the new visibility. Shown, a row with a refresh code posts it; hidden, a
// row's further parameters are made inactive too. A name the skin lacks changes nothing at all;
// a name no row has only changes the control's visibility.
void SetLayoutVisible(LayoutTarget& target, std::string name, bool show);

// The I/O tab is shown while at least one of "I/O1 control" to "I/O3 control" shows "None" (a
// line the activation settings leave to the I/O tab); its header and flag follow. When any of
// the three drop-downs is missing nothing changes.
void UpdateIOTab(LayoutTarget& target);

}  // namespace catalogue
