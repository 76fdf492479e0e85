#include "toolkit/layout.h"

#include <algorithm>
#include <vector>

#include "toolkit/container.h"

namespace toolkit {
namespace {

// Sums of sizes, margins and gaps are made in 64 bits: the markup keeps each length small, but
// a layout may hold any number of items and controls may be given any int from code.
using Wide = long long;

// The coordinates a layout hands out lie far outside any screen, yet the distance between two of
// them still fits an int.
constexpr Wide kFar = (1 << 30) - 1;

int Coordinate(Wide v) {
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

Wide Width(const RECT& rc) {
    return Wide{rc.right} - rc.left;
}
Wide Height(const RECT& rc) {
    return Wide{rc.bottom} - rc.top;
}

RECT Deflate(const RECT& rc, const RECT& by) {
    RECT inner{Coordinate(Wide{rc.left} + by.left), Coordinate(Wide{rc.top} + by.top),
               Coordinate(Wide{rc.right} - by.right), Coordinate(Wide{rc.bottom} - by.bottom)};
    inner.right = std::max(inner.right, inner.left);
    inner.bottom = std::max(inner.bottom, inner.top);
    return inner;
}

// One axis of a linear layout: the fixed size, the padding before and after.
struct Span {
    int fixed;
    int before;
    int after;
};

Span MainSpan(const CControlUI& c, bool vertical) {
    const RECT& p = c.GetPadding();
    return vertical ? Span{c.GetFixedHeight(), p.top, p.bottom}
                    : Span{c.GetFixedWidth(), p.left, p.right};
}

Span CrossSpan(const CControlUI& c, bool vertical) {
    const RECT& p = c.GetPadding();
    return vertical ? Span{c.GetFixedWidth(), p.left, p.right}
                    : Span{c.GetFixedHeight(), p.top, p.bottom};
}

// The items that take part in a layout: hidden ones take no room.
std::vector<CControlUI*> VisibleItems(const CContainerUI& container) {
    std::vector<CControlUI*> items;
    items.reserve(static_cast<std::size_t>(container.GetCount()));
    for (int i = 0; i < container.GetCount(); ++i) {
        CControlUI* item = container.GetItemAt(i);
        if (item->IsSelfVisible()) items.push_back(item);
    }
    return items;
}

Wide Gaps(const std::vector<CControlUI*>& items, int gap) {
    return Wide{gap} * static_cast<Wide>(items.size() > 0 ? items.size() - 1 : 0);
}

// The heights that the items of a scrolling layout start from before the rest is shared: the
// fixed height, else the natural one. Measured once per layout, as it walks each item's subtree.
std::vector<int> NaturalHeights(const std::vector<CControlUI*>& items) {
    std::vector<int> heights;
    heights.reserve(items.size());
    for (const CControlUI* item : items) heights.push_back(NaturalHeight(*item));
    return heights;
}

// What the items need along a vertical layout, given the heights they start from.
Wide NaturalContent(const std::vector<CControlUI*>& items, const std::vector<int>& heights,
                    int gap) {
    Wide used = Gaps(items, gap);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Span s = MainSpan(*items[i], true);
        used += Wide{s.before} + s.after + heights[i];
    }
    return used;
}

// An amount shared among a count of items, the first ones getting the odd pixels.
class Shares {
  public:
    Shares(Wide amount, Wide count)
        : each_(count > 0 ? amount / count : 0), odd_(count > 0 ? amount % count : 0) {}
    Wide Next() { return each_ + (odd_-- > 0 ? 1 : 0); }

  private:
    Wide each_;
    Wide odd_;
};

// natural: the heights the items start from in a scrolling layout (NaturalHeights); null, their
// fixed sizes. shift: how far the items are moved back along the layout (a scroll position).
void LayoutLinear(const std::vector<CControlUI*>& items, const RECT& inner, int gap, bool vertical,
                  const std::vector<int>* natural = nullptr, int shift = 0) {
    const Wide length = vertical ? Height(inner) : Width(inner);
    const Wide cross = vertical ? Width(inner) : Height(inner);
    const auto base = [&](std::size_t i, const Span& s) {
        return natural != nullptr ? (*natural)[i] : s.fixed;
    };
    // A fixed size longer than the whole layout cannot be meant: such an item gives way and takes
    // only the room the others leave, so that they stay in sight (a scrolling layout scrolls).
    const auto givesWay = [&](const Span& s) { return natural == nullptr && s.fixed > length; };
    Wide used = Gaps(items, gap);
    Wide flexible = 0;
    Wide giving = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Span s = MainSpan(*items[i], vertical);
        used += Wide{s.before} + s.after;
        if (givesWay(s)) {
            ++giving;
        } else {
            used += base(i, s);
        }
        if (s.fixed == 0) ++flexible;
    }
    const Wide rest = std::max<Wide>(0, length - used);
    Shares given(rest, giving);
    Shares shared(giving > 0 ? 0 : rest, flexible);

