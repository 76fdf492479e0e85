#include "toolkit/container.h"

#include <algorithm>

#include "toolkit/observer.h"
#include "toolkit/paint_manager.h"

namespace toolkit {

CContainerUI::~CContainerUI() {
    std::vector<CControlUI*> items;
    // With the list emptied and each parent_ cleared, an item's destructor does not call back into
    // this half-destroyed container.
    items.swap(items_);
    for (CControlUI* item : items) {
        item->parent_ = nullptr;
        delete item;
    }
}

std::string_view CContainerUI::GetClass() const {
    return "ContainerUI";
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == control) return static_cast<int>(i);
    }
    return -1;
}

bool CContainerUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
    if (control == nullptr || control->parent_ != nullptr || control->manager_ != nullptr)
        return false;
    if (index < 0 || index > GetCount()) return false;
    // Adding this container or an ancestor would close a loop, and the walks along parent_ would
    // never end.
    for (const CControlUI* c = this; c != nullptr; c = c->parent_) {
        if (c == control) return false;
    }
    items_.insert(items_.begin() + index, control);
    control->parent_ = this;
    if (CPaintManagerUI* manager = GetManager()) {
        // Attached before the observer and the hook run, so that a combo's ItemAdded can already
        // send its notification.
        manager->AttachTree(control);
        if (IControlObserver* observer = manager->GetObserver())
            observer->OnItemAdded(*this, *control, index);
    }
    ItemAdded(index);
    NeedLayout();
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    const int index = GetItemIndex(control);
    return index >= 0 && RemoveAt(index);
}

bool CContainerUI::RemoveAt(int index) {
    CControlUI* item = GetItemAt(index);
    if (item == nullptr) return false;
    if (IControlObserver* observer = Observer()) observer->OnItemRemoved(*this, *item, index);
    items_.erase(items_.begin() + index);
    item->parent_ = nullptr;
    delete item;
    ItemRemoved(index);
    NeedLayout();
    return true;
}

void CContainerUI::RemoveAll() {
    if (items_.empty()) return;
    if (IControlObserver* observer = Observer()) {
        // Reported from last to first, so an observer that drops its entries one by one finds each
        // index still valid: 2, 1, 0.
        for (int i = GetCount() - 1; i >= 0; --i) observer->OnItemRemoved(*this, *GetItemAt(i), i);
    }
    std::vector<CControlUI*> items;
    items.swap(items_);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        (*it)->parent_ = nullptr;
        delete *it;
    }
    AllItemsRemoved();
    NeedLayout();
}

// The control is already being destroyed here, so its pointer is only compared, not followed.
void CContainerUI::Forget(CControlUI* control) {
    const int index = GetItemIndex(control);
    if (index < 0) return;
    items_.erase(items_.begin() + index);
    ItemRemoved(index);
    NeedLayout();
}

void CContainerUI::SetInset(const RECT& inset) {
    if (inset.left == inset_.left && inset.top == inset_.top && inset.right == inset_.right &&
        inset.bottom == inset_.bottom)
        return;
    inset_ = inset;
    AttributeChanged("inset");
}

void CContainerUI::SetChildPadding(int padding) {
    if (padding < 0 || padding == childPadding_) return;
    childPadding_ = padding;
    AttributeChanged("childpadding");
}

std::string_view CVerticalLayoutUI::GetClass() const {
    return "VerticalLayoutUI";
}
void CVerticalLayoutUI::EnableVScrollBar(bool enable) {
    if (enable == vscroll_) return;
    vscroll_ = enable;
    if (!enable) {
        scrollPos_ = 0;
        scrollRange_ = 0;
    }
    AttributeChanged("vscrollbar");
}

void CVerticalLayoutUI::SetScrollPos(int pos) {
    pos = std::clamp(pos, 0, GetScrollRange());
    if (pos == scrollPos_) return;
    scrollPos_ = pos;
    NeedLayout();
}

int CVerticalLayoutUI::GetScrollRange() const {
    GetPos();  // lays the tree out when it is stale
    return scrollRange_;
}

void CVerticalLayoutUI::SetScrollExtent(int range, const RECT& view) {
    scrollRange_ = vscroll_ ? std::max(0, range) : 0;
    scrollPos_ = std::min(scrollPos_, scrollRange_);
    view_ = view;
}

std::string_view CHorizontalLayoutUI::GetClass() const {
    return "HorizontalLayoutUI";
}
std::string_view CGroupBoxUI::GetClass() const {
    return "GroupBoxUI";
}

}  // namespace toolkit
