#include "toolkit/combo.h"

#include "toolkit/notify.h"
#include "toolkit/observer.h"
#include "toolkit/paint_manager.h"

namespace toolkit {

std::string_view CListLabelElementUI::GetClass() const {
    return "ListLabelElementUI";
}

void CListLabelElementUI::SelectFromSkin() {
    if (CComboUI* owner = GetOwner()) {
        owner->SelectItem(owner->GetItemIndex(this));
    } else {
        selectWhenAdded_ = true;
    }
}

CComboUI* CListLabelElementUI::GetOwner() const {
    return dynamic_cast<CComboUI*>(GetParent());
}

bool CListLabelElementUI::IsSelected() const {
    const CComboUI* owner = GetOwner();
    return owner != nullptr && owner->GetCurSel() >= 0 &&
           owner->GetItemAt(owner->GetCurSel()) == this;
}

std::string_view CComboUI::GetClass() const {
    return "ComboUI";
}

const std::string& CComboUI::GetText() const {
    // Static, because the returned reference must outlive the call.
    static const std::string kNone;
    const CControlUI* item = GetItemAt(curSel_);
    return item != nullptr ? item->GetText() : kNone;
}

bool CComboUI::SelectItem(int index, bool takeFocus) {
    if (index == curSel_) return curSel_ >= 0;
    if (index < 0) {
        ClearSelection();
        return false;
    }
    if (GetCount() == 0) return false;
    if (index >= GetCount()) index = GetCount() - 1;
    // Clamping can land on the current item: with three items and 2 selected, index 7 becomes 2
    // and nothing is raised.
    if (index == curSel_) return true;
    const int old = curSel_;
    curSel_ = index;
    if (IControlObserver* observer = Observer()) observer->OnSelectionChanged(*this);
    if (takeFocus) SetFocus();
    if (CPaintManagerUI* manager = GetManager())
        manager->SendNotify(this, kNotifyItemSelect, static_cast<WPARAM>(index), old);
    return true;
}

void CComboUI::ClearSelection() {
    if (curSel_ < 0) return;
    curSel_ = -1;
    if (IControlObserver* observer = Observer()) observer->OnSelectionChanged(*this);
}

void CComboUI::ItemAdded(int index) {
    // Shifted before any new selection, so the old index reported by SelectItem already counts the
    // inserted item.
    if (curSel_ >= index) ++curSel_;
    auto* item = dynamic_cast<CListLabelElementUI*>(GetItemAt(index));
    if (item != nullptr && item->selectWhenAdded_) {
        item->selectWhenAdded_ = false;
        SelectItem(index);
    }
}

void CComboUI::ItemRemoved(int index) {
    if (index == curSel_) {
        ClearSelection();
    } else if (index < curSel_) {
        --curSel_;
    }
}

void CComboUI::AllItemsRemoved() {
    ClearSelection();
}

}  // namespace toolkit
