#include "toolkit/button.h"

#include "toolkit/notify.h"
#include "toolkit/observer.h"
#include "toolkit/paint_manager.h"

namespace toolkit {

CButtonUI::CButtonUI() {
    SetTextAlign(TextAlign::Center);
}

std::string_view CButtonUI::GetClass() const {
    return "ButtonUI";
}

bool CButtonUI::Activate() {
    if (!IsActive()) return false;
    if (CPaintManagerUI* manager = GetManager()) manager->SendNotify(this, kNotifyClick);
    return true;
}

COptionUI::~COptionUI() {
    // Done here because the group name is gone by the time the base destructor runs.
    if (GetManager() != nullptr && !group_.empty()) GetManager()->LeaveGroup(this, group_);
}

std::string_view COptionUI::GetClass() const {
    return "OptionUI";
}

void COptionUI::SetGroup(std::string_view group) {
    if (group == group_) return;
    CPaintManagerUI* manager = GetManager();
    if (manager != nullptr && !group_.empty()) manager->LeaveGroup(this, group_);
    group_ = group;
    if (manager != nullptr && !group_.empty()) manager->JoinGroup(this, group_);
    AttributeChanged("group");
}

void COptionUI::Selected(bool selected) {
    if (selected == selected_) return;
    CPaintManagerUI* manager = GetManager();
    IControlObserver* observer = Observer();
    if (selected && manager != nullptr && !group_.empty()) {
        for (COptionUI* other : manager->GroupMembers(group_)) {
            if (other == this || !other->selected_) continue;
            // Written directly, since a call to Selected(false) would raise "selectchanged" for
            // this option too.
            other->selected_ = false;
            if (observer != nullptr) observer->OnSelectionChanged(*other);
        }
    }
    selected_ = selected;
    if (observer != nullptr) observer->OnSelectionChanged(*this);
    if (manager != nullptr) manager->SendNotify(this, kNotifySelectChanged);
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate()) return false;
    // Pressing a grouped option that is already selected still clicks, but Selected(true) then
    // returns early.
    Selected(group_.empty() ? !selected_ : true);
    return true;
}

}  // namespace toolkit
