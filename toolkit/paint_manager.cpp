/*
 * Keeps the process-wide skin folder and runs one window's control tree: lookup by name and group,
 * focus, layout, notifications and user input. A user action first passes Accepts, then changes
 * the model, and notifiers hear of it through SendNotify; the observer is told of changes
 * separately. Layout is lazy: NeedUpdate only marks it stale, and UpdateLayout or a lookup by
 * point makes it. The indexes hold bare pointers, so a named control must pass through Forget
 * before its memory goes. Handlers may call back in, so SetFocus, NeedUpdate and NotifyWindowShown
 * store their new state first.
 */
#include "toolkit/paint_manager.h"

#include <algorithm>

#include "platform/process.h"
#include "toolkit/button.h"
#include "toolkit/combo.h"
#include "toolkit/container.h"
#include "toolkit/edit.h"
#include "toolkit/layout.h"
#include "toolkit/observer.h"
#include "toolkit/rich_edit.h"
#include "toolkit/utf8_text.h"

namespace toolkit {
namespace {

// The toolkit's process-wide state: the module and the skin folder.
struct ToolkitState {
    void* instance = nullptr;
    std::string resourcePath;
};

// Built on first use, so it does not depend on the order in which static objects of different
// source files are initialised.
ToolkitState& State() {
    static ToolkitState state;
    return state;
}

}  // namespace

// The tree goes while observer_ is still set, so Forget can report each control. Clearing root_
// first keeps a callback from reaching the dying tree through it.
CPaintManagerUI::~CPaintManagerUI() {
    CControlUI* root = root_;
    root_ = nullptr;
    delete root;
    if (IControlObserver* observer = observer_) {
        observer_ = nullptr;
        observer->OnManagerDestroyed();
    }
}

void CPaintManagerUI::SetInstance(void* instance) {
    State().instance = instance;
}
void* CPaintManagerUI::GetInstance() {
    return State().instance;
}
std::string CPaintManagerUI::GetInstancePath() {
    return platform::ProgramFolder();
}

// "skin" is stored as "skin/", which lets ResourceFile join by plain concatenation.
void CPaintManagerUI::SetResourcePath(std::string_view path) {
    std::string& stored = State().resourcePath;
    stored = path;
    if (!stored.empty() && stored.back() != '/') stored.push_back('/');
}

const std::string& CPaintManagerUI::GetResourcePath() {
    return State().resourcePath;
}

std::string CPaintManagerUI::ResourceFile(std::string_view path) {
    if (path.starts_with('/')) return std::string(path);
    return GetResourcePath() + std::string(path);
}

int CPaintManagerUI::MessageLoop() {
    return platform::RunMessageLoop();
}

// Attaching the current root again must return early, or the delete below would free the very tree
// being attached. The new tree is indexed only after the old one is gone, so the two never share
// the name index.
bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (root != nullptr && root == root_) return true;
    if (root != nullptr && (root->parent_ != nullptr || root->manager_ != nullptr)) return false;
    CControlUI* old = root_;
    root_ = nullptr;
    if (focus_ != nullptr) {
        // The old tree goes without notifications.
        focus_ = nullptr;
        if (observer_ != nullptr) observer_->OnFocusChanged(nullptr);
    }
    delete old;
    root_ = root;
    if (root_ != nullptr) AttachTree(root_);
    if (observer_ != nullptr) observer_->OnRootAttached(root_);
    NeedUpdate();
    return true;
}

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    if (notifier == nullptr) return false;
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) return false;
    notifiers_.push_back(notifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    // The search may match a slot already set to null during a notification, hence the null test
    // on the next line.
    const auto it = std::find(notifiers_.begin(), notifiers_.end(), notifier);
    if (notifier == nullptr || it == notifiers_.end()) return false;
    if (notifyDepth_ > 0) {
        *it = nullptr;  // compacted when the outermost notification is done
    } else {
        notifiers_.erase(it);
    }
    return true;
}

// Handlers may add or remove notifiers and raise further notifications. Walking by index survives
// a reallocation of the vector, and removed entries stay as null slots until the depth is back to
// 0, so no index shifts under an outer loop.
void CPaintManagerUI::SendNotify(TNotifyUI& msg) {
    msg.dwTimestamp = platform::TickCount();
    ++notifyDepth_;
    // Notifiers added meanwhile hear the next notification, not this one.
    const std::size_t count = notifiers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (INotifyUI* notifier = notifiers_[i]) notifier->Notify(msg);
    }
    if (--notifyDepth_ == 0) std::erase(notifiers_, nullptr);
}

