#include "window/window_param_controls.h"

#include "toolkit/combo.h"
#include "toolkit/edit.h"
#include "window/frame_window.h"

namespace window {

namespace {

toolkit::CComboUI* Combo(const CK7M24FrameWnd& frame, const std::string& name) {
    return frame.paintManager.FindControlAs<toolkit::CComboUI>(name);
}

}  // namespace

bool WindowParamControls::HasCombo(const std::string& name) const {
    return Combo(frame_, name) != nullptr;
}

int WindowParamControls::ComboItemCount(const std::string& name) const {
    const toolkit::CComboUI* combo = Combo(frame_, name);
    return combo != nullptr ? combo->GetCount() : 0;
}

std::string WindowParamControls::ComboItemText(const std::string& name, int index) const {
    const toolkit::CComboUI* combo = Combo(frame_, name);
    if (combo == nullptr || index < 0 || index >= combo->GetCount()) return {};
    return combo->GetItemAt(index)->GetText();
}

int WindowParamControls::ComboSelection(const std::string& name) const {
    const toolkit::CComboUI* combo = Combo(frame_, name);
    return combo != nullptr ? combo->GetCurSel() : -1;
}

void WindowParamControls::ComboSelect(const std::string& name, int index) {
    if (toolkit::CComboUI* combo = Combo(frame_, name)) combo->SelectItem(index, false);
}

bool WindowParamControls::HasControl(const std::string& name) const {
    return frame_.paintManager.FindControl(name) != nullptr;
}

std::string WindowParamControls::ControlText(const std::string& name) const {
    const toolkit::CControlUI* control = frame_.paintManager.FindControl(name);
    return control != nullptr ? control->GetText() : std::string();
}

void WindowParamControls::SetControlText(const std::string& name, const std::string& text) {
    if (toolkit::CControlUI* control = frame_.paintManager.FindControl(name)) {
        control->SetText(text);
    }
}

std::string WindowParamControls::BackgroundImage(const std::string& name) const {
    const toolkit::CControlUI* control = frame_.paintManager.FindControl(name);
    return control != nullptr ? control->GetBkImage() : std::string();
}

void WindowParamControls::SetSwitch(const std::string& name, bool on) {
    frame_.SetSwitchImage(name, on);
}

bool WindowParamControls::SetControlVisible(const std::string& name, bool show) {
    toolkit::CControlUI* control = frame_.paintManager.FindControl(name);
    if (control == nullptr) return false;
    control->SetVisible(show);
    return true;
}

void WindowParamControls::AllowWholeValues(const catalogue::ParamMap& params) {
    for (const auto& [name, rec] : params) {
        if (rec.controlType != catalogue::kEdit) continue;
        auto* edit = frame_.paintManager.FindControlAs<toolkit::CEditUI>(name);
        // Too long a text is refused at "Save", in bytes, which only the write-back counts.
        if (edit != nullptr && !edit->IsMaxCharSet()) edit->SetMaxChar(0);
    }
}

}  // namespace window
