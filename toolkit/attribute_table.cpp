#include "toolkit/attribute_table.h"

#include <type_traits>

#include "toolkit/attributes.h"
#include "toolkit/button.h"
#include "toolkit/combo.h"
#include "toolkit/container.h"
#include "toolkit/control.h"
#include "toolkit/edit.h"
#include "toolkit/rich_edit.h"
#include "toolkit/tab_layout.h"

namespace toolkit {
namespace {

template <typename T>
bool Takes(const CControlUI& control) {
    if constexpr (std::is_same_v<T, CControlUI>) {
        return true;
    } else {
        return dynamic_cast<const T*>(&control) != nullptr;
    }
}

template <typename T>
T& As(CControlUI& control) {
    return static_cast<T&>(control);
}

template <typename T, void (T::*set)(int)>
void SetInt(CControlUI& control, std::string_view value) {
    int n = 0;
    if (ParseInt(value, n)) (As<T>(control).*set)(n);
}

// Sizes, margins and gaps: clamped to 0..kMaxSkinLength (attributes.h).
template <typename T, void (T::*set)(int)>
void SetLength(CControlUI& control, std::string_view value) {
    int n = 0;
    if (ParseLength(value, n)) (As<T>(control).*set)(n);
}

template <typename T, void (T::*set)(const RECT&)>
void SetMargins(CControlUI& control, std::string_view value) {
    RECT rc;
    if (ParseMargins(value, rc)) (As<T>(control).*set)(rc);
}

template <typename T, void (T::*set)(bool)>
void SetBool(CControlUI& control, std::string_view value) {
    bool flag = false;
    if (ParseBool(value, flag)) (As<T>(control).*set)(flag);
}

template <void (CControlUI::*set)(DWORD)>
void SetColour(CControlUI& control, std::string_view value) {
    DWORD colour = 0;
    if (ParseColor(value, colour)) (control.*set)(colour);
}

template <typename T, void (T::*set)(std::string_view)>
void SetString(CControlUI& control, std::string_view value) {
    (As<T>(control).*set)(value);
}

void SetAlign(CControlUI& control, std::string_view value) {
    if (value == "left") control.SetTextAlign(TextAlign::Left);
    if (value == "center") control.SetTextAlign(TextAlign::Center);
    if (value == "right") control.SetTextAlign(TextAlign::Right);
}

// A group box is a vertical layout that does not scroll.
bool TakesScrollBar(const CControlUI& control) {
    return Takes<CVerticalLayoutUI>(control) && !Takes<CGroupBoxUI>(control);
}

void SelectOption(CControlUI& control, std::string_view value) {
    bool flag = false;
    if (ParseBool(value, flag)) As<COptionUI>(control).Selected(flag);
}

void SelectItem(CControlUI& control, std::string_view value) {
    bool flag = false;
    if (ParseBool(value, flag) && flag) As<CListLabelElementUI>(control).SelectFromSkin();
}

void SelectPage(CControlUI& control, std::string_view value) {
    int n = 0;
    if (ParseInt(value, n) && n >= 0) As<CTabLayoutUI>(control).SelectFromSkin(n);
}

using E = AttributeEffect;

constexpr AttributeRow kRows[] = {
    {"name", &Takes<CControlUI>, &SetString<CControlUI, &CControlUI::SetName>, E::None},
    {"text", &Takes<CControlUI>, &SetString<CControlUI, &CControlUI::SetText>, E::None},
    {"tooltip", &Takes<CControlUI>, &SetString<CControlUI, &CControlUI::SetToolTip>, E::ToolTip},
    {"width", &Takes<CControlUI>, &SetLength<CControlUI, &CControlUI::SetFixedWidth>, E::Layout},
    {"height", &Takes<CControlUI>, &SetLength<CControlUI, &CControlUI::SetFixedHeight>, E::Layout},
    {"padding", &Takes<CControlUI>, &SetMargins<CControlUI, &CControlUI::SetPadding>, E::Layout},
    {"visible", &Takes<CControlUI>, &SetBool<CControlUI, &CControlUI::SetVisible>, E::None},
    {"enabled", &Takes<CControlUI>, &SetBool<CControlUI, &CControlUI::SetEnabled>, E::None},
    {"bkimage", &Takes<CControlUI>, &SetString<CControlUI, &CControlUI::SetBkImage>, E::None},
    {"bkcolor", &Takes<CControlUI>, &SetColour<&CControlUI::SetBkColor>, E::Look},
    {"textcolor", &Takes<CControlUI>, &SetColour<&CControlUI::SetTextColor>, E::Look},
    {"font", &Takes<CControlUI>, &SetInt<CControlUI, &CControlUI::SetFont>, E::Look},
    {"align", &Takes<CControlUI>, &SetAlign, E::Look},
    {"inset", &Takes<CContainerUI>, &SetMargins<CContainerUI, &CContainerUI::SetInset>, E::Layout},
    {"childpadding", &Takes<CContainerUI>, &SetLength<CContainerUI, &CContainerUI::SetChildPadding>,
     E::Layout},
    {"vscrollbar", &TakesScrollBar,
     &SetBool<CVerticalLayoutUI, &CVerticalLayoutUI::EnableVScrollBar>, E::Rebuild},
    {"selectedid", &Takes<CTabLayoutUI>, &SelectPage, E::None},
    {"password", &Takes<CEditUI>, &SetBool<CEditUI, &CEditUI::SetPasswordMode>, E::EditFlags},
    {"readonly", &Takes<CEditUI>, &SetBool<CEditUI, &CEditUI::SetReadOnly>, E::EditFlags},
    {"maxchar", &Takes<CEditUI>, &SetInt<CEditUI, &CEditUI::SetMaxChar>, E::EditFlags},
    {"readonly", &Takes<CRichEditUI>, &SetBool<CRichEditUI, &CRichEditUI::SetReadOnly>,
     E::EditFlags},
    {"maxchar", &Takes<CRichEditUI>, &SetInt<CRichEditUI, &CRichEditUI::SetLimitText>,
     E::EditFlags},
    {"group", &Takes<COptionUI>, &SetString<COptionUI, &COptionUI::SetGroup>, E::None},
    {"selected", &Takes<COptionUI>, &SelectOption, E::None},
    {"selected", &Takes<CListLabelElementUI>, &SelectItem, E::None},
};

}  // namespace

std::span<const AttributeRow> AttributeRows() {
    return kRows;
}

bool ApplyAttribute(CControlUI& control, std::string_view name, std::string_view value) {
    for (const AttributeRow& row : kRows) {
        if (row.name == name && row.takes(control)) {
            row.apply(control, value);
            return true;
        }
    }
    return false;
}

AttributeEffect EffectOfAttribute(std::string_view name) {
    for (const AttributeRow& row : kRows) {
        if (row.name == name) return row.effect;
    }
    return AttributeEffect::None;
}

}  // namespace toolkit
