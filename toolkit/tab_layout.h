// Pages stacked in one place, one of them shown.
#pragma once

#include "toolkit/container.h"

namespace toolkit {

class CTabLayoutUI : public CContainerUI {
  public:
    std::string_view GetClass() const override;

    // The selected page; -1 when there is none (no pages).
    int GetCurSel() const;
    // Shows page index and hides every other page; raises "tabselect" (wParam the new index,
    // lParam the old). The current page, or an index out of range: nothing, false.
    bool SelectItem(int index);
    // The skin's selectedid: selects page index now, or once that page has been added.
    void SelectFromSkin(int index);

  protected:
    // A page added is shown only when it is the selected one; removing the selected page selects
    // the one that takes its place (or the one before), without notification.
    void ItemAdded(int index) override;
    void ItemRemoved(int index) override;
    void AllItemsRemoved() override;

  private:
    void ShowOnly(int index);
    int curSel_ = 0;  // may be past the pages while they are being added (the skin's selectedid)
};

}  // namespace toolkit
