// The layout engine: places a control and its subtree inside a rectangle.
//
// A vertical layout gives each visible item with a fixed height that height and shares what is
// left equally among the others (the first ones get the odd pixels); an item's width is its
// fixed width or the whole inner width. A horizontal layout does the same across. An item's
// padding is kept around it, the container's inset inside the container, and childpadding
// between neighbouring visible items. Stacked containers (Container, TabLayout) give each
// visible item the whole inner area, or its fixed size from the top left. Hidden items take no
// room and keep their old position. No size goes below 0; what does not fit runs over the end.
#pragma once

#include "toolkit/control.h"

namespace toolkit {

void LayoutControl(CControlUI& control, const RECT& rc);

// The topmost visible control of the subtree whose position holds pt (later items lie over
// earlier ones), or null.
CControlUI* ControlAt(CControlUI& control, POINT pt);

}  // namespace toolkit
