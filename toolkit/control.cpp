#include "toolkit/control.h"

#include "toolkit/attribute_table.h"
#include "toolkit/container.h"
#include "toolkit/observer.h"
#include "toolkit/paint_manager.h"

namespace toolkit {

// The mark is four characters long: a brace, a backslash, an n and a brace. Text before each mark
// is copied, the mark becomes one newline, and the search goes on behind it.
std::string ExpandLineBreaks(std::string_view text) {
    static constexpr std::string_view kMark = "{\\n}";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = text.find(kMark); at != std::string_view::npos; at = text.find(kMark)) {
        out.append(text.substr(0, at));
        out.push_back('\n');
        text.remove_prefix(at + kMark.size());
    }
    out.append(text);
    return out;
}

CControlUI::~CControlUI() {
    if (parent_ != nullptr) parent_->Forget(this);
    if (manager_ != nullptr) manager_->Forget(this);
}

std::string_view CControlUI::GetClass() const {
    return "ControlUI";
}

void CControlUI::SetName(std::string_view name) {
    if (name == name_) return;
    // The old name is kept because the manager needs both names to move the index entry.
    const std::string old = std::move(name_);
    name_ = name;
    if (manager_ != nullptr) manager_->Rename(this, old, name_);
}

void CControlUI::SetText(std::string_view text) {
    // Converted before StoreText compares, since the stored text already holds real line breaks.
    StoreText(ExpandLineBreaks(text));
}

bool CControlUI::StoreText(std::string text) {
    if (text == text_) return false;
    text_ = std::move(text);
    if (IControlObserver* observer = Observer()) observer->OnTextChanged(*this);
    return true;
}

void CControlUI::SetToolTip(std::string_view tooltip) {
    if (tooltip == tooltip_) return;
    tooltip_ = tooltip;
    AttributeChanged("tooltip");
}

void CControlUI::SetFixedWidth(int cx) {
    if (cx < 0 || cx == fixedWidth_) return;
    fixedWidth_ = cx;
    AttributeChanged("width");
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0 || cy == fixedHeight_) return;
    fixedHeight_ = cy;
    AttributeChanged("height");
}

void CControlUI::SetPadding(const RECT& padding) {
    if (padding.left == padding_.left && padding.top == padding_.top &&
        padding.right == padding_.right && padding.bottom == padding_.bottom)
        return;
    padding_ = padding;
    AttributeChanged("padding");
}

const RECT& CControlUI::GetPos() const {
    // Setters only ask for a layout, so several changes in a row cost one pass, made when a
    // position is read. Without a manager the last stored rectangle is returned.
    if (manager_ != nullptr && manager_->IsUpdateNeeded()) manager_->UpdateLayout();
    return pos_;
}

bool CControlUI::IsVisible() const {
    for (const CControlUI* c = this; c != nullptr; c = c->parent_) {
        if (!c->visible_) return false;
    }
    return true;
}

void CControlUI::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (!visible && manager_ != nullptr && manager_->GetFocus() != nullptr) {
        // A hidden control cannot keep the focus.
        for (const CControlUI* c = manager_->GetFocus(); c != nullptr; c = c->parent_) {
            if (c == this) {
                manager_->SetFocus(nullptr);
                break;
            }
        }
    }
    if (IControlObserver* observer = Observer()) observer->OnVisibleChanged(*this);
    NeedLayout();
}

void CControlUI::SetEnabled(bool enable) {
    if (enable == enabled_) return;
    // Changes this control's own flag only. Items inside a disabled container keep theirs and are
    // held back by IsActive.
    enabled_ = enable;
    if (IControlObserver* observer = Observer()) observer->OnEnabledChanged(*this);
}

bool CControlUI::IsActive() const {
    for (const CControlUI* c = this; c != nullptr; c = c->parent_) {
        if (!c->visible_ || !c->enabled_) return false;
    }
    return true;
}

bool CControlUI::IsFocused() const {
    return manager_ != nullptr && manager_->GetFocus() == this;
}

void CControlUI::SetFocus() {
    if (manager_ != nullptr) manager_->SetFocus(this);
}

void CControlUI::SetBkImage(std::string_view path) {
    if (path == bkImage_) return;
    bkImage_ = path;
    if (IControlObserver* observer = Observer()) observer->OnBkImageChanged(*this);
}

void CControlUI::SetBkColor(DWORD colour) {
    if (colour == bkColor_) return;
    bkColor_ = colour;
    AttributeChanged("bkcolor");
}

void CControlUI::SetTextColor(DWORD colour) {
    if (colour == textColor_) return;
    textColor_ = colour;
    AttributeChanged("textcolor");
}

void CControlUI::SetFont(int id) {
    if (id == font_) return;
    font_ = id;
    AttributeChanged("font");
}

void CControlUI::SetTextAlign(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    AttributeChanged("align");
}

void CControlUI::SetAttribute(std::string_view name, std::string_view value) {
    ApplyAttribute(*this, name, value);
}

IControlObserver* CControlUI::Observer() const {
    return manager_ != nullptr ? manager_->GetObserver() : nullptr;
}

void CControlUI::AttributeChanged(std::string_view name) {
    if (IControlObserver* observer = Observer()) observer->OnAttributeChanged(*this, name);
    if (MovesControls(EffectOfAttribute(name))) NeedLayout();
}

void CControlUI::NeedLayout() const {
    if (manager_ != nullptr) manager_->NeedUpdate();
}

}  // namespace toolkit
