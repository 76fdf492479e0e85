// Controls that hold other controls, and the layouts that place them.
#pragma once

#include <vector>

#include "toolkit/control.h"

namespace toolkit {

class IContainerUI {
  public:
    virtual ~IContainerUI() = default;
    virtual int GetCount() const = 0;
    // Null when index is out of range.
    virtual CControlUI* GetItemAt(int index) const = 0;
    // -1 when control is not an item of this container.
    virtual int GetItemIndex(CControlUI* control) const = 0;
    // Takes ownership. False (and the caller keeps it) for null, for a control that already has
    // a container, and for this container or one above it.
    virtual bool Add(CControlUI* control) = 0;
    virtual bool AddAt(CControlUI* control, int index) = 0;
    // Remove and free.
    virtual bool Remove(CControlUI* control) = 0;
    virtual bool RemoveAt(int index) = 0;
    virtual void RemoveAll() = 0;
};

// How a container places its visible items inside its inset area (toolkit/layout.h).
enum class LayoutKind {
    Stack,       // each item over the whole area (fixed sizes kept, from the top left)
    Vertical,    // top to bottom
    Horizontal,  // left to right
    None,        // items are not placed (a combo's list items)
};

class CContainerUI : public CControlUI, public IContainerUI {
  public:
    CContainerUI() = default;
    ~CContainerUI() override;  // frees the items

    std::string_view GetClass() const override;

    int GetCount() const override { return static_cast<int>(items_.size()); }
    CControlUI* GetItemAt(int index) const override;
    int GetItemIndex(CControlUI* control) const override;
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control) override;
    bool RemoveAt(int index) override;
    void RemoveAll() override;

    // Inner margin: left, top, right, bottom.
    const RECT& GetInset() const { return inset_; }
    void SetInset(const RECT& inset);
    // Gap between neighbouring visible items of a vertical or horizontal layout.
    int GetChildPadding() const { return childPadding_; }
    void SetChildPadding(int padding);

    virtual LayoutKind GetLayoutKind() const { return LayoutKind::Stack; }

  protected:
    // Hooks for the kinds that keep a current item: called after an item came in at index (and
    // the observer heard of it), after the item at index went out (it is already freed), and
    // after RemoveAll.
    virtual void ItemAdded(int /*index*/) {}
    virtual void ItemRemoved(int /*index*/) {}
    virtual void AllItemsRemoved() {}

  private:
    friend class CControlUI;
    // A direct delete of an item: take it out of the list without freeing it.
    void Forget(CControlUI* control);

    std::vector<CControlUI*> items_;
    RECT inset_{};
    int childPadding_ = 0;
};

class CVerticalLayoutUI : public CContainerUI {
  public:
    // The strip at the right of a scrolling layout's inner area that its scroll bar takes while
    // the content is taller than the layout.
    static constexpr int kScrollBarWidth = 14;

    std::string_view GetClass() const override;
    LayoutKind GetLayoutKind() const override { return LayoutKind::Vertical; }

    // With a vertical scroll bar the items keep their natural heights (toolkit/layout.h), and
    // the content scrolls when it is taller than the layout. Switching it off scrolls back to the
    // top.
    bool IsVScrollBarEnabled() const { return vscroll_; }
    void EnableVScrollBar(bool enable = true);
    // How far the content is scrolled up, in pixels: 0 to GetScrollRange(). SetScrollPos clamps
    // to that range and moves the items on the next layout.
    int GetScrollPos() const { return scrollPos_; }
    void SetScrollPos(int pos);
    // How far the content can scroll: its height less the layout's inner height, 0 when it fits
    // or without a scroll bar. Brought up to date first, like GetPos.
    int GetScrollRange() const;
    // Where the items show, in client coordinates: the inner area, less the scroll bar's strip
    // while there is something to scroll. Items are clipped to it. As the last layout left it.
    const RECT& GetViewRect() const { return view_; }
    // The layout engine's: the range and view of the new layout; the position is clamped to it.
    void SetScrollExtent(int range, const RECT& view);

  private:
    bool vscroll_ = false;
    int scrollPos_ = 0;
    int scrollRange_ = 0;
    RECT view_{};
};

class CHorizontalLayoutUI : public CContainerUI {
  public:
    std::string_view GetClass() const override;
    LayoutKind GetLayoutKind() const override { return LayoutKind::Horizontal; }
};

// A framed vertical layout; its text is the frame's title (the skin's inset leaves room for it).
class CGroupBoxUI : public CVerticalLayoutUI {
  public:
    std::string_view GetClass() const override;
};

}  // namespace toolkit