    Wide at = Wide{vertical ? inner.top : inner.left} - shift;
    for (std::size_t i = 0; i < items.size(); ++i) {
        CControlUI* item = items[i];
        const Span s = MainSpan(*item, vertical);
        Wide size = base(i, s);
        if (givesWay(s)) {
            size = given.Next();
        } else if (s.fixed == 0) {
            size += shared.Next();
        }
        const Span c = CrossSpan(*item, vertical);
        const Wide crossSize =
            c.fixed > 0 ? c.fixed : std::max<Wide>(0, cross - c.before - c.after);
        const Wide start = at + s.before;
        const Wide crossStart = Wide{vertical ? inner.left : inner.top} + c.before;
        const int from = Coordinate(start);
        const int to = Coordinate(start + size);
        const int crossFrom = Coordinate(crossStart);
        const int crossTo = Coordinate(crossStart + crossSize);
        RECT rc =
            vertical ? RECT{crossFrom, from, crossTo, to} : RECT{from, crossFrom, to, crossTo};
        LayoutControl(*item, rc);
        at = start + size + s.after + gap;
    }
}

void LayoutStack(const std::vector<CControlUI*>& items, const RECT& inner) {
    for (CControlUI* item : items) {
        const RECT& p = item->GetPadding();
        const Wide w = item->GetFixedWidth() > 0
                           ? item->GetFixedWidth()
                           : std::max<Wide>(0, Width(inner) - p.left - p.right);
        const Wide h = item->GetFixedHeight() > 0
                           ? item->GetFixedHeight()
                           : std::max<Wide>(0, Height(inner) - p.top - p.bottom);
        const Wide x = Wide{inner.left} + p.left;
        const Wide y = Wide{inner.top} + p.top;
        LayoutControl(*item,
                      RECT{Coordinate(x), Coordinate(y), Coordinate(x + w), Coordinate(y + h)});
    }
}

// A scrolling layout: items at their natural heights, shifted up by the scroll position.
void LayoutScrolling(CVerticalLayoutUI& layout, const std::vector<CControlUI*>& items,
                     const RECT& inner) {
    const int gap = layout.GetChildPadding();
    const std::vector<int> heights = NaturalHeights(items);
    const Wide content = NaturalContent(items, heights, gap);
    const int range = Coordinate(std::max<Wide>(0, content - Height(inner)));
    RECT view = inner;
    if (range > 0) {
        view.right = std::max(view.left, view.right - CVerticalLayoutUI::kScrollBarWidth);
    }
    layout.SetScrollExtent(range, view);
    LayoutLinear(items, view, gap, true, &heights, layout.GetScrollPos());
}

// The right and bottom edges are outside, so two items that share an edge never both hold a point
// on it, and an empty rectangle holds none.
bool Holds(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace

void LayoutControl(CControlUI& control, const RECT& rc) {
    control.SetPos(rc);
    auto* container = dynamic_cast<CContainerUI*>(&control);
    if (container == nullptr || container->GetLayoutKind() == LayoutKind::None) return;
    const std::vector<CControlUI*> items = VisibleItems(*container);
    const RECT inner = Deflate(rc, container->GetInset());
    switch (container->GetLayoutKind()) {
        case LayoutKind::Vertical:
            if (auto* layout = dynamic_cast<CVerticalLayoutUI*>(container);
                layout != nullptr && layout->IsVScrollBarEnabled()) {
                LayoutScrolling(*layout, items, inner);
            } else {
                LayoutLinear(items, inner, container->GetChildPadding(), true);
            }
            break;
        case LayoutKind::Horizontal:
            LayoutLinear(items, inner, container->GetChildPadding(), false);
            break;
        case LayoutKind::Stack:
        case LayoutKind::None:
            LayoutStack(items, inner);
            break;
    }
}

int NaturalHeight(const CControlUI& control) {
    if (control.GetFixedHeight() > 0) return control.GetFixedHeight();
    const auto* container = dynamic_cast<const CContainerUI*>(&control);
    if (container == nullptr || container->GetLayoutKind() == LayoutKind::None) {
        return control.GetClass() == "ControlUI" ? 0 : kMinNaturalHeight;
    }
    const std::vector<CControlUI*> items = VisibleItems(*container);
    const RECT& inset = container->GetInset();
    Wide content = 0;
    if (container->GetLayoutKind() == LayoutKind::Vertical) {
        content = NaturalContent(items, NaturalHeights(items), container->GetChildPadding());
    } else {
        // Side by side or stacked: the tallest item.
        for (const CControlUI* item : items) {
            const RECT& p = item->GetPadding();
            content = std::max(content, Wide{p.top} + NaturalHeight(*item) + p.bottom);
        }
    }
    return Coordinate(Wide{inset.top} + content + inset.bottom);
}

CControlUI* ControlAt(CControlUI& control, POINT pt) {
    // Positions as the last layout left them; the caller brings the layout up to date.
    if (!control.IsSelfVisible()) return nullptr;
    if (!Holds(control.GetPos(), pt)) return nullptr;
    auto* container = dynamic_cast<CContainerUI*>(&control);
    if (auto* layout = dynamic_cast<CVerticalLayoutUI*>(container);
        layout != nullptr && layout->IsVScrollBarEnabled() && !Holds(layout->GetViewRect(), pt)) {
        return &control;  // the items are clipped away here
    }
    if (container != nullptr && container->GetLayoutKind() != LayoutKind::None) {
        for (int i = container->GetCount() - 1; i >= 0; --i) {
            if (CControlUI* hit = ControlAt(*container->GetItemAt(i), pt)) return hit;
        }
    }
    return &control;
}

}  // namespace toolkit
