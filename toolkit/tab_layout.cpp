#include "toolkit/tab_layout.h"

#include "toolkit/notify.h"
#include "toolkit/observer.h"
#include "toolkit/paint_manager.h"

namespace toolkit {

std::string_view CTabLayoutUI::GetClass() const {
    return "TabLayoutUI";
}

void CTabLayoutUI::SelectFromSkin(int index) {
    if (index < 0) return;
    if (index < GetCount()) {
        SelectItem(index);
    } else {
        curSel_ = index;  // pages still to come
    }
}

int CTabLayoutUI::GetCurSel() const {
    return curSel_ < GetCount() ? curSel_ : -1;
}

bool CTabLayoutUI::SelectItem(int index) {
    if (index < 0 || index >= GetCount() || index == curSel_) return false;
    const int old = GetCurSel();
    curSel_ = index;
    ShowOnly(index);
    if (IControlObserver* observer = Observer()) observer->OnSelectionChanged(*this);
    if (CPaintManagerUI* manager = GetManager())
        manager->SendNotify(this, kNotifyTabSelect, static_cast<WPARAM>(index), old);
    return true;
}

void CTabLayoutUI::ShowOnly(int index) {
    for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetVisible(i == index);
}

// With three pages and curSel_ 1, an insert at 0 moves curSel_ to 2. A curSel_ past the old pages
// is not shifted, so it still picks the page later added at that index.
void CTabLayoutUI::ItemAdded(int index) {
    const bool hadCurrent = curSel_ < GetCount() - 1;
    if (hadCurrent && index <= curSel_) ++curSel_;
    GetItemAt(index)->SetVisible(index == curSel_);
}

void CTabLayoutUI::ItemRemoved(int index) {
    if (index < curSel_) {
        --curSel_;
        return;
    }
    if (index != curSel_) return;
    // Removing the last of three pages leaves a count of 2, so curSel_ goes from 2 to 1.
    if (curSel_ >= GetCount()) curSel_ = GetCount() > 0 ? GetCount() - 1 : 0;
    ShowOnly(curSel_);
    if (IControlObserver* observer = Observer()) observer->OnSelectionChanged(*this);
}

void CTabLayoutUI::AllItemsRemoved() {
    curSel_ = 0;
}

}  // namespace toolkit
