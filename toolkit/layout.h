// The layout engine: places a control and its subtree inside a rectangle.
//
// A vertical layout gives each visible item with a fixed height that height and shares what is
// left equally among the others (the first ones get the odd pixels); an item's width is its
// fixed width or the whole inner width. A horizontal layout does the same across. An item's
// padding is kept around it, the container's inset inside the container, and childpadding
// between neighbouring visible items. Stacked containers (Container, TabLayout) give each
// visible item the whole inner area, or its fixed size from the top left. Hidden items take no
// room and keep their old position. No size goes below 0; what does not fit runs over the end,
// except that a fixed size longer than the layout's whole inner length gives way: such items
// share only what the others leave. Whatever the sizes, no sum overflows: positions stop far out
// (at 2^30 - 1) either way.
//
// A vertical layout with a scroll bar (CVerticalLayoutUI::EnableVScrollBar) gives each visible
// item at least its natural height: its fixed height, else what its own visible content needs
// (inset, items, their padding and gaps), else kMinNaturalHeight (0 for a plain ControlUI, a
// spacer). Room left over is shared among the items without a fixed height as above. Content
// taller than the layout scrolls: the items are shifted up by the scroll position, their width
// leaves the scroll bar's strip free, and they show only inside the layout's view rectangle.
#pragma once

#include "toolkit/control.h"

namespace toolkit {

// The natural height of a control without a fixed height and without content to measure.
constexpr int kMinNaturalHeight = 24;

void LayoutControl(CControlUI& control, const RECT& rc);

// The height control needs in a scrolling layout, without its padding.
int NaturalHeight(const CControlUI& control);

// The topmost visible control of the subtree whose position holds pt (later items lie over
// earlier ones), or null. Items of a scrolling layout are found only inside its view rectangle.
CControlUI* ControlAt(CControlUI& control, POINT pt);

}  // namespace toolkit
