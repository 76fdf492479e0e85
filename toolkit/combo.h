// Drop-down lists and their items.
#pragma once

#include "toolkit/container.h"

namespace toolkit {

class CComboUI;

// One item of a combo's list; its text is what the combo shows when it is selected.
class CListLabelElementUI : public CControlUI {
  public:
    std::string_view GetClass() const override;
    // The combo that holds it, or null.
    CComboUI* GetOwner() const;
    bool IsSelected() const;
    // The skin's selected="true": selected in its combo now, or once it is added to one.
    void SelectFromSkin();

  private:
    friend class CComboUI;
    bool selectWhenAdded_ = false;  // the skin's selected="true"
};

class CComboUI : public CContainerUI {
  public:
    std::string_view GetClass() const override;
    LayoutKind GetLayoutKind() const override { return LayoutKind::None; }

    // The selected item's text; empty when none is selected.
    const std::string& GetText() const override;
    // -1 when no item is selected.
    int GetCurSel() const { return curSel_; }
    // index equal to the current selection: nothing. Below 0: the selection is cleared, with no
    // notification. At or past the count: the last item (none when the list is empty). A change
    // to an item raises "itemselect" (wParam the new index, lParam the old) before the call
    // returns; takeFocus moves the focus here first. True when an item is selected afterwards.
    bool SelectItem(int index, bool takeFocus = false);

  protected:
    // Keeps the selection on the same item when others come and go; the selected item's removal
    // clears it (no notification).
    void ItemAdded(int index) override;
    void ItemRemoved(int index) override;
    void AllItemsRemoved() override;

  private:
    void ClearSelection();
    int curSel_ = -1;
};

}  // namespace toolkit
