#include "toolkit/layout.h"

#include <algorithm>
#include <vector>

#include "toolkit/container.h"

namespace toolkit {
namespace {

int Width(const RECT& rc) {
    return rc.right - rc.left;
}
int Height(const RECT& rc) {
    return rc.bottom - rc.top;
}

RECT Deflate(const RECT& rc, const RECT& by) {
    RECT inner{rc.left + by.left, rc.top + by.top, rc.right - by.right, rc.bottom - by.bottom};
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

int Gaps(const std::vector<CControlUI*>& items, int gap) {
    return gap * static_cast<int>(items.size() > 0 ? items.size() - 1 : 0);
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
int NaturalContent(const std::vector<CControlUI*>& items, const std::vector<int>& heights,
                   int gap) {
    int used = Gaps(items, gap);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Span s = MainSpan(*items[i], true);
        used += s.before + s.after + heights[i];
    }
    return used;
}

// natural: the heights the items start from in a scrolling layout (NaturalHeights); null, their
// fixed sizes.
void LayoutLinear(const std::vector<CControlUI*>& items, const RECT& inner, int gap, bool vertical,
                  const std::vector<int>* natural = nullptr) {
    const int length = vertical ? Height(inner) : Width(inner);
    const int cross = vertical ? Width(inner) : Height(inner);
    const auto base = [&](std::size_t i, const Span& s) {
        return natural != nullptr ? (*natural)[i] : s.fixed;
    };
    int used = Gaps(items, gap);
    int flexible = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Span s = MainSpan(*items[i], vertical);
        used += s.before + s.after + base(i, s);
        if (s.fixed == 0) ++flexible;
    }
    const int rest = std::max(0, length - used);
    const int share = flexible > 0 ? rest / flexible : 0;
    int odd = flexible > 0 ? rest % flexible : 0;

    int at = vertical ? inner.top : inner.left;
    for (std::size_t i = 0; i < items.size(); ++i) {
        CControlUI* item = items[i];
        const Span s = MainSpan(*item, vertical);
        int size = base(i, s);
        if (s.fixed == 0) {
            size += share;
            if (odd > 0) {
                ++size;
                --odd;
            }
        }
        const Span c = CrossSpan(*item, vertical);
        const int crossSize = c.fixed > 0 ? c.fixed : std::max(0, cross - c.before - c.after);
        const int start = at + s.before;
        const int crossStart = (vertical ? inner.left : inner.top) + c.before;
        RECT rc = vertical ? RECT{crossStart, start, crossStart + crossSize, start + size}
                           : RECT{start, crossStart, start + size, crossStart + crossSize};
        LayoutControl(*item, rc);
        at = start + size + s.after + gap;
    }
}

void LayoutStack(const std::vector<CControlUI*>& items, const RECT& inner) {
    for (CControlUI* item : items) {
        const RECT& p = item->GetPadding();
        const int w = item->GetFixedWidth() > 0 ? item->GetFixedWidth()
                                                : std::max(0, Width(inner) - p.left - p.right);
        const int h = item->GetFixedHeight() > 0 ? item->GetFixedHeight()
                                                 : std::max(0, Height(inner) - p.top - p.bottom);
        const int x = inner.left + p.left;
        const int y = inner.top + p.top;
        LayoutControl(*item, RECT{x, y, x + w, y + h});
    }
}

// A scrolling layout: items at their natural heights, shifted up by the scroll position.
void LayoutScrolling(CVerticalLayoutUI& layout, const std::vector<CControlUI*>& items,
                     const RECT& inner) {
    const int gap = layout.GetChildPadding();
    const std::vector<int> heights = NaturalHeights(items);
    const int content = NaturalContent(items, heights, gap);
    const int range = std::max(0, content - Height(inner));
    RECT view = inner;
    if (range > 0) {
        view.right = std::max(view.left, view.right - CVerticalLayoutUI::kScrollBarWidth);
    }
    layout.SetScrollExtent(range, view);
    const int shift = layout.GetScrollPos();
    LayoutLinear(items, RECT{view.left, view.top - shift, view.right, view.bottom - shift}, gap,
                 true, &heights);
}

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
    int content = 0;
    if (container->GetLayoutKind() == LayoutKind::Vertical) {
        content = NaturalContent(items, NaturalHeights(items), container->GetChildPadding());
    } else {
        // Side by side or stacked: the tallest item.
        for (const CControlUI* item : items) {
            const RECT& p = item->GetPadding();
            content = std::max(content, p.top + NaturalHeight(*item) + p.bottom);
        }
    }
    return inset.top + content + inset.bottom;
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