void CPaintManagerUI::SendNotify(CControlUI* sender, std::string_view type, WPARAM wParam,
                                 LPARAM lParam) {
    // The message lives only for this call; a notifier that needs it later must copy it.
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = sender;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg);
}

bool CPaintManagerUI::MessageHandler(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

CControlUI* CPaintManagerUI::FindControl(std::string_view name) const {
    const auto it = names_.find(name);
    // IndexRemove drops a key together with its last control, so a key that is found has a front
    // element.
    return it == names_.end() ? nullptr : it->second.front();
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) {
    if (root_ == nullptr) return nullptr;
    UpdateLayout();
    return ControlAt(*root_, pt);
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    initSize_ = SIZE{cx, cy};
    // Once the view has given a real size the initial one no longer affects the layout.
    if (!clientSizeSet_) NeedUpdate();
}

SIZE CPaintManagerUI::GetClientSize() const {
    return clientSizeSet_ ? clientSize_ : initSize_;
}

void CPaintManagerUI::SetClientSize(int cx, int cy) {
    // Compared with the effective size, so a first call that repeats the initial size leaves the
    // layout alone. Negative sizes become 0: (-5, 300) is stored as (0, 300).
    const SIZE old = GetClientSize();
    clientSize_ = SIZE{std::max(0, cx), std::max(0, cy)};
    clientSizeSet_ = true;
    if (old.cx != clientSize_.cx || old.cy != clientSize_.cy) NeedUpdate();
}

void CPaintManagerUI::AddFont(int id, const TFontInfo& font) {
    fonts_[id] = font;
}

const TFontInfo* CPaintManagerUI::GetFont(int id) const {
    // The id -1 is answered before the map is searched, so a font added under -1 is never
    // returned.
    if (id == -1) return &defaultFont_;
    const auto it = fonts_.find(id);
    return it == fonts_.end() ? nullptr : &it->second;
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control == focus_) return;
    if (control != nullptr && control->manager_ != this) return;
    CControlUI* old = focus_;
    focus_ = control;
    if (observer_ != nullptr) observer_->OnFocusChanged(focus_);
    if (old != nullptr) SendNotify(old, kNotifyKillFocus);
    // A "killfocus" handler may move the focus again or free control, in which case Forget clears
    // focus_. Either way the test fails and no outdated "setfocus" is sent.
    if (control != nullptr && focus_ == control) SendNotify(control, kNotifySetFocus);
}

void CPaintManagerUI::NeedUpdate() {
    if (layoutStale_) return;
    layoutStale_ = true;
    if (observer_ != nullptr) observer_->OnLayoutInvalidated();
}

void CPaintManagerUI::UpdateLayout() {
    if (!layoutStale_ || laying_) return;
    // Cleared before the pass, so a NeedUpdate raised during it marks the layout stale again for
    // the next call; laying_ stops a nested pass.
    layoutStale_ = false;
    laying_ = true;
    if (root_ != nullptr) {
        const SIZE size = GetClientSize();
        LayoutControl(*root_, RECT{0, 0, size.cx, size.cy});
    }
    laying_ = false;
    if (observer_ != nullptr) observer_->OnLayoutChanged();
}

// Reads through the pointer, so control must be null or still alive.
bool CPaintManagerUI::Accepts(CControlUI* control) const {
    return control != nullptr && control->manager_ == this && control->IsActive();
}

bool CPaintManagerUI::UserClick(CControlUI* control) {
    return Accepts(control) && control->Activate();
}

bool CPaintManagerUI::UserSelectItem(CComboUI* combo, int index) {
    if (!Accepts(combo)) return false;
    // The result says that the input was accepted, not that the selection changed.
    combo->SelectItem(index);
    return true;
}

bool CPaintManagerUI::UserSetFocus(CControlUI* control) {
    if (control != nullptr && !Accepts(control)) return false;
    SetFocus(control);
    return true;
}

bool CPaintManagerUI::UserEditText(CControlUI* control, std::string_view text) {
    if (!Accepts(control)) return false;
    std::string_view kept;
    if (auto* edit = dynamic_cast<CEditUI*>(control)) {
        if (edit->IsReadOnly()) return false;
        // For an edit, a limit of 0 or less means no limit; for a rich edit the limit is applied
        // whatever its value.
        kept = edit->GetMaxChar() > 0
                   ? text.substr(
                         0, Utf8PrefixChars(text, static_cast<std::size_t>(edit->GetMaxChar())))
                   : text;
    } else if (auto* rich = dynamic_cast<CRichEditUI*>(control)) {
        if (rich->IsReadOnly()) return false;
        kept =
            text.substr(0, Utf8PrefixChars(text, static_cast<std::size_t>(rich->GetLimitText())));
    } else {
        return false;
    }
    if (kept == control->GetText()) return true;
    // The view shows what the user typed; it hears of the text only when the model cut it.
    IControlObserver* observer = observer_;
    // Equal sizes mean nothing was cut. With a limit of 3, "abcd" is kept as "abc", 3 bytes
    // against 4, so the observer stays and hears of it.
    if (kept.size() == text.size()) observer_ = nullptr;
    control->SetText(kept);
    // Put back before the notification, so that changes made by its handlers reach the view.
    observer_ = observer;
    SendNotify(control, kNotifyTextChanged);
    return true;
}

bool CPaintManagerUI::UserScroll(CVerticalLayoutUI* layout, int pos) {
    if (!Accepts(layout) || !layout->IsVScrollBarEnabled()) return false;
    layout->SetScrollPos(pos);
    return true;
}

void CPaintManagerUI::NotifyWindowShown() {
    // Without a root nothing is recorded, so a call after a tree is attached can still raise
    // "windowinit".
    if (windowShown_ || root_ == nullptr) return;
    windowShown_ = true;
    SendNotify(root_, kNotifyWindowInit);
}

// Goes parent first, then children in order, which decides who is found when names repeat.
void CPaintManagerUI::AttachTree(CControlUI* control) {
    control->manager_ = this;
    if (!control->name_.empty()) IndexAdd(names_, control->name_, control);
    if (auto* option = dynamic_cast<COptionUI*>(control)) {
        if (!option->GetGroup().empty()) JoinGroup(option, option->GetGroup());
    }
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i) AttachTree(container->GetItemAt(i));
    }
}

// Runs while the control is being destroyed, so it only compares the pointer and reads the name.
// Focus is dropped here without any focus notification.
void CPaintManagerUI::Forget(CControlUI* control) {
    if (!control->name_.empty()) IndexRemove(names_, control->name_, control);
    if (focus_ == control) focus_ = nullptr;
    if (root_ == control) root_ = nullptr;
    if (observer_ != nullptr) observer_->OnControlDestroyed(control);
}

// Empty names are not indexed. A renamed control joins the end of its new name's list, so an
// earlier holder is still the one found.
void CPaintManagerUI::Rename(CControlUI* control, std::string_view oldName,
                             std::string_view newName) {
    if (!oldName.empty()) IndexRemove(names_, oldName, control);
    if (!newName.empty()) IndexAdd(names_, newName, control);
}

void CPaintManagerUI::IndexAdd(NameIndex& index, std::string_view key, CControlUI* control) {
    const auto it = index.find(key);
    if (it == index.end()) {
        index.emplace(std::string(key), std::vector<CControlUI*>{control});
    } else {
        it->second.push_back(control);
    }
}

void CPaintManagerUI::IndexRemove(NameIndex& index, std::string_view key, CControlUI* control) {
    const auto it = index.find(key);
    if (it == index.end()) return;
    // Removing a control that is not listed changes nothing.
    std::erase(it->second, control);
    if (it->second.empty()) index.erase(it);
}

void CPaintManagerUI::JoinGroup(COptionUI* option, std::string_view group) {
    IndexAdd(groups_, group, option);
}

void CPaintManagerUI::LeaveGroup(COptionUI* option, std::string_view group) {
    IndexRemove(groups_, group, option);
}

std::vector<COptionUI*> CPaintManagerUI::GroupMembers(std::string_view group) const {
    std::vector<COptionUI*> members;
    const auto it = groups_.find(group);
    if (it == groups_.end()) return members;
    // JoinGroup accepts only options, which is what makes this downcast valid. The caller gets its
    // own list, unaffected by later changes to the group.
    for (CControlUI* control : it->second) members.push_back(static_cast<COptionUI*>(control));
    return members;
}

}  // namespace toolkit
